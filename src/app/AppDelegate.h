#pragma once

#include <QObject>

#include <functional>

class AppCommands;

// Decides which windows the user sees after launch, from the user default
// `startIn` (read, never written): "ondrel" opens a project and closes the
// home window; "tools" is acted on by the home window; anything else keeps home.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    explicit AppDelegate(AppCommands& app);

    // The launch services of other layers, run in this order at launch
    // completion; main() installs them (the keychain self-test ends the
    // process when its variable is set).
    struct LaunchServices {
        std::function<void()> keychainSelfTest;
        std::function<void()> helperSelfTest;
        std::function<void()> crashReporting;
    };
    static void setLaunchServices(LaunchServices services);

    // True exactly when `startIn` holds the string "ondrel".
    static bool shouldOpenUntitledFile();
    // The launch steps in order: keychain self-test, admin-helper self-test,
    // crash reporting, then 13 settling passes 250 ms apart.
    void applicationDidFinishLaunching();
    // One pass: cancels visible open panels; with "ondrel", opens a project when
    // none is open or opening and closes the home window. Then `attempts` more, 250 ms apart.
    void settle(int attempts);

private:
    AppCommands& m_app;
};
