/*
 * Paints a ring of eight fading ticks and moves it on by one every 100 ms, so a full turn takes
 * 0.8 seconds. The timer is started by showEvent and stopped by hideEvent, so a hidden spinner
 * causes no wake-ups. Each timeout advances m_step, from which paintEvent derives the age of every
 * tick.
 */
#include "look/ProgressSpinner.h"

#include "look/Tokens.h"

#include <QPainter>
#include <QTimerEvent>

namespace {
constexpr int ticks = 8;
constexpr int frameMs = 100;
} // namespace

ProgressSpinner::ProgressSpinner(Size size, QWidget* parent)
    : QWidget(parent), m_side(size == Size::mini ? 12 : 16) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize ProgressSpinner::sizeHint() const {
    return {m_side, m_side};
}

void ProgressSpinner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor base = Tokens::secondaryText(Tokens::isDark(palette()));
    const qreal side = std::min(width(), height());
    // With the origin in the centre, each tick is the same upright line turned by a multiple of 45
    // degrees.
    p.translate(width() / 2.0, height() / 2.0);
    const qreal outer = side / 2.0;
    const qreal inner = outer * 0.45;
    QPen pen;
    pen.setWidthF(std::max(1.5, side / 9.0));
    pen.setCapStyle(Qt::RoundCap);
    for (int i = 0; i < ticks; ++i) {
        // The newest tick is the darkest; older ones fade.
        const int age = (m_step - i + ticks) % ticks;
        QColor c = base;
        // At m_step 2, tick 2 has age 0 and full strength, while tick 3 has age (2 - 3 + 8) % 8 =
        // 7 and keeps 1 - 7/8 × 0.85, about 0.26. Adding ticks before the remainder keeps the age
        // from going negative.
        c.setAlphaF(base.alphaF() * float(1.0 - age / double(ticks) * 0.85));
        pen.setColor(c);
        p.setPen(pen);
        p.save();
        p.rotate(360.0 / ticks * i);
        // The round cap reaches half a pen width past the line's end, so the line stops that much
        // short of the outer radius.
        p.drawLine(QPointF(0, -inner), QPointF(0, -outer + pen.widthF() / 2));
        p.restore();
    }
}

void ProgressSpinner::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_timer.timerId())
        return QWidget::timerEvent(event);
    m_step = (m_step + 1) % ticks;
    update();
}

void ProgressSpinner::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_timer.start(frameMs, this);
}

void ProgressSpinner::hideEvent(QHideEvent* event) {
    m_timer.stop();
    QWidget::hideEvent(event);
}
