#include "QuickAddPill.h"

#include "look/Tokens.h"

#include <QPainter>

QuickAddPill::QuickAddPill(const QString& title, const std::optional<QString>& tooltip, QWidget* parent)
    : QPushButton(title, parent) {
    setObjectName(QStringLiteral("quickAdd.") + title);
    setToolTip(tooltip.value_or(title));
    setFont(Tokens::system(12));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize QuickAddPill::sizeHint() const {
    const QFontMetrics text(font());
    const QFontMetrics plus(Tokens::system(12, QFont::Bold));
    return {8 + text.horizontalAdvance(this->text()) + 4 + plus.horizontalAdvance(QStringLiteral("+")) + 8,
            text.height() + 8};
}

void QuickAddPill::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool dark = Tokens::isDark(palette());
    p.setPen(QPen(Tokens::fieldBorder(dark), 1));
    p.setBrush(isDown() ? Tokens::chipWell(dark) : Tokens::cardBackground(dark));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 7, 7);
    const QFontMetrics m(font());
    QRect r = rect().adjusted(8, 0, -8, 0);
    p.setPen(Tokens::ink(dark));
    p.setFont(font());
    p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, text());
    p.setPen(Tokens::accent(dark));
    p.setFont(Tokens::system(12, QFont::Bold));
    p.drawText(r, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("+"));
}
