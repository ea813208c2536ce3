/*
 * Empties layouts recursively, either leaving the widgets to be freed by the event loop or
 * deleting them on the spot.
 */
#include "look/LayoutItems.h"

#include <QLayout>
#include <QWidget>

namespace LayoutItems {

void discard(QWidget* widget) {
    widget->hide();
    widget->setParent(nullptr);
    widget->deleteLater();
}

void clear(QLayout* layout) {
    // takeAt hands over ownership of the item and returns null once the layout is empty.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget())
            discard(widget);
        else if (QLayout* inner = item->layout())
            clear(inner);
        // For a nested layout the item is the layout itself, so it goes after its contents.
        delete item;
    }
}

void destroy(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QLayout* inner = item->layout())
            destroy(inner);
        // widget() is null for spacers and inner layouts, and deleting null does nothing.
        delete item->widget();
        delete item;
    }
}

} // namespace LayoutItems
