/*
 * Drives the profile viewer page from the outside: a fake command runner supplies the output of
 * the profiles tool, the tests click the page's buttons, find its widgets by object name and
 * compare rows, note, payload text and the saved file. A load is asynchronous, so a click on a
 * load button is followed by a wait until the viewer is no longer busy. The placeholder test
 * builds pages of its own on the fixture's runner, and the last test checks the text helpers
 * without a page.
 */
#include "DiagnosticsFixtures.h"
#include "support/FakeCommandRunner.h"
#include "support/PageTestKit.h"

#include "look/KindBadge.h"
#include "look/LookButton.h"
#include "look/Tokens.h"
#include "platform/PlistFile.h"
#include "toolkit/OutputBox.h"
#include "tools/diagnostics/pages/ProfileRow.h"
#include "tools/diagnostics/pages/ProfileViewerPage.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>

#include <gtest/gtest.h>

using PageTestKit::waitUntil;

namespace {

class ProfileViewerPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A ShellResult is filled as output, error text, status. This one is a complete profiles
        // list with status 0, so the first load of a test succeeds unless the test replaces it.
        runner.adminResults = {{diagnosticsFixture("profiles-show.xml"), {}, 0}};
        page = std::make_unique<ProfileViewerPage>(
            PageTestKit::context(QStringLiteral("profileViewer"), QStringLiteral("Profile Viewer"), runner));
    }
    void loadAll() {
        page->findChild<LookButton*>(QStringLiteral("profileViewer.loadAll"))->click();
        // The click returns before the load has ended; reading the rows or the note without this
        // wait would see the state from before it.
        ASSERT_TRUE(waitUntil([this] { return !page->viewer().busy(); }));
    }
    // Takes no notice of visibility, so a profile that the search filters out must be gone from
    // the page, not merely hidden.
    QStringList rows() const {
        QStringList names;
        for (ProfileRow* row : page->findChildren<ProfileRow*>(QStringLiteral("profileViewer.row")))
            if (row->parentWidget())
                names << row->profile().name;
        return names;
    }
    // Gives null when no row carries the name, for instance after a search has filtered it out.
    ProfileRow* row(const QString& name) const {
        for (ProfileRow* r : page->findChildren<ProfileRow*>(QStringLiteral("profileViewer.row")))
            if (r->parentWidget() && r->profile().name == name)
                return r;
        return nullptr;
    }
    QString note() const { return page->findChild<QLabel*>(QStringLiteral("profileViewer.note"))->text(); }

    // Declared before the page, so it is destroyed after the page that was built on it.
    FakeCommandRunner runner;
    std::unique_ptr<ProfileViewerPage> page;
};

TEST_F(ProfileViewerPageTest, AdminLoadListsSearchesAndShowsMaskedPayloads) {
    QSignalSpy badge(&page->viewer(), &ProfileViewer::allLoaded);
    // isVisibleTo asks whether the list would show if the page did. The page itself is not shown
    // in this test, so isVisible would be false whatever the list's state.
    EXPECT_FALSE(page->findChild<QWidget*>(QStringLiteral("profileViewer.list"))->isVisibleTo(page.get()));
    loadAll();
    EXPECT_EQ(runner.adminCalls()[0].command,
              QStringLiteral("/usr/bin/profiles show -all -output stdout-xml"));
    ASSERT_EQ(badge.size(), 1);
    // The signal's argument is the number of profiles, which has to agree with the rows built from
    // the same load.
    const int count = badge.at(0).at(0).toInt();
    EXPECT_EQ(rows().size(), count);
    EXPECT_EQ(rows().first(), QStringLiteral("beta")) << "device profiles come first";

    // A part of a payload type, in any case, finds the profile that carries it.
    page->findChild<QLineEdit*>(QStringLiteral("profileViewer.search"))->setFocus();
    QTest::keyClicks(page->findChild<QLineEdit*>(QStringLiteral("profileViewer.search")),
                     QStringLiteral("WIFI.MAN"));
    EXPECT_EQ(rows(), QStringList{"beta"});

    QTest::mouseClick(row("beta"), Qt::LeftButton, {}, QPoint(4, 4));
    ASSERT_TRUE(page->viewer().selected().has_value());
    auto* payloads = page->findChild<OutputBox*>(QStringLiteral("profileViewer.payloads"));
    EXPECT_TRUE(payloads->isVisibleTo(page.get()));
    // Masking has to hide the password's value and still leave the payload's type readable, hence
    // the pair of checks.
    EXPECT_FALSE(payloads->text().contains(QLatin1String("hunter2")));
    EXPECT_TRUE(payloads->text().contains(QLatin1String("com.apple.wifi.managed")));
    QStringList badges;
    for (KindBadge* b : row("beta")->findChildren<KindBadge*>())
        badges << b->text() + QLatin1Char(' ') + b->tint().name().toUpper();
    // QColor::name gives lower-case hex, so the colour alone is upper-cased and the badge text is
    // compared as it is shown.
    EXPECT_EQ(badges, (QStringList{"Device #0A84FF", "Verified #34C759"}));

    // The saved payloads stay a property list: the dated header is an XML comment.
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    QDir().mkpath(desktop);
    payloads->saveToDesktop();
    QFile saved(desktop + QStringLiteral("/com.example.beta-payloads.plist"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    // An XML declaration must be the very first thing in a document, so the header comment has to
    // come after it; before it, the file would no longer parse.
    EXPECT_TRUE(bytes.startsWith("<?xml")) << bytes.left(80).toStdString();
    EXPECT_TRUE(bytes.contains("<!--"));
    const auto decoded = PlistFile::decode(bytes);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_TRUE(decoded->isArray());
    // The file lies on the real Desktop location, so it is taken away again; QFile closes it
    // before removing it.
    saved.remove();
}

// The search field shows its whole placeholder, in the desktop's font and in
// the application's.
TEST_F(ProfileViewerPageTest, TheSearchFieldShowsItsWholePlaceholder) {
    // The application font is shared by the whole process, so it is kept here and put back at the
    // end for the tests that follow.
    const QFont desktop = QApplication::font();
    for (const bool appFont : {false, true}) {
        if (appFont)
            Tokens::useSystemFontForTheApplication();
        // Built anew in each pass, after any font change, so the field's width is worked out with
        // the font under test.
        ProfileViewerPage shown(
            PageTestKit::context(QStringLiteral("profileViewer"), QStringLiteral("Profile Viewer"), runner));
        shown.resize(900, 700);
        shown.show();
        QApplication::processEvents();
        auto* search = shown.findChild<QLineEdit*>(QStringLiteral("profileViewer.search"));
        ASSERT_NE(search, nullptr);
        EXPECT_TRUE(search->isVisible());
        // Where QLineEdit lays out its text, and so cuts its placeholder.
        QStyleOptionFrame option;
        // QLineEdit's own initStyleOption is protected, so the option is put together here;
        // initFrom leaves out the frame's line width, which the style needs for the contents
        // rectangle.
        option.initFrom(search);
        option.lineWidth = search->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, search);
        const QRect contents = search->style()
                                   ->subElementRect(QStyle::SE_LineEditContents, &option, search)
                                   .marginsRemoved(search->textMargins());
        // Two pixels on each side, four in all, are taken off the contents before the text must
        // fit.
        EXPECT_LE(search->fontMetrics().horizontalAdvance(search->placeholderText()),
                  contents.width() - 2 * 2)
            << "app font " << appFont;
    }
    QApplication::setFont(desktop);
}

// A failed load changes the note and nothing else: the rows from the first load stay, and
// allLoaded is not sent.
TEST_F(ProfileViewerPageTest, FailedAndUnreadableLoadsKeepTheListAndPostNoBadge) {
    loadAll();
    const QStringList before = rows();
    QSignalSpy badge(&page->viewer(), &ProfileViewer::allLoaded);
    struct Case {
        ShellResult result;
        QString note;
    };
    // The cases are a cancelled helper, a failure whose 260 characters of error text are cut to
    // 200 in the note, and a command that ends with status 0 but prints something that is no
    // property list.
    const QList<Case> cases{
        {{QStringLiteral("Cancelled: the admin helper isn't turned on."),
          QStringLiteral("Cancelled: the admin helper isn't turned on."), -128},
         QStringLiteral("Cancelled or failed: Cancelled: the admin helper isn't turned on.")},
        {{QString(), QString(260, QLatin1Char('e')), 1},
         QStringLiteral("Cancelled or failed: ") + QString(200, QLatin1Char('e'))},
        {{QStringLiteral("profiles: error, not a list"), {}, 0},
         QStringLiteral("Couldn't read the profiles list.")},
    };
    for (const Case& c : cases) {
        runner.adminResults = {c.result};
        loadAll();
        EXPECT_EQ(note(), c.note);
        EXPECT_EQ(rows(), before);
    }
    // The spy was made after the first good load, so it covers just the three failures.
    EXPECT_EQ(badge.size(), 0);

    // An empty dictionary is a valid answer, unlike the cases above: it replaces the old rows,
    // sends allLoaded with 0 and hides the list.
    runner.adminResults = {
        {QStringLiteral("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict/></plist>"), {}, 0}};
    loadAll();
    EXPECT_EQ(note(), QStringLiteral("No profiles installed."));
    ASSERT_EQ(badge.size(), 1);
    EXPECT_EQ(badge.at(0).at(0).toInt(), 0);
    EXPECT_FALSE(page->findChild<QWidget*>(QStringLiteral("profileViewer.list"))->isVisibleTo(page.get()));

    // The user's own profiles are read without the admin helper, so the answer is set for the user
    // runner, and the arguments lack -all.
    runner.userResults[QStringLiteral("/usr/bin/profiles")] = {
        QStringLiteral("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict/></plist>"), {}, 0};
    page->findChild<LookButton*>(QStringLiteral("profileViewer.loadMine"))->click();
    ASSERT_TRUE(waitUntil([this] { return !page->viewer().busy(); }));
    EXPECT_EQ(note(), QStringLiteral("No profiles installed for this user."));
    EXPECT_EQ(runner.userCalls().last().args, (QStringList{"show", "-output", "stdout-xml"}));
}

TEST(ProfileViewerTexts, CountsNamesAndCapitals) {
    EXPECT_EQ(ProfileViewer::countText(1), QStringLiteral("1 profile"));
    EXPECT_EQ(ProfileViewer::countText(0), QStringLiteral("0 profiles"));
    InstalledProfile p;
    EXPECT_EQ(ProfileViewer::payloadsFileName(p), QStringLiteral("profile-payloads.plist"));
    // Without an identifier the name falls back to "profile". Slashes become dashes, so "../etc/x"
    // gives "..-etc-x" and the file name can't lead into another folder.
    p.identifier = QStringLiteral("../etc/x");
    EXPECT_EQ(ProfileViewer::payloadsFileName(p), QStringLiteral("..-etc-x-payloads.plist"));
    EXPECT_EQ(ProfileRow::capitalized(QStringLiteral("not verified")), QStringLiteral("Not Verified"));
}

} // namespace
