#include "StatusPill.h"

#include "widgets/StatusBadge.h"
#include "widgets/Tokens.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr int horizontalPadding = 7;
constexpr int verticalPadding = 3;
} // namespace

StatusPill::StatusPill(const ToolBadge& badge, QWidget* parent) : QWidget(parent), m_badge(badge) {
    setFont(Tokens::system(11));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(badge.text);
}

void StatusPill::setBadge(const ToolBadge& badge) {
    if (badge == m_badge)
        return;
    m_badge = badge;
    setAccessibleName(badge.text);
    updateGeometry();
    update();
}

QColor StatusPill::tint(ToolBadge::Tone tone) {
    switch (tone) {
    case ToolBadge::Tone::ok:
        return Tokens::success();
    case ToolBadge::Tone::warn:
        return Tokens::warning();
    case ToolBadge::Tone::bad:
        return Tokens::error();
    case ToolBadge::Tone::info:
        break;
    }
    return Tokens::info();
}

QSize StatusPill::sizeHint() const {
    const QFontMetrics fm(font());
    return {fm.horizontalAdvance(m_badge.text) + 2 * horizontalPadding, fm.height() + 2 * verticalPadding};
}

void StatusPill::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor color = tint(m_badge.tone);
    StatusBadge::paint(p, QRectF(rect()), color);
    p.setPen(color);
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, m_badge.text);
}
