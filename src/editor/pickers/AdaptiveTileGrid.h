#pragma once

#include <QList>
#include <QWidget>

class IconTile;

// Tiles in as many columns of at least 104 points as the width holds, 10 points
// apart, rows 8 points apart, with 2 points of inset; each tile fills its column's
// width and keeps its own height. Hidden tiles take no place, so filtering shows and
// hides tiles instead of rebuilding them. Meant to sit in a scroll area: reveal()
// starts the image loads of the tiles inside the visible part.
class AdaptiveTileGrid : public QWidget {
    Q_OBJECT
public:
    explicit AdaptiveTileGrid(QWidget* parent = nullptr);

    static constexpr int minimumColumn = 104;
    static constexpr int columnSpacing = 10;
    static constexpr int rowSpacing = 8;
    static constexpr int inset = 2;

    // Takes the tile as a child, after the others.
    void addTile(IconTile* tile);
    // Removes and deletes every tile.
    void clear();
    const QList<IconTile*>& tiles() const { return m_tiles; }

    // Columns that fit a width.
    static int columnsFor(int width);
    // Places the tiles again, after some were shown or hidden.
    void relayout();
    // Starts loading the tiles that intersect `visible` (in this widget's coordinates).
    void reveal(const QRect& visible);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void arrange();

    QList<IconTile*> m_tiles;
};
