#include "tools/blueprint/BlueprintKit.h"

#include <QLayout>
#include <QWidget>

namespace BlueprintKit {

LookButton* glassButton(const QString& title, const QString& tip, bool accent, LookButton::Size size) {
    auto* button =
        new LookButton(title, accent ? LookButton::Style::prominent : LookButton::Style::bordered, size);
    button->setToolTip(tip);
    return button;
}

void discard(QWidget* widget) {
    widget->hide();
    widget->setParent(nullptr);
    widget->deleteLater();
}

void clear(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget())
            discard(widget);
        else if (QLayout* inner = item->layout())
            clear(inner);
        delete item;
    }
}

} // namespace BlueprintKit
