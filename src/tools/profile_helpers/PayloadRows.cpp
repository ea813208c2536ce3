/*
 * Empties a layout, nested layouts included, and leaves the layout itself ready for new rows.
 */
#include "PayloadRows.h"

#include <QLayout>
#include <QWidget>

namespace PayloadRows {

void clear(QLayout* rows) {
    while (QLayoutItem* item = rows->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        } else if (QLayout* inner = item->layout()) {
            clear(inner);
        }
        // takeAt gives up ownership; a nested layout is its own item and goes here.
        delete item;
    }
}

} // namespace PayloadRows
