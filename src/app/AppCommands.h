#pragma once

#include <QString>

class AppUpdater;
class DocumentController;
class PathSwitcher;
class QWidget;

// What the menus, the project windows and the launch steps ask of the
// application. The application object implements it and hands itself down,
// so nothing below it needs to find the application on its own.
class AppCommands {
public:
    virtual ~AppCommands() = default;

    // Opens the window with that identifier (WindowId), or brings the open one forward.
    virtual QWidget* openWindow(const QString& identifier) = 0;
    // Closes the window with that identifier, when open.
    virtual void dismissWindow(const QString& identifier) = 0;
    virtual DocumentController& documents() const = 0;
    // What the Help menu's "Check for Updates…" asks.
    virtual AppUpdater& updater() const = 0;
    // Closes every project (asking for modified ones), then the windows; false when cancelled.
    virtual bool quit() = 0;
    // The mascot, on every home, tools and project window when it is created.
    virtual void decorateWindow(QWidget* window) = 0;
    // A path switcher placed in any window: its home and path requests go to the
    // windows of the paths.
    virtual void connectPathSwitcher(PathSwitcher* switcher) = 0;
};
