/*
 * Fills a widget fixed at one pixel high with the quaternary text colour, chosen from the palette
 * at each paint.
 */
#include "look/Divider.h"

#include "look/Tokens.h"

#include <QPainter>

Divider::Divider(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("divider"));
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void Divider::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Tokens::quaternaryText(Tokens::isDark(palette())));
}
