#include "MockToggle.h"

#include "look/Tokens.h"

#include <QPainter>
#include <QPainterPath>

MockToggle::MockToggle(Look look, QWidget* parent) : QAbstractButton(parent), m_look(look) {
    setCheckable(true);
    setEnabled(false);
    setFocusPolicy(Qt::NoFocus);
}

void MockToggle::setScale(qreal scale) {
    m_scale = scale;
    update();
}

void MockToggle::setDark(bool dark) {
    m_dark = dark;
    update();
}

void MockToggle::setAccent(const QColor& accent) {
    m_accent = accent;
    update();
}

void MockToggle::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(m_scale, m_scale);
    // Disabled controls draw dimmed, as the platform's do.
    p.setOpacity(0.6);
    const QColor accent = m_accent.isValid() ? m_accent : Tokens::accent(m_dark);
    if (m_look == Look::checkbox) {
        const QRectF box(0.5, 1.5, 13, 13);
        p.setPen(QPen(Tokens::fieldBorder(m_dark).darker(m_dark ? 70 : 160), 1));
        p.setBrush(isChecked() ? accent : Tokens::cardBackground(m_dark));
        p.drawRoundedRect(box, 3, 3);
        if (isChecked()) {
            QPainterPath tick;
            tick.moveTo(box.left() + 3, box.center().y());
            tick.lineTo(box.left() + 5.6, box.bottom() - 3.2);
            tick.lineTo(box.right() - 2.8, box.top() + 3.2);
            p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPath(tick);
        }
        p.setOpacity(1);
        p.setPen(Tokens::withOpacity(Tokens::ink(m_dark), 0.5 / 0.85));
        p.setFont(Tokens::system(12));
        p.drawText(QRectF(20, 0, width() / m_scale - 20, height() / m_scale),
                   Qt::AlignVCenter | Qt::AlignLeft, text());
        return;
    }
    const QRectF track(0, 0, 26, 14);
    p.setPen(Qt::NoPen);
    p.setBrush(isChecked() ? accent : Tokens::withOpacity(Tokens::ink(m_dark), 0.15));
    p.drawRoundedRect(track, 7, 7);
    p.setBrush(Qt::white);
    const qreal knob = 12;
    p.drawEllipse(QRectF(isChecked() ? track.right() - knob - 1 : 1, 1, knob, knob));
}
