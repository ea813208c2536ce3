/*
 * Drives the two debug runners, checklist and manager, against real preference files in a
 * temporary folder, while a fake application control and a recording sleeper take the place of
 * launching, quitting and waiting. A typical test fills the model, the files or the fake's sets,
 * awaits a run, then reads back the files, the fake's log and lastMessage(). Together the tests
 * pin the order of a run: check that the tool is installed, write the preferences, stop what is
 * running, launch. The clock source is shared beyond the fixture, so it is set and taken back
 * around each fixture test.
 */
#include "editor/core/SetupChecklistDebugRunner.h"
#include "editor/core/SetupManagerDebugRunner.h"

#include "catalog_io/Templates.h"
#include "model/Clock.h"
#include "model/ProjectModel.h"
#include "model/Scheduler.h"
#include "platform/AppControl.h"
#include "platform/PreferenceDomainWriter.h"
#include "support/AwaitTask.h"
#include "support/FakeAppControl.h"
#include "support/ManualScheduler.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The expected paths come from the runners' own constants, so most tests follow a changed path;
// only Welcome's is also compared with a literal.
const QString checklistApp = QString::fromUtf8(SetupChecklistDebugRunner::appPath);
const QString welcomeApp = QString::fromUtf8(SetupChecklistDebugRunner::welcomeAppPath);
const QString managerApp = QString::fromUtf8(SetupManagerDebugRunner::appPath);
const QString checklistID = QStringLiteral("com.jamf.setupchecklist");
const QString welcomeID = QStringLiteral("com.jamf.setup.welcome");
const QString managerID = QStringLiteral("com.jamf.setupmanager");

class DebugRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // welcomeApp is not listed, yet launching Welcome still works in the tests below: the run
        // does not need it here.
        apps.installed = {checklistApp, managerApp};
        // One fixed local moment, so whatever a run takes from Clock is the same every time.
        Clock::setSource([] { return QDateTime(QDate(2026, 3, 5), QTime(15, 4, 5), Qt::LocalTime); });
        // Notes the length asked for and finishes at once, so a run that waits 20 times 150 ms
        // costs no real time.
        auto record = [this](std::chrono::milliseconds ms) -> QCoro::Task<> {
            sleeps << int(ms.count());
            co_return;
        };
        checklist.setSleeper(record);
        manager.setSleeper(record);
    }
    // An empty source removes the fixed time, which would otherwise outlive the fixture.
    void TearDown() override { Clock::setSource({}); }

    // A file that is absent or cannot be read comes back as an empty dictionary, so a check that a
    // key is missing proves little without one that another key is there.
    ConfigDict stored(const QString& domain) { return prefs.read(domain).value_or(ConfigDict()); }

    // Order matters from here on: prefs takes its path from dir, and both runners are built from
    // apps and prefs, so these must be declared first and are destroyed last.
    QTemporaryDir dir;
    PreferenceDomainWriter prefs{dir.path() + QStringLiteral("/Library/Preferences")};
    FakeAppControl apps;
    SetupChecklistDebugRunner checklist{apps, prefs};
    SetupManagerDebugRunner manager{apps, prefs};
    ProjectModel model;
    QList<int> sleeps;
    // Not handed to the runners, yet their scheduled reloads land here, so a test can count them
    // and run them by hand.
    ManualScheduler scheduler;
};

TEST_F(DebugRunnerTest, ChecklistRunWritesBothDomainsInDebugModeAndDropsStaleKeys) {
    // The run state is in the model as well as in the old files, so its absence afterwards shows
    // that it is stripped from what is written, not just that the old file was replaced.
    model.setSetupChecklist(ConfigDict{{"title", "Hello"}, {"statuses", ConfigDict{{"a", "done"}}}});
    model.setWelcome(ConfigDict{{"completed", true}, {"headline", "Hi"}});
    // Left from an earlier run: a key deleted since, and the tools' own run state.
    ASSERT_TRUE(
        prefs.write(checklistID, ConfigDict{{"old", 1}, {"statuses", ConfigDict{}}, {"title", "Before"}}));
    ASSERT_TRUE(prefs.write(welcomeID, ConfigDict{{"completed", true}}));

    // The flag picks what is launched: true for Welcome, false for the checklist application.
    await(checklist.run(&model, true));

    const ConfigDict list = stored(checklistID);
    EXPECT_FALSE(list.contains("old"));
    EXPECT_FALSE(list.contains("statuses"));
    EXPECT_EQ(list.value("title"), ConfigValue("Hello"));
    EXPECT_EQ(list.value("DEBUG"), ConfigValue(true));
    const ConfigDict welcome = stored(welcomeID);
    EXPECT_FALSE(welcome.contains("completed"));
    EXPECT_EQ(welcome.value("headline"), ConfigValue("Hi"));
    EXPECT_EQ(welcome.value("DEBUG"), ConfigValue(true));
    // Welcome lives inside Setup Checklist's bundle.
    EXPECT_EQ(apps.log, QStringList{"launch " + welcomeApp});
    EXPECT_EQ(welcomeApp, "/Applications/Setup Checklist.app/Contents/Resources/Welcome.app");
    // Asserted, because the next lines dereference the message.
    ASSERT_TRUE(checklist.lastMessage());
    EXPECT_TRUE(checklist.lastMessage()->startsWith("Welcome launched in DEBUG mode (preferences written "));
    EXPECT_TRUE(checklist.lastMessage()->endsWith(").")) << checklist.lastMessage()->toStdString();
    EXPECT_TRUE(sleeps.isEmpty()); // nothing was running: no wait
}

TEST_F(DebugRunnerTest, DebugKeepsItsPlaceWhenTheProjectAlreadyHasIt) {
    model.setSetupChecklist(ConfigDict{{"DEBUG", false}, {"title", "T"}});
    // DEBUG must be overwritten in place: {DEBUG: false, title} becomes {DEBUG: true, title}, with
    // the key still first rather than moved to the end.
    const ConfigDict dict = SetupChecklistDebugRunner::debugDict(model, Domain::setupChecklist);
    EXPECT_EQ(dict.keys().first(), "DEBUG");
    EXPECT_EQ(dict.value("DEBUG"), ConfigValue(true));
    // A domain that belongs to the other runner gives an empty dictionary.
    EXPECT_TRUE(SetupChecklistDebugRunner::debugDict(model, Domain::setupManager).isEmpty());
}

TEST_F(DebugRunnerTest, NotInstalledWritesNothingAndStopsNothing) {
    apps.installed.clear();
    // Both tools count as running, so the empty log shows that the installed check comes before
    // any stopping.
    apps.running = {checklistID, managerID};
    await(checklist.run(&model, false));
    await(manager.run(&model));
    EXPECT_EQ(checklist.lastMessage(),
              "Setup Checklist is not installed at /Applications. Download it from the "
              "Jamf-Concepts GitHub releases and install the package.");
    EXPECT_EQ(manager.lastMessage(),
              "Setup Manager is not installed at /Applications/Utilities. Download it from "
              "the Jamf GitHub releases and install the package.");
    EXPECT_TRUE(apps.log.isEmpty());
    // Not even the folder is created, so the check comes before the writer is used as well.
    EXPECT_FALSE(QDir(prefs.folder()).exists());

    // Automatic reloading does nothing at all without the tool.
    checklist.status().setAutoReload(true);
    manager.status().setAutoReload(true);
    checklist.scheduleReload(&model);
    manager.scheduleReload(&model);
    EXPECT_EQ(scheduler.pending(), 0);
}

TEST_F(DebugRunnerTest, AFailedWriteStopsTheRunWithThePathInTheMessage) {
    // A folder where the Setup Checklist file should be: the write cannot land.
    ASSERT_TRUE(QDir().mkpath(prefs.path(checklistID)));
    // Running, so that an attempt to stop it would show in the log.
    apps.running = {checklistID};
    await(checklist.run(&model, true));
    EXPECT_EQ(checklist.lastMessage(),
              "Could not write com.jamf.setupchecklist.plist in " + prefs.folder() + ".");
    EXPECT_FALSE(QFile::exists(prefs.path(welcomeID))); // the later domain stays unwritten
    EXPECT_TRUE(apps.log.isEmpty());                    // nothing stopped, nothing launched

    ASSERT_TRUE(QDir().mkpath(prefs.path(managerID)));
    apps.running = {managerID};
    await(manager.run(&model));
    EXPECT_EQ(manager.lastMessage(), "Could not write " + prefs.folder() + "/com.jamf.setupmanager.plist.");
    EXPECT_TRUE(apps.log.isEmpty());
}

// Content that does not parse makes the write fail, with the same message as a path that cannot be
// written, and the file keeps its bytes.
TEST_F(DebugRunnerTest, AnUnreadablePreferenceFileIsNotReplaced) {
    // Opening a file for writing does not create its folder.
    ASSERT_TRUE(QDir().mkpath(prefs.folder()));
    QFile file(prefs.path(managerID));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a property list");
    file.close();
    await(manager.run(&model));
    EXPECT_EQ(manager.lastMessage(), "Could not write " + prefs.path(managerID) + ".");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "not a property list");
}

TEST_F(DebugRunnerTest, AStubbornToolIsForcedAfterTwentyChecks) {
    // Both are asked to terminate before any waiting. checklistID goes at once, so only welcomeID
    // is forced, and the launch comes last. The 20 waits are the total for the run, not for each
    // application.
    apps.running = {checklistID, welcomeID};
    apps.ignoresTerminate = {welcomeID};
    await(checklist.run(&model, false));
    EXPECT_EQ(apps.log, (QStringList{"terminate " + checklistID, "terminate " + welcomeID,
                                     "force " + welcomeID, "launch " + checklistApp}));
    EXPECT_EQ(sleeps, QList<int>(20, 150)); // at most 3 s of waiting
}

TEST_F(DebugRunnerTest, ALaunchFailureIsThePlatformsText) {
    apps.launchFailure = QStringLiteral("The application can’t be opened.");
    await(manager.run(&model));
    EXPECT_EQ(manager.lastMessage(), "The application can’t be opened.");
    // Asks the writer directly, because stored() would not tell a missing file from an empty one.
    EXPECT_TRUE(prefs.read(managerID).has_value()); // written before the launch
}

TEST_F(DebugRunnerTest, ManagerRunAdaptsTheConfigurationForALocalRun) {
    // The first pair is what the project holds, the second what must reach the file; nullopt
    // stands for a key that is absent.
    struct Case {
        MDMTarget target;
        std::optional<ConfigValue> computerID, userID;
        std::optional<ConfigValue> writtenID, writtenUser;
    };
    // Placeholders have no value in a local run: "$JSSID" and "%udid%" are written as "debug", and
    // a user of "$EMAIL" is dropped. Literal values such as "Mac-42" pass through unchanged, and
    // an absent key is not invented.
    const QList<Case> cases{
        {MDMTarget::jamfPro, ConfigValue("$JSSID"), ConfigValue("$EMAIL"), ConfigValue("debug"),
         std::nullopt},
        {MDMTarget::jamfSchool, ConfigValue("%udid%"), ConfigValue("ann@example.com"), ConfigValue("debug"),
         ConfigValue("ann@example.com")},
        {MDMTarget::jamfPro, ConfigValue("Mac-42"), std::nullopt, ConfigValue("Mac-42"), std::nullopt},
        {MDMTarget::jamfSchool, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        ConfigDict config{{"title", "Welcome"}};
        config.set("computerID", c.computerID);
        config.set("enrollmentUserID", c.userID);
        model.setTarget(c.target);
        model.setSetupManager(config);
        // The fixture lives through all the cases, so without this the log would also hold the
        // launches of earlier ones.
        apps.log.clear();
        await(manager.run(&model));
        const ConfigDict written = stored(managerID);
        EXPECT_EQ(written.value("DEBUG"), ConfigValue(true));
        // The chosen target is written under its raw value, so each case also checks that the run
        // follows the model's current target.
        EXPECT_EQ(written.value("simulateMDM"), ConfigValue(rawValue(c.target)));
        EXPECT_EQ(written.value("computerID"), c.writtenID);
        EXPECT_EQ(written.value("enrollmentUserID"), c.writtenUser);
        EXPECT_EQ(apps.log, QStringList{"launch " + managerApp});
    }
    EXPECT_TRUE(manager.lastMessage()->startsWith(
        "Setup Manager launched in DEBUG mode (com.jamf.setupmanager.plist written "));
}

TEST_F(DebugRunnerTest, ManagerStopsARunningInstanceFirstAndQuitNeverForces) {
    apps.running = {managerID};
    apps.ignoresTerminate = {managerID};
    await(manager.run(&model));
    EXPECT_EQ(apps.log,
              (QStringList{"terminate " + managerID, "force " + managerID, "launch " + managerApp}));

    apps.log.clear();
    manager.quit();
    EXPECT_EQ(manager.lastMessage(), "Setup Manager quit."); // also with nothing running
    // Set again because the run above forced the tool out; ignoresTerminate still holds, so a
    // polite request leaves it running.
    apps.running = {managerID};
    manager.quit();
    EXPECT_EQ(apps.log, QStringList{"terminate " + managerID});
    EXPECT_TRUE(manager.isRunning());
}

TEST_F(DebugRunnerTest, ChecklistQuitAndReset) {
    checklist.quit();
    EXPECT_EQ(checklist.lastMessage(), "Setup Checklist quit.");
    apps.running = {welcomeID}; // only Welcome counts as running too
    EXPECT_TRUE(checklist.isRunning());
    checklist.quit();
    EXPECT_FALSE(checklist.isRunning());

    // The reset works on the stored files, not on the model: one key goes from each domain and the
    // rest stays, which the comparison of whole dictionaries proves.
    ASSERT_TRUE(prefs.write(checklistID, ConfigDict{{"statuses", ConfigDict{}}, {"title", "T"}}));
    ASSERT_TRUE(prefs.write(welcomeID, ConfigDict{{"completed", true}, {"headline", "H"}}));
    checklist.resetStatuses();
    EXPECT_EQ(stored(checklistID), (ConfigDict{{"title", "T"}}));
    EXPECT_EQ(stored(welcomeID), (ConfigDict{{"headline", "H"}}));
    EXPECT_EQ(checklist.lastMessage(), "Step statuses and the Welcome 'completed' flag were cleared.");
}

TEST_F(DebugRunnerTest, ReloadsAreDebouncedIntoOneChecklistRun) {
    checklist.scheduleReload(&model);
    EXPECT_EQ(scheduler.pending(), 0); // automatic reloading is off

    checklist.status().setAutoReload(true);
    checklist.scheduleReload(&model);
    checklist.scheduleReload(&model);
    checklist.scheduleReload(&model);
    // Each call asks for a fresh 1200 ms delay, and a later call replaces the earlier one, so
    // three requests end in one run.
    EXPECT_EQ(scheduler.delays(), (QList<int>{1200, 1200, 1200}));
    // The run is not awaited: it has reached its launch by the time runPending() returns.
    EXPECT_EQ(scheduler.runPending(), 1); // the earlier two were dropped
    // An automatic reload launches Setup Checklist, never Welcome.
    EXPECT_EQ(apps.log, QStringList{"launch " + checklistApp});

    manager.status().setAutoReload(true);
    manager.scheduleReload(&model);
    manager.scheduleReload(&model);
    EXPECT_EQ(scheduler.runPending(), 1);
    EXPECT_EQ(apps.log.last(), "launch " + managerApp);
}

// Automatic reloading starts off, so of the three calls only the second changes the value.
TEST_F(DebugRunnerTest, AutoReloadNotifiesOnlyOnChange) {
    QSignalSpy spy(&checklist.status(), &DebugRunStatus::autoReloadChanged);
    checklist.status().setAutoReload(false);
    checklist.status().setAutoReload(true);
    checklist.status().setAutoReload(true);
    EXPECT_EQ(spy.count(), 1);
}

// Uses the system's own application control without the fixture, so it holds only on a machine
// that has neither tool at its path. Nothing is run or written.
TEST(DebugRunnerLinux, TheToolsAreAbsentHere) {
    PreferenceDomainWriter prefs;
    EXPECT_FALSE(SetupManagerDebugRunner(AppControl::system(), prefs).isInstalled());
    EXPECT_FALSE(SetupChecklistDebugRunner(AppControl::system(), prefs).isInstalled());
    EXPECT_EQ(SetupChecklistDebugRunner::downloadURL(),
              "https://github.com/Jamf-Concepts/setup-checklist/releases/latest");
    EXPECT_EQ(SetupManagerDebugRunner::downloadURL(),
              "https://github.com/jamf/Setup-Manager/releases/latest");
}

} // namespace
