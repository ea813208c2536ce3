#include "TileGrid.h"

#include <QResizeEvent>

#include <algorithm>

TileGrid::TileGrid(QWidget* parent) : QWidget(parent) {
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void TileGrid::addTile(QWidget* tile) {
    tile->setParent(this);
    m_tiles.append(tile);
    updateGeometry();
    // A grid not yet on screen shows its tiles with itself and places them when it is first
    // given its size; showing and placing each now would lay every tile out at a guessed
    // width first, and again at the real one.
    if (!isVisible())
        return;
    tile->show();
    place();
}

int TileGrid::columnsFor(int width) {
    return std::max(1, (width + spacing) / (minimumColumnWidth + spacing));
}

int TileGrid::tileHeight() const {
    int height = 0;
    for (const QWidget* tile : m_tiles)
        height = std::max(height, tile->sizeHint().height());
    return height;
}

int TileGrid::heightForWidth(int width) const {
    if (m_tiles.isEmpty())
        return 0;
    const int columns = columnsFor(width);
    const int rows = int((m_tiles.size() + columns - 1) / columns);
    return rows * tileHeight() + (rows - 1) * spacing;
}

QSize TileGrid::sizeHint() const {
    const int width = 3 * minimumColumnWidth + 2 * spacing;
    return {width, heightForWidth(width)};
}

QSize TileGrid::minimumSizeHint() const {
    return {minimumColumnWidth, heightForWidth(minimumColumnWidth)};
}

void TileGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

void TileGrid::place() {
    const int columns = columnsFor(width());
    const int tileWidth = std::max(0, (width() - (columns - 1) * spacing) / columns);
    const int height = tileHeight();
    for (int i = 0; i < m_tiles.size(); ++i) {
        const int row = i / columns;
        const int column = i % columns;
        m_tiles[i]->setGeometry(column * (tileWidth + spacing), row * (height + spacing), tileWidth, height);
    }
}
