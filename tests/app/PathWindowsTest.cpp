#include "AppFixture.h"

#include "app/PathSwitcher.h"
#include "app/PathWindows.h"
#include "app/ProjectWindow.h"
#include "app/WindowOrder.h"

#include <QAbstractButton>
#include <QScreen>

namespace {

struct PlaceCase {
    const char* what;
    QRect old;
    QSize minimum;
    std::optional<QRect> available;
    QRect expected;
};

TEST(PathPlacement, KeepsTheTopLeftRaisesToMinimumAndStaysOnScreen) {
    const QRect screen(0, 25, 1440, 875); // below a 25-point menu bar
    const PlaceCase cases[] = {
        {"fits: unchanged", {100, 100, 1120, 760}, {820, 560}, screen, {100, 100, 1120, 760}},
        {"smaller than the minimum grows from the top-left",
         {100, 60, 1120, 760},
         {1400, 800},
         screen,
         {40, 60, 1400, 800}},
        {"off the right and bottom is pushed inside",
         {900, 500, 800, 600},
         {0, 0},
         screen,
         {640, 300, 800, 600}},
        {"off the left and top is pushed inside", {-50, 0, 800, 600}, {0, 0}, screen, {0, 25, 800, 600}},
        {"wider and taller than the screen: pinned left and bottom",
         {300, 100, 1600, 960},
         {1600, 960},
         screen,
         {0, 25 + 875 - 960, 1600, 960}},
        {"no screen: only the size changes",
         {-50, -50, 100, 100},
         {200, 150},
         std::nullopt,
         {-50, -50, 200, 150}},
    };
    for (const PlaceCase& c : cases)
        EXPECT_EQ(PathWindows::placed(c.old, c.minimum, c.available), c.expected) << c.what;
}

using PathSwitching = AppFixture;

QRect onScreen(int x, int y, int w, int h) {
    return QRect(x, y, w, h);
}

TEST_F(PathSwitching, OwnPathDoesNothing) {
    startApp();
    QWidget* tools = app->openWindow(QStringLiteral("tools"));
    const QRect before = tools->geometry();
    PathWindows::switchTo(*app, AppPath::tools, AppPath::tools);
    EXPECT_TRUE(tools->isVisible());
    EXPECT_EQ(tools->geometry(), before);
    EXPECT_TRUE(app->documents().documents().isEmpty());
    EXPECT_EQ(scheduler->pending(), 0);
}

TEST_F(PathSwitching, ToolsToOndrelBringsTheFrontProjectToTheToolsPlace) {
    startApp();
    PlumoraDocument* back = app->documents().newDocument();
    PlumoraDocument* front = app->documents().newDocument();
    QWidget* tools = app->openWindow(QStringLiteral("tools"));
    tools->setGeometry(onScreen(10, 40, 900, 600));
    WindowOrder::shared().bringToFront(app->documents().windowFor(front));
    WindowOrder::shared().bringToFront(tools);

    auto* pill = findIn<QAbstractButton>(tools, QStringLiteral("path.Ondrel"));
    ASSERT_NE(pill, nullptr);
    pill->click();

    auto* target = qobject_cast<ProjectWindow*>(app->documents().windowFor(front));
    EXPECT_FALSE(tools->isVisible()); // ordered out, not closed
    EXPECT_EQ(app->window(QStringLiteral("tools")), tools);
    EXPECT_TRUE(target->isVisible());
    EXPECT_EQ(WindowOrder::shared().keyWindow(), target);
    EXPECT_EQ(target->geometry().topLeft(), PathWindows::placed(QRect(10, 40, 900, 600), target).topLeft());
    EXPECT_GE(target->width(), 1400); // raised to its own minimum
    EXPECT_GE(target->height(), 800);
    EXPECT_EQ(app->documents().documents().size(), 2);
    (void)back;
}

TEST_F(PathSwitching, ToolsToOndrelWithoutProjectCreatesOne) {
    startApp();
    QWidget* tools = app->openWindow(QStringLiteral("tools"));
    PathWindows::switchTo(*app, AppPath::tools, AppPath::ondrel);
    ASSERT_EQ(app->documents().documents().size(), 1);
    EXPECT_TRUE(app->documents().windows().first()->isVisible());
    EXPECT_FALSE(tools->isVisible());
}

TEST_F(PathSwitching, OndrelToToolsOpensToolsInTheProjectPlace) {
    startApp();
    PlumoraDocument* doc = app->documents().newDocument();
    auto* project = qobject_cast<ProjectWindow*>(app->documents().windowFor(doc));
    project->setGeometry(onScreen(30, 50, 1500, 900));
    auto* pill = findIn<QAbstractButton>(project, QStringLiteral("path.Tools"));
    ASSERT_NE(pill, nullptr);
    EXPECT_EQ(pill->toolTip(), QStringLiteral("Switch to Tools"));
    EXPECT_EQ(findIn<QAbstractButton>(project, QStringLiteral("path.Ondrel"))->toolTip(),
              QStringLiteral("You are in Ondrel"));
    pill->click();

    QWidget* tools = app->window(QStringLiteral("tools"));
    ASSERT_NE(tools, nullptr);
    EXPECT_TRUE(tools->isVisible());
    EXPECT_EQ(tools->geometry(), PathWindows::placed(QRect(30, 50, 1500, 900), tools));
    EXPECT_FALSE(project->isVisible());
    EXPECT_EQ(app->documents().documents().size(), 1);
}

TEST_F(PathSwitching, HomeButtonOpensHomeAndKeepsTheWindow) {
    startApp();
    QWidget* tools = app->openWindow(QStringLiteral("tools"));
    findIn<QAbstractButton>(tools, QStringLiteral("path.home"))->click();
    EXPECT_TRUE(tools->isVisible());
    EXPECT_EQ(visibleWindows("home").size(), 1);
}

TEST_F(PathSwitching, HandOffRetriesUntilTheWindowAppearsAtMostTwentyTimes) {
    startApp();
    QWidget* old = app->openWindow(QStringLiteral("home"));
    PathWindows::handOff(app->documents(), old, old->geometry(), AppPath::tools, 20);
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(scheduler->delays(), QList<int>{100});
        scheduler->runPending();
    }
    QWidget* tools = app->openWindow(QStringLiteral("tools"));
    WindowOrder::shared().bringToFront(old);
    scheduler->runPending();
    EXPECT_EQ(scheduler->pending(), 0);
    EXPECT_FALSE(old->isVisible());
    EXPECT_EQ(WindowOrder::shared().keyWindow(), tools);

    // A target that never appears: twenty look-ups, then nothing changes.
    QWidget* stays = app->openWindow(QStringLiteral("home"));
    PathWindows::handOff(app->documents(), stays, stays->geometry(), AppPath::ondrel, 20);
    EXPECT_EQ(scheduler->runAll(), 20);
    EXPECT_TRUE(stays->isVisible());
}

TEST_F(PathSwitching, OndrelFindsTheFrontMostVisibleProjectWindow) {
    startApp();
    EXPECT_EQ(PathWindows::ondrel(app->documents()), nullptr);
    PlumoraDocument* a = app->documents().newDocument();
    PlumoraDocument* b = app->documents().newDocument();
    WindowOrder::shared().bringToFront(app->documents().windowFor(a));
    EXPECT_EQ(PathWindows::ondrel(app->documents()), app->documents().windowFor(a));
    app->documents().windowFor(a)->hide();
    EXPECT_EQ(PathWindows::ondrel(app->documents()), app->documents().windowFor(b));
    app->documents().windowFor(b)->hide();
    EXPECT_EQ(PathWindows::ondrel(app->documents()),
              app->documents().windowFor(a)); // first document's window
}

} // namespace
