#pragma once

#include <QString>

#include <functional>

class DebugRunStatus;
class QAction;
class QMenu;
class QToolButton;

// The look both test-run menus share: a pull-down button on the toolbar's
// dark gradient whose title and symbol say whether the tool runs, and caption
// lines inside the menu.
namespace DebugMenuLook {
void setUp(QToolButton* button);
// "Debug: running" with "play.circle.fill", else "Debug run" with "play.circle".
void showRunning(QToolButton* button, bool running);
QAction* addCaption(QMenu* menu, const QString& text);
// "Reload automatically on change", bound to the runner's autoReload; switching
// it on asks for a reload at once, as an edit would.
QAction* addAutoReload(QMenu* menu, const QString& objectName, DebugRunStatus& status,
                       std::function<void()> reloadNow);
} // namespace DebugMenuLook
