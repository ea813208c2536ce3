/*
 * Checks the two debug run menus against real runners whose surroundings are faked: which apps are
 * installed or running, what gets launched, which links are opened and when delayed work happens.
 * The menus read their state when built, when about to show and on refresh, and turn it into
 * titles, enabled items and a tooltip with the runner's last message. Waits inside the runners
 * finish at once, so a triggered action can be checked on the next line. Reloads asked for by auto
 * reload queue up in the manual scheduler until a test runs them.
 */
#include "editor/window/DebugRunMenu.h"
#include "editor/core/SetupChecklistDebugRunner.h"
#include "editor/core/SetupManagerDebugRunner.h"
#include "editor/window/ChecklistDebugRunMenu.h"

#include "model/ProjectModel.h"
#include "model/Scheduler.h"
#include "platform/PreferenceDomainWriter.h"
#include "platform/StandIn.h"
#include "support/AwaitTask.h"
#include "support/FakeAppControl.h"
#include "support/ManualScheduler.h"
#include "support/RecordingStandIn.h"

#include <QAction>
#include <QHBoxLayout>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const QString managerID = QStringLiteral("com.jamf.setupmanager");
const QString checklistID = QStringLiteral("com.jamf.setupchecklist");
// Welcome has an ID of its own, yet the checklist menu counts it as its tool running.
const QString welcomeID = QStringLiteral("com.jamf.setup.welcome");

// The order of members matters: `prefs` takes the path of `dir`, and both runners are built from
// `apps` and `prefs`, so those must be constructed first and destroyed last.
class DebugRunMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A coroutine that returns without suspending. It replaces the runners' waits, so their
        // runs end before trigger() returns and no event loop is needed.
        auto instant = [](std::chrono::milliseconds) -> QCoro::Task<> { co_return; };
        managerRunner.setSleeper(instant);
        checklistRunner.setSleeper(instant);
        // The backend is global. This one writes opened links to the shared log instead of
        // starting a browser, and the fixture keeps its own reference to read them.
        StandIn::setBackend(std::make_unique<RecordingStandIn>(opened));
    }
    // Removes the recording backend so that it doesn't stay in place for tests that follow.
    void TearDown() override { StandIn::setBackend(nullptr); }

    QTemporaryDir dir;
    PreferenceDomainWriter prefs{dir.path()};
    FakeAppControl apps;
    SetupManagerDebugRunner managerRunner{apps, prefs};
    SetupChecklistDebugRunner checklistRunner{apps, prefs};
    ProjectModel model;
    // Isn't handed to the runners, yet their reload requests show up in its pending() count.
    // Nothing queued runs before runAll().
    ManualScheduler scheduler;
    std::shared_ptr<RecordingStandIn::Log> opened = std::make_shared<RecordingStandIn::Log>();
};

TEST_F(DebugRunMenuTest, ManagerMenuFollowsWhetherSetupManagerRunsAndIsInstalled) {
    DebugRunMenu menu(model, managerRunner);
    EXPECT_EQ(menu.text(), "Debug run");
    EXPECT_EQ(menu.property("symbol").toString(), "play.circle");
    EXPECT_EQ(menu.toolTip(), "Run the real Setup Manager app in DEBUG mode with this profile");
    EXPECT_EQ(menu.runAction()->text(), "Run in Setup Manager");
    EXPECT_EQ(menu.runAction()->shortcut(), QKeySequence(QStringLiteral("Shift+Ctrl+R")));
    EXPECT_TRUE(menu.actions().contains(menu.runAction())); // reachable while the menu is closed
    EXPECT_FALSE(menu.quitAction()->isEnabled());
    // Not installed: a download button instead of the installed line; running stays possible.
    EXPECT_EQ(menu.installedAction()->text(), "Download Setup Manager…");
    EXPECT_TRUE(menu.runAction()->isEnabled());
    menu.installedAction()->trigger();
    ASSERT_EQ(opened->opened.size(), 1);
    EXPECT_EQ(opened->opened.first().toString(), SetupManagerDebugRunner::downloadURL());

    apps.installed = {QString::fromUtf8(SetupManagerDebugRunner::appPath)};
    apps.running = {managerID};
    // Changing the fake tells the menu nothing. The signal sent before a menu opens is what makes
    // it look at the apps again.
    emit menu.menu()->aboutToShow();
    EXPECT_EQ(menu.text(), "Debug: running");
    EXPECT_EQ(menu.property("symbol").toString(), "play.circle.fill");
    EXPECT_EQ(menu.runAction()->text(), "Reload in Setup Manager");
    EXPECT_TRUE(menu.quitAction()->isEnabled());
    // The same action serves two purposes: a download link while the app is missing, and a
    // disabled line of information once it is there.
    EXPECT_EQ(menu.installedAction()->text(), "Installed at /Applications/Utilities");
    EXPECT_FALSE(menu.installedAction()->isEnabled());

    menu.quitAction()->trigger();
    EXPECT_EQ(menu.toolTip(), "Setup Manager quit."); // the runner's last message
}

TEST_F(DebugRunMenuTest, ChecklistMenuCountsWelcomeAloneAsRunning) {
    ChecklistDebugRunMenu menu(model, checklistRunner);
    EXPECT_EQ(menu.runChecklistAction()->text(), "Run Setup Checklist only");
    EXPECT_FALSE(menu.quitAction()->isEnabled());
    EXPECT_TRUE(menu.resetAction()->isEnabled());
    EXPECT_EQ(menu.installedAction()->text(), "Download Setup Checklist…");
    EXPECT_EQ(menu.toolTip(), "Run the real Setup Checklist app in DEBUG mode with this profile");
    EXPECT_EQ(menu.runWelcomeAction()->text(), "Run Welcome, then Setup Checklist");
    EXPECT_EQ(menu.runWelcomeAction()->shortcut(), QKeySequence(QStringLiteral("Shift+Ctrl+R")));

    // Setup Checklist itself isn't running. Welcome alone must switch the title, the Reload
    // wording and Quit.
    apps.running = {welcomeID};
    menu.refresh();
    EXPECT_EQ(menu.text(), "Debug: running");
    EXPECT_EQ(menu.runChecklistAction()->text(), "Reload Setup Checklist");
    EXPECT_TRUE(menu.quitAction()->isEnabled());

    // Without the tool the run reports so, and the tooltip shows it.
    menu.runWelcomeAction()->trigger();
    EXPECT_EQ(menu.toolTip(), "Setup Checklist is not installed at /Applications. Download it from the "
                              "Jamf-Concepts GitHub releases and install the package.");
}

TEST_F(DebugRunMenuTest, RunItemsLaunchTheirTool) {
    // Welcome's path isn't listed as installed, and it launches all the same: the check made
    // before a run doesn't ask for it.
    apps.installed = {QString::fromUtf8(SetupChecklistDebugRunner::appPath),
                      QString::fromUtf8(SetupManagerDebugRunner::appPath)};
    ChecklistDebugRunMenu checklist(model, checklistRunner);
    DebugRunMenu manager(model, managerRunner);
    checklist.runWelcomeAction()->trigger();
    checklist.runChecklistAction()->trigger();
    manager.runAction()->trigger();
    // The whole log is compared, so an extra launch would fail too. Running Welcome launches just
    // Welcome here, without Setup Checklist after it.
    EXPECT_EQ(apps.log, (QStringList{"launch " + QString::fromUtf8(SetupChecklistDebugRunner::welcomeAppPath),
                                     "launch " + QString::fromUtf8(SetupChecklistDebugRunner::appPath),
                                     "launch " + QString::fromUtf8(SetupManagerDebugRunner::appPath)}));
    EXPECT_TRUE(manager.toolTip().startsWith("Setup Manager launched in DEBUG mode"));
}

TEST_F(DebugRunMenuTest, ARunThatCannotStartSaysSoOnTheWindow) {
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    auto* checklist = new ChecklistDebugRunMenu(model, checklistRunner, &window);
    auto* manager = new DebugRunMenu(model, managerRunner, &window);
    row->addWidget(checklist);
    row->addWidget(manager);
    window.show();
    // Finds the alert now on the window, or null. Hidden boxes are skipped, because a closed one
    // may still be a child until it is deleted.
    const auto alert = [&]() -> QMessageBox* {
        for (QMessageBox* box : window.findChildren<QMessageBox*>("debug.runFailed"))
            if (box->isVisible())
                return box;
        return nullptr;
    };
    // Needs an open alert. Closing may delete the box later, and Qt holds such deletions back for
    // the event loop, so they are sent by hand before the next search.
    const auto dismiss = [&] {
        alert()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };

    // Neither tool installed: every run item tells why, on the window.
    for (QAction* run :
         {manager->runAction(), checklist->runWelcomeAction(), checklist->runChecklistAction()}) {
        SCOPED_TRACE(run->objectName().toStdString());
        run->trigger();
        // trigger() has returned and the box is still up, so the alert must not block the way
        // exec() would; a blocking one would hang here.
        QMessageBox* box = alert();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->informativeText().contains("is not installed at /Applications"))
            << box->informativeText().toStdString();
        EXPECT_GT(box->height(), 0);
        dismiss();
    }

    // Installed, but the launch fails: the platform's reason is shown.
    apps.installed = {QString::fromUtf8(SetupManagerDebugRunner::appPath)};
    // The installed check passes now, so the text shown has to come from the launch itself.
    apps.launchFailure = QStringLiteral("The application could not be launched.");
    manager->runAction()->trigger();
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->informativeText(), "The application could not be launched.");
    dismiss();

    // A run that launches says nothing more than the tooltip.
    apps.launchFailure.reset();
    manager->runAction()->trigger();
    EXPECT_EQ(alert(), nullptr);
    EXPECT_TRUE(manager->toolTip().startsWith("Setup Manager launched in DEBUG mode"));
}

TEST_F(DebugRunMenuTest, AutoReloadToggleAndEditsAskTheRunnerToReload) {
    apps.installed = {QString::fromUtf8(SetupChecklistDebugRunner::appPath),
                      QString::fromUtf8(SetupManagerDebugRunner::appPath)};
    ChecklistDebugRunMenu checklist(model, checklistRunner);
    DebugRunMenu manager(model, managerRunner);

    model.setWelcome(ConfigDict{{"headline", "Before"}});
    // pending() counts queued work, so zero means the edit was ignored rather than merely delayed.
    EXPECT_EQ(scheduler.pending(), 0); // off: edits ask for nothing

    checklist.autoReloadAction()->setChecked(true);
    EXPECT_TRUE(checklistRunner.status().autoReload());
    EXPECT_EQ(scheduler.pending(), 1); // at once, without an edit
    checklist.autoReloadAction()->setChecked(false);
    EXPECT_FALSE(checklistRunner.status().autoReload());
    // Still the one request from switching on: switching off neither adds another nor takes the
    // queued one back.
    EXPECT_EQ(scheduler.pending(), 1); // switching off asks for nothing

    // Changed on the runner instead of the menu. The item must follow, since several menus can
    // share one runner.
    checklistRunner.status().setAutoReload(true); // another window switched it on
    EXPECT_TRUE(checklist.autoReloadAction()->isChecked());
    // Drains the requests made so far and clears the log, so the check below sees what the next
    // two edits cause and nothing older.
    scheduler.runAll();
    apps.log.clear();
    model.setWelcome(ConfigDict{{"headline", "After"}});     // a Welcome edit reloads Setup Checklist
    model.setSetupManager(ConfigDict{{"title", "Manager"}}); // the manager runner is off
    scheduler.runAll();
    EXPECT_EQ(apps.log, QStringList{"launch " + QString::fromUtf8(SetupChecklistDebugRunner::appPath)});

    manager.autoReloadAction()->setChecked(true);
    model.setSetupManager(ConfigDict{{"title", "Edited"}});
    scheduler.runAll();
    // Looks at the last entry alone, because the checklist runner is still on and the number of
    // launches isn't the point.
    EXPECT_EQ(apps.log.last(), "launch " + QString::fromUtf8(SetupManagerDebugRunner::appPath));
}

// How far the title's pixels stand out from the ground they are drawn on (the
// median of the title's area, left of the menu arrow): white on the dark bar
// reads, white on a light panel does not.
int titleContrast(QWidget& host, QWidget& button) {
    const QRect r = button.geometry();
    // The host is grabbed, not the button, so that the bar's colour lies beneath a see-through
    // button. A button of 120 by 30 gives an area of 90 by 26, which leaves out the frame and the
    // arrow on the right.
    const QImage image =
        host.grab(QRect(r.left() + 2, r.top() + 2, r.width() * 3 / 4, r.height() - 4)).toImage();
    QList<int> grays;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            grays.append(qGray(image.pixel(x, y)));
    std::sort(grays.begin(), grays.end());
    const int ground = grays.at(grays.size() / 2);
    return qMax(qAbs(grays.first() - ground), qAbs(grays.last() - ground));
}

TEST_F(DebugRunMenuTest, TitleStaysReadableOnTheDarkBarWhilePressedAndAfterUse) {
    QWidget bar; // the toolbar's dark palette and blue ground
    QPalette palette = bar.palette();
    // This blue has a grey value of (11·42 + 16·93 + 5·156) / 32 = 85. The title's white at alpha
    // 217 lands near 230 on it, about 145 apart and well over 100, while white on a ground of 240
    // would give 15.
    palette.setColor(QPalette::Window, QColor(0x2a, 0x5d, 0x9c));
    palette.setColor(QPalette::Button, QColor(255, 255, 255, 40));
    palette.setColor(QPalette::ButtonText, QColor(255, 255, 255, 217));
    bar.setPalette(palette);
    bar.setAutoFillBackground(true);
    auto* row = new QHBoxLayout(&bar);
    auto* menu = new DebugRunMenu(model, managerRunner, &bar);
    row->addWidget(menu);
    bar.show();
    EXPECT_GT(titleContrast(bar, *menu), 100);
    // Holds the pressed look without a mouse or an open menu, so the picture is taken in that
    // state.
    menu->setDown(true);
    EXPECT_GT(titleContrast(bar, *menu), 100);
    menu->setDown(false);
    menu->autoReloadAction()->trigger(); // used: an item chosen
    EXPECT_GT(titleContrast(bar, *menu), 100);
}

} // namespace
