#include "IndexBadge.h"

#include "look/Tokens.h"

#include <QPainter>

IndexBadge::IndexBadge(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("indexBadge"));
    setFont(Tokens::system(9, QFont::Bold));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void IndexBadge::set(int number, bool highlighted) {
    m_number = number;
    m_highlighted = highlighted;
    updateGeometry();
    update();
}

QSize IndexBadge::sizeHint() const {
    const QFontMetrics m(font());
    return {m.horizontalAdvance(QString::number(m_number)) + 8, m.height() + 2};
}

void IndexBadge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool dark = Tokens::isDark(palette());
    p.setPen(Qt::NoPen);
    p.setBrush(m_highlighted ? Tokens::success() : Tokens::chipWell(dark));
    p.drawRoundedRect(QRectF(rect()), 4, 4);
    p.setPen(m_highlighted ? Tokens::onFill() : Tokens::tertiaryText(dark));
    p.drawText(rect(), Qt::AlignCenter, QString::number(m_number));
}
