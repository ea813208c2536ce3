/*
 * Sizes and paints a one-line tinted label. The hex constructor resolves its colour through
 * tintFor and hands over to the QColor one, which sets the font that sizeHint measures and
 * paintEvent draws with.
 */
#include "look/KindBadge.h"

#include "look/StatusBadge.h"
#include "look/Tokens.h"

#include "model/NamedColors.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {
QFont badgeFont() {
    return Tokens::system(10, QFont::DemiBold);
}
} // namespace

KindBadge::KindBadge(const QString& text, const QString& colorHex, QWidget* parent)
    : KindBadge(text, tintFor(colorHex), parent) {}

KindBadge::KindBadge(const QString& text, const QColor& tint, QWidget* parent)
    : QWidget(parent), m_text(text), m_tint(tint) {
    setFont(badgeFont());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QColor KindBadge::tintFor(const QString& colorHex) {
    return colorFromHex(colorHex).value_or(Tokens::systemGray());
}

QSize KindBadge::sizeHint() const {
    const QFontMetricsF fm(font());
    // The 14 and 6 are twice the 7 and 3 by which paintEvent insets the text, so change them
    // together. Text 40.2 wide and 12 high gives 55 × 18.
    return QSize(qCeil(fm.horizontalAdvance(m_text)) + 14, qCeil(fm.height()) + 6);
}

void KindBadge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    StatusBadge::paint(p, QRectF(rect()), m_tint);
    p.setPen(m_tint);
    p.setFont(font());
    p.drawText(QRectF(rect()).adjusted(7, 3, -7, -3), Qt::AlignCenter | Qt::TextSingleLine, m_text);
}
