#include "StatusPill.h"

#include "look/StatusBadge.h"
#include "look/Tokens.h"

StatusPill::StatusPill(const ToolBadge& badge, QWidget* parent)
    : Pill(badge.text, Tokens::system(11), QSize(14, 6), parent), m_badge(badge) {
    markAsState();
    showBadge(badge);
}

void StatusPill::setBadge(const ToolBadge& badge) {
    if (badge == m_badge)
        return;
    m_badge = badge;
    showBadge(badge);
    updateGeometry();
}

void StatusPill::showBadge(const ToolBadge& badge) {
    setText(badge.text);
    setAccessibleName(badge.text);
    const QColor color = tint(badge.tone);
    setColors({}, [color](bool) { return color; });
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

void StatusPill::paintSurface(QPainter& painter, const QRectF& rect) {
    StatusBadge::paint(painter, rect, tint(m_badge.tone));
}
