#pragma once

class QLayout;

// Rows that a view lays out again from its state.
namespace RowsLayout {

// Takes every item out of `layout` and frees it, its widget and any inner layout.
// Widgets leave the tree at once but are freed later: the button whose click led
// here may still be on the stack.
void clear(QLayout* layout);

} // namespace RowsLayout
