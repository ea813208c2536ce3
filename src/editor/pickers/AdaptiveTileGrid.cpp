#include "AdaptiveTileGrid.h"

#include "IconTile.h"

#include <QEvent>

#include <algorithm>

AdaptiveTileGrid::AdaptiveTileGrid(QWidget* parent) : QWidget(parent) {
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void AdaptiveTileGrid::relayout() {
    updateGeometry();
    arrange();
}

void AdaptiveTileGrid::addTile(IconTile* tile) {
    tile->setParent(this);
    m_tiles.append(tile);
    tile->show();
    updateGeometry();
    arrange();
}

void AdaptiveTileGrid::clear() {
    qDeleteAll(m_tiles);
    m_tiles.clear();
    updateGeometry();
}

int AdaptiveTileGrid::columnsFor(int width) {
    const int usable = width - 2 * inset;
    return std::max(1, (usable + columnSpacing) / (minimumColumn + columnSpacing));
}

int AdaptiveTileGrid::heightForWidth(int width) const {
    const int columns = columnsFor(width);
    int height = 0;
    int rowHeight = 0;
    int column = 0;
    int rows = 0;
    for (IconTile* tile : m_tiles) {
        if (tile->isHidden())
            continue;
        rowHeight = std::max(rowHeight, tile->sizeHint().height());
        if (++column == columns) {
            height += rowHeight;
            ++rows;
            rowHeight = 0;
            column = 0;
        }
    }
    if (column > 0) {
        height += rowHeight;
        ++rows;
    }
    return 2 * inset + height + std::max(0, rows - 1) * rowSpacing;
}

QSize AdaptiveTileGrid::sizeHint() const {
    const int width = 4 * minimumColumn + 3 * columnSpacing + 2 * inset;
    return {width, heightForWidth(width)};
}

QSize AdaptiveTileGrid::minimumSizeHint() const {
    return {minimumColumn + 2 * inset, 0};
}

void AdaptiveTileGrid::arrange() {
    const int columns = columnsFor(width());
    const int columnWidth =
        std::max(minimumColumn, (width() - 2 * inset - (columns - 1) * columnSpacing) / columns);
    int x = 0;
    int y = inset;
    int rowHeight = 0;
    int column = 0;
    for (IconTile* tile : m_tiles) {
        if (tile->isHidden())
            continue;
        const int h = tile->sizeHint().height();
        tile->setGeometry(inset + x, y, columnWidth, h);
        rowHeight = std::max(rowHeight, h);
        x += columnWidth + columnSpacing;
        if (++column == columns) {
            y += rowHeight + rowSpacing;
            x = 0;
            rowHeight = 0;
            column = 0;
        }
    }
}

void AdaptiveTileGrid::reveal(const QRect& visible) {
    for (IconTile* tile : m_tiles) {
        if (!tile->isHidden() && tile->geometry().intersects(visible))
            tile->reveal();
    }
}

void AdaptiveTileGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange();
}

bool AdaptiveTileGrid::event(QEvent* event) {
    // A tile shown or hidden by a filter changes the arrangement.
    if (event->type() == QEvent::LayoutRequest) {
        arrange();
        updateGeometry();
    }
    return QWidget::event(event);
}
