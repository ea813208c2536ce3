#include "IconTabButton.h"

#include "look/Tokens.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

IconTabButton::IconTabButton(const QString& title, QWidget* parent) : QAbstractButton(parent) {
    setText(title);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The card decides which tab is active; a click only asks.
    connect(this, &QAbstractButton::clicked, this, [this] { setChecked(!isChecked()); });
}

QSize IconTabButton::sizeHint() const {
    const QFontMetrics fm(Tokens::system(12, QFont::DemiBold));
    return {fm.horizontalAdvance(text()) + 16, fm.height() + 10};
}

void IconTabButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool dark = Tokens::isDark(palette());
    const bool on = isChecked();
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 7, 7);
    p.fillPath(shape, on ? Tokens::accent(dark) : Tokens::chipWell(dark));
    p.setFont(Tokens::system(12, on ? QFont::DemiBold : QFont::Normal));
    p.setPen(on ? Tokens::onFill() : Tokens::ink(dark));
    p.drawText(rect(), Qt::AlignCenter, text());
}

void IconTabButton::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        update();
}
