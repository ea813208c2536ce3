#include "app/UpdateCommands.h"

#include "AppFixture.h"

#include "app/AppUpdater.h"
#include "app/CheckForUpdatesModel.h"
#include "app/ProjectWindow.h"
#include "app/WindowId.h"
#include "platform/Updater.h"

#include <QAction>

#include <gtest/gtest.h>

namespace {

class FakeUpdater : public Updater {
public:
    bool canCheckForUpdates() const override { return can; }
    void checkForUpdates() override { ++checks; }
    void report(bool value) {
        can = value;
        emit canCheckForUpdatesChanged(value);
    }

    bool can = false;
    int checks = 0;
};

struct Made {
    int count = 0;
    FakeUpdater* last = nullptr;
};

AppUpdater::Factory fakeFactory(Made& made, bool initiallyCan) {
    return [&made, initiallyCan] {
        auto updater = std::make_unique<FakeUpdater>();
        updater->can = initiallyCan;
        ++made.count;
        made.last = updater.get();
        return updater;
    };
}

class ScopedTestRunner {
public:
    explicit ScopedTestRunner(bool set) : m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {
        set ? qputenv(name, QByteArray()) : qunsetenv(name);
    }
    ~ScopedTestRunner() { m_had ? qputenv(name, m_old) : qunsetenv(name); }

private:
    static constexpr const char* name = "XCTestConfigurationFilePath";
    bool m_had;
    QByteArray m_old;
};

} // namespace

TEST(AppUpdater, UnderTheTestRunnerNoControllerIsMadeAndTheCommandStaysDisabled) {
    ScopedTestRunner runner(true);
    Made made;
    AppUpdater updater(fakeFactory(made, true));
    EXPECT_EQ(made.count, 0);
    EXPECT_EQ(updater.controller(), nullptr);
    QObject owner;
    QAction* action = UpdateCommands::makeAction(updater, &owner);
    EXPECT_EQ(action->text(), QStringLiteral("Check for Updates…"));
    EXPECT_FALSE(action->isEnabled());
    action->trigger(); // nothing to ask; must not crash
}

TEST(AppUpdater, OneControllerHowEverOftenTheCommandsAreBuilt) {
    ScopedTestRunner runner(false);
    Made made;
    AppUpdater updater(fakeFactory(made, true));
    QObject owner;
    QAction* first = UpdateCommands::makeAction(updater, &owner);
    QAction* second = UpdateCommands::makeAction(updater, &owner);
    EXPECT_EQ(made.count, 1);
    EXPECT_TRUE(first->isEnabled()) << "the current value is delivered at subscription";
    EXPECT_TRUE(second->isEnabled());
}

TEST(AppUpdater, TheCommandFollowsTheFlagAndStartsOneCheckPerChoice) {
    ScopedTestRunner runner(false);
    Made made;
    AppUpdater updater(fakeFactory(made, false));
    QObject owner;
    QAction* action = UpdateCommands::makeAction(updater, &owner);
    EXPECT_FALSE(action->isEnabled());
    made.last->report(true);
    EXPECT_TRUE(action->isEnabled());
    action->trigger();
    EXPECT_EQ(made.last->checks, 1);
    made.last->report(false);
    EXPECT_FALSE(action->isEnabled());
}

TEST(CheckForUpdatesModel, NotifiesOnlyOnChangeAndDropsValuesAfterItIsGone) {
    FakeUpdater updater;
    updater.can = true;
    int changes = 0;
    {
        CheckForUpdatesModel model(&updater);
        EXPECT_TRUE(model.canCheck());
        QObject::connect(&model, &CheckForUpdatesModel::canCheckChanged, [&] { ++changes; });
        updater.report(true);
        updater.report(false);
        updater.report(false);
        EXPECT_FALSE(model.canCheck());
    }
    updater.report(true);
    EXPECT_EQ(changes, 1);
    CheckForUpdatesModel none(nullptr);
    EXPECT_FALSE(none.canCheck());
}

using MenuUpdates = AppFixture;

// The menu bar of every kind of window reaches the updater the application object was
// given, not one of its own choosing.
TEST_F(MenuUpdates, EveryWindowsCommandAsksTheUpdaterTheApplicationWasGiven) {
    ScopedTestRunner runner(false);
    Made made;
    AppUpdater given(fakeFactory(made, true));
    PlumoraApp application({connections, given, panels, &bareWindow});
    QList<QWidget*> windows = {application.openWindow(WindowId::home),
                               application.openWindow(WindowId::tools),
                               application.openWindow(WindowId::settings)};
    windows.append(application.documents().windowFor(application.documents().newDocument()));
    for (QWidget* window : windows) {
        ASSERT_NE(window, nullptr);
        auto* action = window->findChild<QAction*>(QStringLiteral("menu.checkForUpdates"));
        ASSERT_NE(action, nullptr) << window->objectName().toStdString();
        EXPECT_TRUE(action->isEnabled()) << window->objectName().toStdString();
        action->trigger();
    }
    EXPECT_EQ(made.count, 1);
    EXPECT_EQ(made.last->checks, windows.size());
}

TEST(AppUpdater, TheSharedOneOnLinuxHasNoController) {
    EXPECT_EQ(AppUpdater::shared().controller(), nullptr);
}
