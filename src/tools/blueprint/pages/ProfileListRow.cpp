/*
 * Draws one clickable name that ends in an ellipsis when the row is narrower than the text; its
 * selected state is set once, in the constructor.
 */
#include "tools/blueprint/pages/ProfileListRow.h"

#include "look/SelectionFill.h"
#include "look/Tokens.h"

#include <QFontMetrics>
#include <QPainter>

ProfileListRow::ProfileListRow(const QString& name, bool selected, QWidget* parent)
    : QAbstractButton(parent), m_selected(selected) {
    setText(name);
    setFont(Tokens::field());
    setObjectName(QStringLiteral("blueprint.profileRow"));
    setToolTip(QStringLiteral("Click a profile to see what will convert."));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

QSize ProfileListRow::sizeHint() const {
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(text()) + 16, metrics.height() + 8};
}

QSize ProfileListRow::minimumSizeHint() const {
    // Lets a layout narrow the row below the name's full width, down to 40; paintEvent() then
    // elides the name.
    return {40, sizeHint().height()};
}

void ProfileListRow::paintEvent(QPaintEvent*) {
    const bool dark = Tokens::isDark(palette());
    if (m_selected)
        paintSelectionFill(*this, 6);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Tokens::ink(dark));
    // The same margins sizeHint() adds, 16 across and 8 down, so at its preferred size the name
    // fits unshortened.
    const QRect text = rect().adjusted(8, 4, -8, -4);
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(font()).elidedText(this->text(), Qt::ElideRight, text.width()));
}
