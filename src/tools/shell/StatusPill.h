#pragma once

#include "ToolBadge.h"

#include "look/Pill.h"

#include <QColor>

// A tool's badge as a small tinted pill: the text as it is, on one line, never
// cut; the pill grows with it. It shows a state and takes no clicks.
class StatusPill : public Pill {
    Q_OBJECT
public:
    explicit StatusPill(const ToolBadge& badge, QWidget* parent = nullptr);

    const ToolBadge& badge() const { return m_badge; }
    void setBadge(const ToolBadge& badge);
    // success, warning, error or info, by tone.
    static QColor tint(ToolBadge::Tone tone);

protected:
    // The shared tinted badge surface, with its border.
    void paintSurface(QPainter& painter, const QRectF& rect) override;

private:
    void showBadge(const ToolBadge& badge);

    ToolBadge m_badge;
};
