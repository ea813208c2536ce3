#include "look/FocusRing.h"

#include "look/Tokens.h"

#include <QFocusEvent>
#include <QPainter>
#include <QWidget>

namespace {

// Focus the keyboard gave is shown; focus a click or the window gave is not.
bool shows(Qt::FocusReason reason) {
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
}

} // namespace

namespace FocusRing {

Tracker::Tracker(QWidget* control) : QObject(control), m_control(control) {
    control->installEventFilter(this);
}

bool Tracker::shown() const {
    return m_fromKeyboard && m_control->hasFocus();
}

bool Tracker::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_control) {
        if (event->type() == QEvent::FocusIn)
            m_fromKeyboard = shows(static_cast<QFocusEvent*>(event)->reason());
        else if (event->type() == QEvent::FocusOut)
            m_fromKeyboard = false;
    }
    return false;
}

QColor color(bool dark, bool onAccentFill) {
    // An accent ring would vanish into an accent fill: white there.
    return onAccentFill ? Tokens::onFill(0.75) : Tokens::withOpacity(Tokens::accent(dark), 0.5);
}

void paint(QPainter& painter, const QRectF& outline, qreal radius, const QColor& color) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(color, 2));
    painter.drawRoundedRect(outline.adjusted(1, 1, -1, -1), qMax<qreal>(0, radius - 1),
                            qMax<qreal>(0, radius - 1));
    painter.restore();
}

} // namespace FocusRing
