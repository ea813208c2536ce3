#pragma once

#include "look/FocusRing.h"

#include <QPushButton>

// The "+ Add" button under a list: its title as given, 11.5-point accent text
// inside a dashed rounded outline. Identifier "add." + title.
class DashedAddButton : public QPushButton {
    Q_OBJECT
public:
    explicit DashedAddButton(const QString& title, QWidget* parent = nullptr);

    // A new title, and with it the identifier.
    void setTitle(const QString& title);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    // The ring shows only for keyboard focus.
    FocusRing::Tracker* m_focus = new FocusRing::Tracker(this);
};
