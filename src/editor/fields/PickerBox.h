#pragma once

#include <QComboBox>

// The pop-up picker of the editor's forms. The wheel changes it only once the
// user has clicked or tabbed into it; over an unfocused picker the wheel
// scrolls the form around it, so scrolling through an editor never changes a
// value (a step's kind, which drops the kind's own keys) by passing over it.
class PickerBox : public QComboBox {
    Q_OBJECT
public:
    explicit PickerBox(QWidget* parent = nullptr);

protected:
    void wheelEvent(QWheelEvent* event) override;
};
