/*
 * Draws a push button entirely by itself: dashed outline, fill while pressed, focus ring, then the
 * title. Its size is measured from the title, so font and text decide how much room it takes.
 */
#include "look/DashedAddButton.h"

#include "look/FocusRing.h"
#include "look/Tokens.h"

#include <QPainter>

namespace {
QFont titleFont() {
    return Tokens::system(12); // 11.5 points, to whole pixels
}
} // namespace

DashedAddButton::DashedAddButton(const QString& title, QWidget* parent) : QPushButton(title, parent) {
    setObjectName(QStringLiteral("add.") + title);
    setFont(titleFont());
    setCursor(Qt::PointingHandCursor);
    // Fixed both ways, so a layout gives it exactly the size hint; this is why a new title must
    // call updateGeometry.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void DashedAddButton::setTitle(const QString& title) {
    setText(title);
    // The object name follows the title, so a lookup by the old name fails after a change.
    setObjectName(QStringLiteral("add.") + title);
    updateGeometry();
}

QSize DashedAddButton::sizeHint() const {
    const QFontMetrics m(font());
    // Leaves 9 pixels on each side of the text and 4 above and below.
    return {m.horizontalAdvance(text()) + 18, m.height() + 8};
}

void DashedAddButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool dark = Tokens::isDark(palette());
    QPen pen(Tokens::fieldBorder(dark), 1);
    // Dash lengths count in pen widths: at width 1, 3 on and 2 off.
    pen.setDashPattern({3, 2});
    p.setPen(pen);
    p.setBrush(isDown() ? Tokens::chipWell(dark) : QBrush(Qt::NoBrush));
    const QRectF outline = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.drawRoundedRect(outline, 6, 6);
    if (m_focus->shown())
        FocusRing::paint(p, outline, 6, FocusRing::color(dark));
    p.setPen(isEnabled() ? Tokens::accent(dark) : Tokens::tertiaryText(dark));
    p.drawText(rect(), Qt::AlignCenter, text());
}
