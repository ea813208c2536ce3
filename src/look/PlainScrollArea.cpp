/*
 * Sets up a scroll area whose content follows the viewport's width and lets the surface behind
 * show through.
 */
#include "look/PlainScrollArea.h"

#include <QScrollArea>

QScrollArea* plainScrollArea(QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    return scroll;
}
