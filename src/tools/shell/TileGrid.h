#pragma once

#include <QList>
#include <QWidget>

// The gallery's grid of tiles: as many columns of at least 240 points as fit,
// 12 points apart both ways, every tile of a row as wide as the others. Its
// height follows the width it is given.
class TileGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int minimumColumnWidth = 240;
    static constexpr int spacing = 12;

    explicit TileGrid(QWidget* parent = nullptr);

    // Takes the tile as a child, after the others.
    void addTile(QWidget* tile);
    const QList<QWidget*>& tiles() const { return m_tiles; }
    static int columnsFor(int width);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int tileHeight() const;
    void place();

    QList<QWidget*> m_tiles;
};
