/*
 * Checks the page that surrounds a tool: its favourite button, its collapsible guide, the link
 * back to the gallery and the scroll to a fresh result. Favourites and collapsed guides are kept
 * in the user defaults as ids joined by "|", and pages that share those defaults follow one
 * another's changes. A reveal starts at a watched value, passes through the context's reveal
 * object to the page built with that context, and waits on a scheduler until the test runs it.
 */
#include "toolkit/ToolPage.h"
#include "look/LookButton.h"
#include "model/Scheduler.h"
#include "platform/UserDefaults.h"
#include "support/ManualScheduler.h"
#include "support/TestToolContext.h"
#include "toolkit/RevealOnPage.h"
#include "toolkit/ToolContext.h"
#include "toolkit/ToolList.h"

#include <QApplication>
#include <QLabel>
#include <QMap>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The step texts are the same for the tools that take the default, so one search text finds the
// step label on their pages. An empty list makes a tool without steps.
ToolInfo info(const QString& id, const QString& title,
              QStringList steps = {QStringLiteral("Open it."), QStringLiteral("Read it.")}) {
    ToolInfo t;
    t.id = id;
    t.title = title;
    t.blurb = QStringLiteral("What ") + title + QStringLiteral(" does.");
    t.symbol = QStringLiteral("star");
    t.groupTitle = QStringLiteral("Diagnostics");
    t.whenToUse = QStringLiteral("When something is off.");
    t.steps = std::move(steps);
    return t;
}

// Knows six tools, with the id serving as title, and answers none for other ids; that answer is
// how an unknown id in a stored list is recognised. The map is open so that a test can replace a
// tool before it builds a page.
class FakeCatalogue : public ToolCatalogue {
public:
    FakeCatalogue() {
        for (const char* id :
             {"showMeYourID", "computerLookup", "securityPosture", "logCollector", "psso", "users"})
            tools.insert(QString::fromLatin1(id), info(QString::fromLatin1(id), QString::fromLatin1(id)));
    }
    std::optional<ToolInfo> tool(const QString& id) const override {
        return tools.contains(id) ? std::optional<ToolInfo>(tools.value(id)) : std::nullopt;
    }
    QMap<QString, ToolInfo> tools;
};

class ToolPageTest : public ::testing::Test {
protected:
    // The defaults and the catalogue are put into services before the context is made from it, so
    // pages made here share one store. An id outside the catalogue still gets made-up tool
    // details.
    ToolContext context(const QString& id) {
        services.defaults = &defaults;
        services.catalogue = &catalogue;
        ToolContext c = services.context(id);
        c.tool = catalogue.tools.value(id, info(id, id));
        return c;
    }
    std::unique_ptr<ToolPage> page(const QString& id, QWidget* content = nullptr) {
        return std::make_unique<ToolPage>(context(id), content);
    }
    static LookButton* favorite(ToolPage& p) { return p.findChild<LookButton*>(QStringLiteral("favorite")); }
    static LookButton* guideToggle(ToolPage& p) {
        for (LookButton* b : p.findChildren<LookButton*>())
            if (b->text() == QStringLiteral("How to use this"))
                return b;
        return nullptr;
    }
    // The marker tells a key that was never written from one written as empty text, which is what
    // reopening the last collapsed guide leaves behind.
    QString stored(const QString& key) const {
        return defaults.string(key).value_or(QStringLiteral("<unset>"));
    }

    QTemporaryDir dir;
    // Its file lies in dir, which must be declared first to exist when this is built.
    UserDefaults defaults{dir.filePath(QStringLiteral("defaults.plist"))};
    FakeCatalogue catalogue;
    TestToolContext services;
    ManualScheduler scheduler;
};

// Decoding compares whole ids exactly: empty pieces, "bogus", "PSSO" and " users" with its leading
// blank drop out, while the repeated "psso" stays. Toggling that list removes both copies, as
// leaving one would keep the tool a favourite; toggling an absent id adds it at the end.
TEST(ToolList, DecodesKnownToolsInOrderAndTogglesEveryOccurrence) {
    const FakeCatalogue catalogue;
    EXPECT_EQ(ToolList::decode(QStringLiteral("|psso||bogus|users|psso|PSSO| users"), catalogue),
              (QStringList{QStringLiteral("psso"), QStringLiteral("users"), QStringLiteral("psso")}));
    EXPECT_EQ(ToolList::decode(QString(), catalogue), QStringList());
    const QStringList twice{QStringLiteral("psso"), QStringLiteral("users"), QStringLiteral("psso")};
    EXPECT_EQ(ToolList::toggle(QStringLiteral("psso"), twice), QStringList{QStringLiteral("users")});
    EXPECT_EQ(ToolList::toggle(QStringLiteral("logCollector"), twice), QStringList(twice)
                                                                           << QStringLiteral("logCollector"));
    EXPECT_EQ(ToolList::encode(twice), QStringLiteral("psso|users|psso"));
}

// While the key is unwritten, four built-in ids count as favourites. The label and tooltip both
// have to tell the two states apart.
TEST_F(ToolPageTest, UnwrittenFavouritesAreTheFourDefaults) {
    const struct {
        const char* id;
        bool favorite;
    } cases[] = {{"showMeYourID", true},
                 {"computerLookup", true},
                 {"securityPosture", true},
                 {"logCollector", true},
                 {"psso", false}};
    for (const auto& c : cases) {
        auto p = page(QString::fromLatin1(c.id));
        LookButton* star = favorite(*p);
        EXPECT_EQ(star->text(), c.favorite ? QStringLiteral("Favorite") : QStringLiteral("Add to Favorites"))
            << c.id;
        EXPECT_EQ(star->toolTip(), c.favorite
                                       ? QStringLiteral("Pinned to the rail. Click to unpin.")
                                       : QStringLiteral("Pin this tool to the rail and the top of search."));
    }
}

// The first click must store the built-in list with the change applied, not just the clicked tool.
// Adding "psso" gives five ids, and removing "computerLookup" gives three in their old order.
TEST_F(ToolPageTest, FirstToggleWritesTheDefaultsWithTheToolAddedOrRemoved) {
    auto psso = page(QStringLiteral("psso"));
    favorite(*psso)->click();
    EXPECT_EQ(stored(QStringLiteral("favoriteTools")),
              QStringLiteral("showMeYourID|computerLookup|securityPosture|logCollector|psso"));
    EXPECT_EQ(favorite(*psso)->text(), QStringLiteral("Favorite"));

    // Back to the unwritten state, so that the removal below starts from the built-in four as
    // well.
    defaults.remove(QStringLiteral("favoriteTools"));
    auto lookup = page(QStringLiteral("computerLookup"));
    favorite(*lookup)->click();
    EXPECT_EQ(stored(QStringLiteral("favoriteTools")),
              QStringLiteral("showMeYourID|securityPosture|logCollector"));
    EXPECT_EQ(favorite(*lookup)->text(), QStringLiteral("Add to Favorites"));
}

// "psso||bogus|" reads as "psso" alone. Clicking on the users page adds to that reading and not to
// the raw text, so "psso|users" is stored and the stray pieces are gone.
TEST_F(ToolPageTest, StrayPiecesAreReadPastAndDroppedByTheNextToggle) {
    defaults.set(QStringLiteral("favoriteTools"), ConfigValue(QStringLiteral("psso||bogus|")));
    auto psso = page(QStringLiteral("psso"));
    auto users = page(QStringLiteral("users"));
    EXPECT_TRUE(psso->isFavorite());
    EXPECT_FALSE(users->isFavorite());
    favorite(*users)->click();
    EXPECT_EQ(stored(QStringLiteral("favoriteTools")), QStringLiteral("psso|users"));
    // Every open page follows the change at once.
    auto otherUsers = page(QStringLiteral("users"));
    favorite(*otherUsers)->click();
    EXPECT_EQ(favorite(*users)->text(), QStringLiteral("Add to Favorites"));
}

// The flag says whether the guide is now open: open takes the id out, closed puts it in. Unlike
// favourites, the ids are sorted and kept once, and "users|users||psso" with "tickets" closed
// becomes "psso|tickets|users".
TEST(ToolPageGuide, CollapsedGuidesStaySortedAndUnique) {
    const struct {
        const char* raw;
        const char* id;
        bool open;
        const char* expected;
    } cases[] = {
        {"", "psso", false, "psso"},
        {"appInventory|users", "psso", false, "appInventory|psso|users"},
        {"psso|users", "psso", true, "users"},
        {"users|users||psso", "tickets", false,
         "psso|tickets|users"}, // duplicates and empty pieces go on any write
        {"users", "psso", true, "users"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToolPage::collapsedAfter(QString::fromLatin1(c.raw), QString::fromLatin1(c.id), c.open),
                  QString::fromLatin1(c.expected))
            << c.raw << " " << c.id;
    EXPECT_FALSE(ToolPage::guideOpenIn(QStringLiteral("users|psso|psso"), QStringLiteral("psso")));
    // Ids are compared whole: "pss" is only the start of "psso", so its guide still counts as
    // open.
    EXPECT_TRUE(ToolPage::guideOpenIn(QStringLiteral("users|psso"), QStringLiteral("pss")));
}

TEST_F(ToolPageTest, CollapsingAGuideHidesItsStepsOnEveryPageOfThatToolOnly) {
    auto psso = page(QStringLiteral("psso"));
    auto pssoAgain = page(QStringLiteral("psso"));
    auto users = page(QStringLiteral("users"));
    // A child of a window that has not been shown is never visible, so the visibility checks below
    // need the pages on screen.
    for (ToolPage* p : {psso.get(), pssoAgain.get(), users.get()})
        p->show();
    EXPECT_TRUE(psso->isGuideOpen());
    const auto stepLabel = [](ToolPage& p) {
        for (QLabel* l : p.findChildren<QLabel*>())
            if (l->text() == QStringLiteral("Read it."))
                return l;
        // The cast gives both returns of the lambda the same type, which its deduced return type
        // requires.
        return static_cast<QLabel*>(nullptr);
    };
    ASSERT_NE(stepLabel(*psso), nullptr);
    EXPECT_TRUE(stepLabel(*psso)->isVisible());

    guideToggle(*psso)->click();
    EXPECT_EQ(stored(QStringLiteral("collapsedGuides")), QStringLiteral("psso"));
    EXPECT_FALSE(stepLabel(*psso)->isVisible());
    EXPECT_FALSE(stepLabel(*pssoAgain)->isVisible());
    EXPECT_TRUE(stepLabel(*users)->isVisible());

    // Reopening from the other page shows that either page can undo the change. The list is then
    // written as empty text and the key stays.
    guideToggle(*pssoAgain)->click();
    EXPECT_EQ(stored(QStringLiteral("collapsedGuides")), QString());
    EXPECT_TRUE(stepLabel(*psso)->isVisible());
}

TEST_F(ToolPageTest, AToolWithoutStepsStillOffersTheGuide) {
    // Done before the page is built, because the helper looks the tool up at that moment.
    catalogue.tools.insert(QStringLiteral("psso"),
                           info(QStringLiteral("psso"), QStringLiteral("Platform SSO"), {}));
    auto p = page(QStringLiteral("psso"));
    ASSERT_NE(guideToggle(*p), nullptr);
    EXPECT_EQ(
        guideToggle(*p)->toolTip(),
        QStringLiteral("A short checklist for this tool. Collapse it once you know it; it stays collapsed."));
    // The loop has two jobs: no step text may be left over, and the advice on when to use the tool
    // must be there as Markdown, since its opening words are marked bold.
    bool whenShown = false;
    for (QLabel* l : p->findChildren<QLabel*>()) {
        EXPECT_NE(l->text(), QStringLiteral("Open it."));
        whenShown |= l->text() == QStringLiteral("**When to use this:** When something is off.") &&
                     l->textFormat() == Qt::MarkdownText;
    }
    EXPECT_TRUE(whenShown);
}

TEST_F(ToolPageTest, AllToolsReturnsToTheGalleryOnlyInsideTheToolsWindow) {
    auto p = page(QStringLiteral("psso"));
    auto* allTools = p->findChild<LookButton*>(QStringLiteral("breadcrumb.allTools"));
    ASSERT_NE(allTools, nullptr);
    allTools->click(); // no navigator given: nothing happens

    int shown = 0;
    ToolContext inWindow = context(QStringLiteral("psso"));
    // The navigator goes into the context before the page is built from it; the count then shows
    // that one click calls it once.
    inWindow.navigator = ToolNavigator{[&] { ++shown; }};
    ToolPage p2(inWindow);
    p2.findChild<LookButton*>(QStringLiteral("breadcrumb.allTools"))->click();
    EXPECT_EQ(shown, 1);
}

// A spacer of 1500 pixels in a page resized to 500 puts the marked label far below the visible
// part, so a reveal has a real distance to scroll.
TEST_F(ToolPageTest, ARevealScrollsOnlyForALaterChangeThatShowsSomething) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    auto* spacer = new QWidget;
    spacer->setFixedHeight(1500);
    column->addWidget(spacer);
    auto* result = new QLabel(QStringLiteral("Result"));
    RevealOnPage::mark(result, QStringLiteral("result"));
    column->addWidget(result);
    // The same context has to go to the page and to the watches, as its reveal object is what
    // links them; hence the page is built here directly and not through the helper.
    const ToolContext c = context(QStringLiteral("psso"));
    auto p = std::make_unique<ToolPage>(c, content);
    p->resize(800, 500);
    p->show();
    // Lets the layout settle, since the scroll target is worked out from real positions.
    QApplication::processEvents();

    RevealOnChange<int> watch(c.reveal, QStringLiteral("result"), 0, [](const int& n) { return n > 0; });
    RevealOnChange<int> unknown(c.reveal, QStringLiteral("nowhere"), 0, [](const int&) { return true; });
    watch.update(0);  // not a change
    watch.update(-1); // a change the predicate refuses
    EXPECT_EQ(scheduler.pending(), 0);

    unknown.update(1);
    watch.update(3);
    // Both changes are scheduled, even the one for a mark the page lacks. Only when the work runs
    // does that one come to nothing, which leaves a single animation below.
    EXPECT_EQ(scheduler.pending(), 2);
    scheduler.runPending();
    const QList<QPropertyAnimation*> animations =
        p->findChildren<QPropertyAnimation*>(QStringLiteral("toolPage.reveal"));
    ASSERT_EQ(animations.size(), 1);
    QScrollBar* bar = p->scrollArea()->verticalScrollBar();
    // The target is the label's top edge within the scrolled content, but no more than the scroll
    // bar's maximum: a label near the bottom can't be brought to the top of the view.
    EXPECT_EQ(animations.at(0)->endValue().toInt(),
              std::min(result->mapTo(p->scrollArea()->widget(), QPoint()).y(), bar->maximum()));
    EXPECT_GT(animations.at(0)->endValue().toInt(), 1000);
    EXPECT_EQ(animations.at(0)->duration(), 250);
}

// A watch may live in a context that no page uses, as when a tool's content stands alone; a change
// must then leave nothing waiting on the scheduler.
TEST(RevealOnPage, OutsideAToolPageNothingIsScheduled) {
    ManualScheduler scheduler;
    TestToolContext services;
    ToolContext loose = services.context(QStringLiteral("psso")); // no page was built with it
    RevealOnChange<bool> watch(loose.reveal, QStringLiteral("result"), false,
                               [](const bool& b) { return b; });
    watch.update(true);
    EXPECT_EQ(scheduler.pending(), 0);
    // A page that has gone leaves nothing behind to scroll.
    { ToolPage gone(loose); }
    // The watched value is already true, so it goes to false first; setting true again would be no
    // change and would prove nothing.
    watch.update(false);
    watch.update(true);
    EXPECT_EQ(scheduler.pending(), 0);
}

} // namespace
