#pragma once

#include "Tool.h"
#include "ToolBadge.h"

#include <QAbstractButton>

#include <optional>

class QHBoxLayout;
class StatusPill;
class SymbolView;

// One tile of the gallery's grid: the tool's icon and badge, its title with a
// star when pinned, and its blurb in three lines. The whole tile is one button
// ("tile." + the tool's identifier); hovering lifts its surface.
class ToolTile : public QAbstractButton {
    Q_OBJECT
public:
    ToolTile(Tool tool, std::optional<ToolBadge> badge, bool favorite, QWidget* parent = nullptr);

    Tool tool() const { return m_tool; }
    const std::optional<ToolBadge>& badge() const { return m_badge; }
    void setBadge(const std::optional<ToolBadge>& badge);
    bool isFavorite() const { return m_favorite; }
    void setFavorite(bool favorite);
    bool isHovering() const { return m_hovering; }

    // The help tag: the blurb, an empty line, then when to use the tool.
    static QString helpText(Tool tool);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setHovering(bool hovering);

    Tool m_tool;
    std::optional<ToolBadge> m_badge;
    bool m_favorite;
    bool m_hovering = false;
    QHBoxLayout* m_topRow;
    StatusPill* m_pill = nullptr;
    SymbolView* m_star;
};
