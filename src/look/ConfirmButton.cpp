/*
 * Runs a two-click state machine: a click arms the button and starts a timer, and the next click,
 * or the timer, disarms it.
 */
#include "look/ConfirmButton.h"

#include "model/Scheduler.h"

ConfirmButton::ConfirmButton(const QString& title, const QColor& tint, std::function<void()> action,
                             QWidget* parent)
    : LookButton(title, Style::bordered, Size::regular, parent), m_title(title), m_tint(tint),
      m_action(std::move(action)) {
    connect(this, &QPushButton::clicked, this, &ConfirmButton::onClicked);
}

void ConfirmButton::onClicked() {
    if (!m_armed) {
        setArmed(true);
        // Armed at 0 s, confirmed at 1 s and armed again at 2 s, the first timer fires at 4 s with
        // number 1, finds 2 and does nothing; the second disarms at 6 s.
        const quint64 arming = ++m_arming;
        Scheduler::after(armedMilliseconds, this, [this, arming] {
            if (arming == m_arming)
                setArmed(false);
        });
        return;
    }
    // Disarmed before the action runs, so a click arriving during it arms again instead of running
    // it twice.
    setArmed(false);
    if (m_action)
        m_action();
}

void ConfirmButton::setArmed(bool armed) {
    if (armed == m_armed)
        return;
    m_armed = armed;
    setText(armed ? QStringLiteral("Confirm: ") + m_title : m_title);
    setStyle(armed ? Style::prominent : Style::bordered);
    setTint(armed ? std::optional<QColor>(m_tint) : std::nullopt);
    updateGeometry();
    emit armedChanged(armed);
}
