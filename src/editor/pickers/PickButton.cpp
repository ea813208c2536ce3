#include "PickButton.h"

#include "look/Symbols.h"
#include "look/Tokens.h"

#include <QEvent>
#include <QPainter>

namespace {
constexpr int chevron = 8;
constexpr int gap = 3;
} // namespace

PickButton::PickButton(QWidget* parent) : QAbstractButton(parent) {
    setText(QStringLiteral("Pick"));
    setFont(Tokens::help());
    setCursor(Qt::PointingHandCursor);
}

void PickButton::setOpen(bool open) {
    m_open = open;
    update();
}

QSize PickButton::sizeHint() const {
    const QFontMetrics fm(font());
    return {fm.horizontalAdvance(text()) + gap + chevron + 2, fm.height() + 2};
}

void PickButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor tint = Tokens::accent(Tokens::isDark(palette()));
    p.setPen(isDown() ? Tokens::withOpacity(tint, 0.6) : tint);
    p.setFont(font());
    const QFontMetrics fm(font());
    const int textWidth = fm.horizontalAdvance(text());
    p.drawText(QRect(0, 0, textWidth, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    const QPixmap glyph =
        Symbols::pixmap(QStringLiteral("chevron.right"), chevron, tint, devicePixelRatioF());
    p.translate(textWidth + gap + chevron / 2.0, height() / 2.0);
    if (m_open)
        p.rotate(90);
    p.drawPixmap(QPointF(-chevron / 2.0, -chevron / 2.0), glyph);
}

void PickButton::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        update();
}
