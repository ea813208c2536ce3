#pragma once

#include "app/AppPath.h"

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <optional>

class AppCommands;
class DocumentController;

// Finding the windows of the two paths and handing a window's place over to
// the window of the other path.
namespace PathWindows {

// The tools window (hidden or not): the first window whose identifier starts with "tools".
QWidget* tools();
// The project window to resume: the front-most visible project window, else
// the first project window of the first document, else none.
QWidget* ondrel(const DocumentController& documents);
QWidget* windowFor(const DocumentController& documents, AppPath path);

// Where a window goes when it takes over `old` (client geometry, top-left
// origin): same top-left corner, never smaller than its minimum size, pushed
// inside the screen's available area; a window larger than that area is
// pinned to its left and bottom edges. `available` is none without a screen.
QRect placed(const QRect& old, const QSize& minimum, const std::optional<QRect>& available);
QRect placed(const QRect& old, QWidget* window);

// The path switcher's action: bring up the target path's window in the place
// of the key window, and order the old one out.
void switchTo(AppCommands& app, AppPath current, AppPath target);

// Looks for the target window every 100 ms, at most `attempts` times, and
// completes the switch when it appears.
void handOff(DocumentController& documents, QPointer<QWidget> old, std::optional<QRect> frame, AppPath target,
             int attempts);

// Step 4 of a switch: place, bring forward, order the old window out.
void takeOver(QWidget* target, QWidget* old, const std::optional<QRect>& frame);

} // namespace PathWindows
