#pragma once

class QLayout;
class QWidget;

// Emptying a layout that a view lays out again from its state.
namespace LayoutItems {

// Takes a widget off the page at once and frees it later, so one that is handling
// its own click while a list is rebuilt is not freed under itself.
void discard(QWidget* widget);
// Takes every item out of `layout`: widgets are discarded, inner layouts emptied
// the same way, and the items freed.
void clear(QLayout* layout);
// Takes every item out of `layout` and frees it, its widget and what inner layouts
// hold before returning; for rows none of whose own signals can lead here.
void destroy(QLayout* layout);

} // namespace LayoutItems
