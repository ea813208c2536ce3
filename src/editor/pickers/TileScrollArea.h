#pragma once

#include <QScrollArea>

class AdaptiveTileGrid;

// A vertical scroll area around a tile grid, with its indicator shown, taking all
// the height it is given; the images of the tiles load as they scroll into view.
class TileScrollArea : public QScrollArea {
    Q_OBJECT
public:
    explicit TileScrollArea(QWidget* parent = nullptr);

    AdaptiveTileGrid* grid() const { return m_grid; }
    // Places the tiles again after filtering and loads those now in view.
    void relayout();
    // Loads the tiles now in view.
    void revealVisible();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    AdaptiveTileGrid* m_grid;
};
