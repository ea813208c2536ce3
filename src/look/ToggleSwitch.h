#pragma once

#include "look/FocusRing.h"

#include <QAbstractButton>

// A labelled on/off switch: the label, then a pill with a round knob that
// sits right and fills with the accent colour when on.
class ToggleSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit ToggleSwitch(const QString& label, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    // The ring shows only for keyboard focus.
    FocusRing::Tracker* m_focus = new FocusRing::Tracker(this);
};
