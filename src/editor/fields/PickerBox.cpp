#include "PickerBox.h"

#include <QWheelEvent>

PickerBox::PickerBox(QWidget* parent) : QComboBox(parent) {
    // Not WheelFocus: a wheel turned over the picker does not focus it.
    setFocusPolicy(Qt::StrongFocus);
}

void PickerBox::wheelEvent(QWheelEvent* event) {
    if (!hasFocus()) {
        event->ignore(); // on to the scroll area around the form
        return;
    }
    QComboBox::wheelEvent(event);
}
