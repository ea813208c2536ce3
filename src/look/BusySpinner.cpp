/*
 * Draws a faint ring with a brighter arc over it, and turns the arc by animation. Each frame
 * stores the new turn and asks for a repaint, and the paint event hands that turn to the static
 * painter, which other widgets can use with their own animation.
 */
#include "look/BusySpinner.h"

#include "look/Tokens.h"

#include <QEvent>
#include <QPainter>
#include <QVariantAnimation>

BusySpinner::BusySpinner(int size, QWidget* parent, ColorFor color)
    : QWidget(parent), m_size(size), m_color(std::move(color)) {
    setFixedSize(size, size);
    turning(this, [this](qreal turn) {
        m_turn = turn;
        update();
    });
}

void BusySpinner::paint(QPainter& p, const QRectF& rect, const QColor& color, qreal turn) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // An eighth of the width, but at least 1.5: 16 gives 2, while 8 would give 1 and is raised to
    // 1.5. The inset by half of it keeps the stroke inside `rect`.
    const qreal width = qMax(1.5, rect.width() / 8.0);
    const QRectF arc = rect.adjusted(width / 2, width / 2, -width / 2, -width / 2);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Tokens::withOpacity(color, 0.25), width));
    p.drawEllipse(arc);
    QPen pen(color, width);
    pen.setCapStyle(Qt::RoundCap);
    // The arc's start runs clockwise from the top: turn 0 starts at 90 degrees, turn 0.25 at 0,
    // three o'clock. The negative span sweeps 100 degrees on clockwise.
    p.setPen(pen);
    // Qt counts sixteenths of a degree, counter-clockwise from three o'clock.
    p.drawArc(arc, int((90 - turn * 360) * 16), -100 * 16);
    p.restore();
}

QVariantAnimation* BusySpinner::turning(QObject* target, std::function<void(qreal turn)> onFrame) {
    auto* animation = new QVariantAnimation(target);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(1000);
    animation->setLoopCount(-1);
    // `target` is both the animation's parent and the connection's context, so `onFrame` is not
    // called once it is destroyed.
    QObject::connect(animation, &QVariantAnimation::valueChanged, target,
                     [onFrame = std::move(onFrame)](const QVariant& value) { onFrame(value.toReal()); });
    animation->start();
    return animation;
}

void BusySpinner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const bool dark = Tokens::isDark(palette());
    paint(p, QRectF(rect()), m_color ? m_color(dark) : Tokens::secondaryText(dark), m_turn);
}

void BusySpinner::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange)
        update();
    QWidget::changeEvent(event);
}
