#pragma once

#include "look/LookButton.h"

#include <functional>

// Guards an action that changes the Mac or a server: the first click arms the
// button ("Confirm: " + title, prominent in the tint) for four seconds; only a
// click while armed runs the action.
class ConfirmButton : public LookButton {
    Q_OBJECT
public:
    static constexpr int armedMilliseconds = 4000;

    ConfirmButton(const QString& title, const QColor& tint, std::function<void()> action,
                  QWidget* parent = nullptr);

    bool isArmed() const { return m_armed; }
    QString title() const { return m_title; }

signals:
    void armedChanged(bool armed);

private:
    void onClicked();
    void setArmed(bool armed);

    QString m_title;
    QColor m_tint;
    std::function<void()> m_action;
    bool m_armed = false;
    // Each arming lasts its own full four seconds: a disarm scheduled by an
    // earlier arming finds a newer one and leaves it alone.
    quint64 m_arming = 0;
};
