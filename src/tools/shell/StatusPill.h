#pragma once

#include "ToolBadge.h"

#include <QColor>
#include <QWidget>

// A tool's badge as a small tinted pill: the text as it is, on one line, never
// cut; the pill grows with it.
class StatusPill : public QWidget {
    Q_OBJECT
public:
    explicit StatusPill(const ToolBadge& badge, QWidget* parent = nullptr);

    const ToolBadge& badge() const { return m_badge; }
    void setBadge(const ToolBadge& badge);
    // success, warning, error or info, by tone.
    static QColor tint(ToolBadge::Tone tone);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    ToolBadge m_badge;
};
