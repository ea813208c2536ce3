#include "TileScrollArea.h"

#include "AdaptiveTileGrid.h"

#include <QScrollBar>
#include <QTimer>

TileScrollArea::TileScrollArea(QWidget* parent) : QScrollArea(parent), m_grid(new AdaptiveTileGrid) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setWidgetResizable(true);
    setWidget(m_grid);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    viewport()->setAutoFillBackground(false);
    m_grid->setAutoFillBackground(false);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &TileScrollArea::revealVisible);
}

void TileScrollArea::relayout() {
    m_grid->relayout();
    // The scroll area takes the grid's new height on its next layout pass.
    QTimer::singleShot(0, this, &TileScrollArea::revealVisible);
    revealVisible();
}

void TileScrollArea::revealVisible() {
    const QRect visible(m_grid->mapFrom(viewport(), QPoint(0, 0)), viewport()->size());
    m_grid->reveal(visible);
}

void TileScrollArea::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    revealVisible();
}

void TileScrollArea::showEvent(QShowEvent* event) {
    QScrollArea::showEvent(event);
    QTimer::singleShot(0, this, &TileScrollArea::revealVisible);
}
