/*
 * Checks the box that shows a tool's output: which entries a search keeps, how the source is
 * named, and what Copy, Save to Desktop and Save to Scratchpad do with the shown text. The fixture
 * fixes the time and the ids, then passes a recording sink in through the tool context. A test
 * builds its box with makeBox, types in the search field and clicks buttons, then reads the
 * status, the clipboard, the saved file or the sink. The files are real ones under the home
 * folder, so a Desktop folder must exist there.
 */
#include "toolkit/OutputBox.h"
#include "look/AppPalette.h"
#include "look/LookButton.h"
#include "look/Tokens.h"
#include "model/Clock.h"
#include "model/Uuid.h"
#include "support/Contrast.h"
#include "support/TestToolContext.h"
#include "toolkit/ScratchpadSink.h"
#include "toolkit/ToolContext.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

// Three entries parted by blank lines. "team" occurs in the first two, "slack" and "bqr82" in the
// second alone, and "zebra" in none, so a wrong cut shows up in at least one case.
const QString report =
    QStringLiteral("Safari\nTeam ID: APPLE\n\nSlack\nTeam ID: BQR82RBBHL\n\nnotes\nno match here");

// The expected text keeps the blank line between entries that stay, and is empty when none does.
struct FilterCase {
    const char* query;
    QString expected;
};

// The match ignores case as well as outer blanks: "bqr82" finds the second line of the Slack
// entry, and the name line above it comes along.
TEST(OutputBoxFilter, KeepsWholeEntriesThatContainTheTrimmedQuery) {
    const FilterCase cases[] = {
        {"", report},
        {" \t ", report}, // blanks only: everything
        {"team", QStringLiteral("Safari\nTeam ID: APPLE\n\nSlack\nTeam ID: BQR82RBBHL")},
        {"  SLACK\t", QStringLiteral("Slack\nTeam ID: BQR82RBBHL")}, // a match in any line keeps all lines
        {"bqr82", QStringLiteral("Slack\nTeam ID: BQR82RBBHL")},
        {"zebra", QString()},
    };
    for (const FilterCase& c : cases)
        EXPECT_EQ(OutputBox::filter(report, QString::fromUtf8(c.query)), c.expected) << c.query;
    // Three line feeds split after the first two: the third starts the next entry.
    EXPECT_EQ(OutputBox::filter(QStringLiteral("a\n\n\nb"), QStringLiteral("b")), QStringLiteral("\nb"));
}

// A title is taken as it stands. A caption is lowered first and then raised at the start of words,
// where a hyphen also starts one: "INSTALLED APPS" gives "Installed Apps" and "wi-fi log" gives
// "Wi-Fi Log".
TEST(OutputBoxFilter, SourceNameIsTheToolTitleElseTheCaptionCapitalised) {
    EXPECT_EQ(OutputBox::sourceName(QStringLiteral("App Inventory"), QStringLiteral("raw output")),
              QStringLiteral("App Inventory"));
    EXPECT_EQ(OutputBox::sourceName(std::nullopt, QStringLiteral("INSTALLED APPS")),
              QStringLiteral("Installed Apps"));
    EXPECT_EQ(OutputBox::sourceName(std::nullopt, QStringLiteral("wi-fi log")), QStringLiteral("Wi-Fi Log"));
}

// Keeps the newest output first, so index 0 is the result of the last click.
class RecordingSink : public ScratchpadSink {
public:
    QList<ScratchOutput> outputs;
    void keep(const ScratchOutput& output) override { outputs.prepend(output); }
};

class OutputBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed moment makes the saved times comparable. 09:41 UTC falls in 2026 in all time
        // zones, even at UTC+14 where it is 23:41 of the same day, so the header test can look for
        // the year whatever the local zone.
        Clock::setSource([] { return QDateTime(QDate(2026, 12, 31), QTime(9, 41), Qt::UTC); });
        int n = 0;
        // The lambda counts in its own copy of n, because the local one is gone when SetUp
        // returns. Ids therefore start again at 1 for each test, and an expected id depends only
        // on how many were drawn in that test.
        Uuid::setSource(
            [n]() mutable { return QStringLiteral("00000000-0000-0000-0000-00000000000%1").arg(++n); });
        context.scratchpad = &sink;
    }
    // The time and id sources are static and outlive the fixture, so they are cleared here to keep
    // one test's values out of the next.
    void TearDown() override {
        Clock::setSource({});
        Uuid::setSource({});
    }

    // The fixture owns the box: the returned pointer is good until the next makeBox call or the
    // end of the test. Text and searchability vary; the file name, empty message and caption are
    // the same throughout, and the tests compare against them.
    OutputBox* makeBox(const QString& text, bool searchable = true) {
        box = std::make_unique<OutputBox>(context,
                                          OutputBox::Options{text, QStringLiteral("apps-2026-12-31.txt"),
                                                             QStringLiteral("Run the scan to see apps."),
                                                             QStringLiteral("Installed apps"), searchable});
        return box.get();
    }
    QLineEdit* search() const { return box->findChild<QLineEdit*>(QStringLiteral("output.search")); }
    QString shownInView() const { return box->findChild<QPlainTextEdit*>()->toPlainText(); }
    // Looks a button up by its visible label and gives null when none has it, so callers that may
    // miss should check before use.
    LookButton* button(const QString& text) const {
        for (LookButton* b : box->findChildren<LookButton*>())
            if (b->text() == text)
                return b;
        return nullptr;
    }
    // The three buttons that act on the shown text, and so are enabled and disabled together. The
    // scratchpad button is found by object name instead of label.
    QList<LookButton*> actions() const {
        return {button(QStringLiteral("Copy")), button(QStringLiteral("Save to Desktop")),
                box->findChild<LookButton*>(QStringLiteral("output.saveToScratchpad"))};
    }
    static QString desktopFile(const QString& name) {
        return QDir::homePath() + QStringLiteral("/Desktop/") + name;
    }
    // A file that can't be opened reads as empty text, so a missing file fails the comparison that
    // follows instead of stopping the run.
    static QString read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    RecordingSink sink;
    TestToolContext services;
    // Made from services, which must therefore be declared above it.
    ToolContext context = services.context(QString());
    // Declared last so that it is destroyed first, while the context, services and sink it was
    // built with still exist.
    std::unique_ptr<OutputBox> box;
};

TEST_F(OutputBoxTest, EmptyOutputShowsTheMessageAndDisablesSearchAndActions) {
    makeBox(QString());
    EXPECT_EQ(shownInView(), QStringLiteral("Run the scan to see apps."));
    EXPECT_FALSE(search()->isEnabled());
    for (LookButton* b : actions()) {
        ASSERT_NE(b, nullptr);
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
    }
    // No status is given until an action has run.
    EXPECT_FALSE(box->status());

    box->setText(report); // the page's output arrives in place
    EXPECT_TRUE(search()->isEnabled());
    for (LookButton* b : actions())
        EXPECT_TRUE(b->isEnabled());
    EXPECT_EQ(shownInView(), report);
}

TEST_F(OutputBoxTest, ASearchThatMatchesNothingSaysSoAndDisablesTheActions) {
    makeBox(report);
    search()->setText(QStringLiteral(" zebra "));
    // The message quotes the query as typed, blanks included, although matching trims it.
    EXPECT_EQ(shownInView(), QStringLiteral("Nothing matches “ zebra ”."));
    for (LookButton* b : actions())
        EXPECT_FALSE(b->isEnabled());
}

TEST_F(OutputBoxTest, CopyPutsOnlyTheKeptEntriesOnTheClipboard) {
    makeBox(report);
    search()->setText(QStringLiteral("team"));
    button(QStringLiteral("Copy"))->click();
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("Safari\nTeam ID: APPLE\n\nSlack\nTeam ID: BQR82RBBHL"));
    EXPECT_EQ(box->status(), QStringLiteral("Copied"));
}

// Hiding the field leaves "slack" in it, so the view, shownText and Copy must all stop applying
// the query; otherwise the user would get filtered text with no sign of why.
TEST_F(OutputBoxTest, WithoutSearchALeftoverQueryHasNoEffect) {
    makeBox(report);
    search()->setText(QStringLiteral("slack"));
    box->setSearchable(false);
    EXPECT_TRUE(search()->isHidden());
    EXPECT_EQ(box->shownText(), report);
    EXPECT_EQ(shownInView(), report);
    button(QStringLiteral("Copy"))->click();
    EXPECT_EQ(QApplication::clipboard()->text(), report);
}

// Saves twice under one name: first "old", then the filtered report. The exact count of five lines
// shows that the second save replaced the file: two heading lines, one blank line and the two
// lines of the Slack entry.
TEST_F(OutputBoxTest, SaveToDesktopWritesTheHeaderAndTheShownTextAndReplacesTheFile) {
    makeBox(QStringLiteral("old"));
    button(QStringLiteral("Save to Desktop"))->click();
    box->setText(report);
    search()->setText(QStringLiteral("slack"));
    button(QStringLiteral("Save to Desktop"))->click();
    EXPECT_EQ(box->status(), QStringLiteral("Saved apps-2026-12-31.txt"));

    const QStringList lines = read(desktopFile(QStringLiteral("apps-2026-12-31.txt"))).split(u'\n');
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], QStringLiteral("Tessellon · Brisvale"));
    // Outside the tools window the caption names the source, capitalised.
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Installed Apps · "))) << lines[1].toStdString();
    // Two separators make three parts: the source, the time and the name of the machine.
    EXPECT_EQ(lines[1].count(QStringLiteral(" · ")), 2);
    EXPECT_TRUE(lines[1].contains(QStringLiteral("2026"))) << lines[1].toStdString();
    EXPECT_EQ(lines[2], QString());
    EXPECT_EQ(lines.mid(3).join(u'\n'), QStringLiteral("Slack\nTeam ID: BQR82RBBHL"));
}

// A home without a Desktop folder: the file goes to the home folder and the status says so.
TEST_F(OutputBoxTest, WithoutADesktopFolderTheStatusNamesTheHomeFolder) {
    const QString desktop = QDir::homePath() + QStringLiteral("/Desktop");
    ASSERT_TRUE(QDir().rename(desktop, desktop + QStringLiteral(".away")));
    makeBox(report);
    button(QStringLiteral("Save to Desktop"))->click();
    const QString saved = QDir::homePath() + QStringLiteral("/apps-2026-12-31.txt");
    // The outcome is kept in a variable so that the stray file can be removed and the Desktop
    // folder put back before the checks; other tests save into that folder.
    const bool written = QFile::exists(saved);
    QFile::remove(saved);
    ASSERT_TRUE(QDir().rename(desktop + QStringLiteral(".away"), desktop));
    EXPECT_TRUE(written);
    EXPECT_EQ(box->status(), QStringLiteral("Saved apps-2026-12-31.txt in ") + QDir::homePath());
}

// An empty machine name is replaced by "this Mac". In the second half the context names a tool
// before the box is built, and its title takes the caption's place; the line feed in the searched
// text ties the title to the start of a line.
TEST_F(OutputBoxTest, DesktopHeaderNamesTheCurrentToolAndFallsBackToThisMac) {
    const QString text = OutputBox::desktopText(QStringLiteral("App Inventory"), Clock::now(), QString(),
                                                QStringLiteral("body"));
    EXPECT_TRUE(text.startsWith(QStringLiteral("Tessellon · Brisvale\nApp Inventory · ")));
    EXPECT_TRUE(text.endsWith(QStringLiteral(" · this Mac\n\nbody")));

    context.tool.id = QStringLiteral("appInventory");
    context.tool.title = QStringLiteral("App Inventory");
    makeBox(report);
    button(QStringLiteral("Save to Desktop"))->click();
    EXPECT_TRUE(read(desktopFile(QStringLiteral("apps-2026-12-31.txt")))
                    .contains(QStringLiteral("\nApp Inventory · ")));
}

// Joined to the Desktop folder, "../escaped.txt" would land in the home folder, so that is where
// the test looks for a file that must not exist. The status gives the reason and the name as it
// was set.
TEST_F(OutputBoxTest, AFileNameThatLeavesTheDesktopIsRefused) {
    makeBox(report);
    box->setFileName(QStringLiteral("../escaped.txt"));
    button(QStringLiteral("Save to Desktop"))->click();
    EXPECT_EQ(box->status(),
              QStringLiteral("Could not write to Desktop: “../escaped.txt” is not a plain file name"));
    EXPECT_FALSE(QFile::exists(QDir::homePath() + QStringLiteral("/escaped.txt")));
    EXPECT_TRUE(sink.outputs.isEmpty());
}

// Two clicks on the same text make two entries, with no merging of equal ones. The second click
// draws the id ending in 2 and its entry stands at index 0, before the one ending in 1.
TEST_F(OutputBoxTest, EverySaveToScratchpadAddsANewEntryAtTheFront) {
    makeBox(report);
    search()->setText(QStringLiteral("safari"));
    QPushButton* save = box->findChild<LookButton*>(QStringLiteral("output.saveToScratchpad"));
    save->click();
    save->click();
    EXPECT_EQ(box->status(), QStringLiteral("Saved to Scratchpad"));
    ASSERT_EQ(sink.outputs.size(), 2);
    // In order: the id, the file name, the source named from the caption, the filtered text and
    // the fixed time.
    const ScratchOutput expected{QStringLiteral("00000000-0000-0000-0000-000000000002"),
                                 QStringLiteral("apps-2026-12-31.txt"), QStringLiteral("Installed Apps"),
                                 QStringLiteral("Safari\nTeam ID: APPLE"), Clock::now()};
    EXPECT_EQ(sink.outputs.at(0), expected);
    EXPECT_EQ(sink.outputs.at(1).id, QStringLiteral("00000000-0000-0000-0000-000000000001"));
}

// The status widget is found by its tooltip, which holds the full message in the wide box too. At
// 1000 pixels it gets the width it asks for; at 560 it must be narrower than that but still above
// zero, so a sign of success stays visible.
TEST_F(OutputBoxTest, InANarrowBoxTheStatusBecomesACheckMarkWithTheMessageAsTooltip) {
    makeBox(report);
    button(QStringLiteral("Save to Desktop"))->click();
    box->resize(1000, 300);
    box->show();
    QWidget* status = nullptr;
    for (QWidget* w : box->findChildren<QWidget*>())
        if (w->toolTip() == QStringLiteral("Saved apps-2026-12-31.txt"))
            status = w;
    ASSERT_NE(status, nullptr);
    EXPECT_GE(status->width(), status->sizeHint().width());
    box->resize(560, 300);
    // Lets the new size reach the layout before the widths are read.
    QApplication::processEvents();
    EXPECT_LT(status->width(), status->sizeHint().width());
    EXPECT_GT(status->width(), 0);
}

} // namespace

namespace {

TEST_F(OutputBoxTest, ItsSearchFieldAndScrollBarAreDarkInTheLightAppearance) {
    // The palette belongs to the whole application, so it is kept here and put back at the end for
    // the tests that follow.
    const QPalette original = QApplication::palette();
    QApplication::setPalette(AppPalette::forAppearance(false));
    makeBox(report);
    auto* view = box->findChild<QPlainTextEdit*>();
    // Lightness runs from 0 to 255, so below 128 is the darker half. Several roles are checked
    // because a style may paint a widget's parts from different ones.
    for (QWidget* w : {static_cast<QWidget*>(view->verticalScrollBar()), static_cast<QWidget*>(search())})
        for (QPalette::ColorRole role :
             {QPalette::Window, QPalette::Button, QPalette::Light, QPalette::Mid, QPalette::Base})
            EXPECT_LT(w->palette().color(role).lightness(), 128)
                << w->metaObject()->className() << " role " << int(role);
    // The field stands out from the panel, in use and while there is nothing to search.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Disabled})
        EXPECT_GT(contrast(search()->palette().color(group, QPalette::Base), Tokens::xmlPanel()), 1.25);
    // The hint text has to stay readable on the field's own background, which the comparison with
    // the panel does not show.
    EXPECT_GT(contrast(search()->palette().color(QPalette::PlaceholderText),
                       search()->palette().color(QPalette::Base)),
              1.8);
    QApplication::setPalette(original);
}

} // namespace
