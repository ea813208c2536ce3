#include "SmallGlyphButton.h"

#include "look/CardShape.h"
#include "look/Symbols.h"
#include "look/Tokens.h"

#include <QPainter>

SmallGlyphButton::SmallGlyphButton(const QString& systemName, const std::optional<QString>& help,
                                   QWidget* parent)
    : QPushButton(parent), m_name(systemName) {
    setObjectName(QStringLiteral("glyph.") + systemName);
    setToolTip(help.value_or(QString()));
    setFixedSize(20, 20);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

void SmallGlyphButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const bool dark = Tokens::isDark(palette());
    p.setOpacity(isEnabled() ? 1.0 : 0.4);
    paintCardShape(p, rect(), 5, Tokens::cardBackground(dark), Tokens::cardBorder(dark));
    const QColor ink = m_name == QLatin1String("xmark") && m_hover && isEnabled()
                           ? Tokens::error()
                           : Tokens::secondaryText(dark);
    const QPixmap glyph = Symbols::pixmap(m_name, 9, ink, devicePixelRatioF());
    p.drawPixmap(QRectF((width() - 9) / 2.0, (height() - 9) / 2.0, 9, 9), glyph, glyph.rect());
}

void SmallGlyphButton::enterEvent(QEnterEvent* event) {
    m_hover = true;
    update();
    QPushButton::enterEvent(event);
}

void SmallGlyphButton::leaveEvent(QEvent* event) {
    m_hover = false;
    update();
    QPushButton::leaveEvent(event);
}
