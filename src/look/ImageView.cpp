/*
 * Loads and renders the SVG anew at each paint, keeping no pixmap. The constructor readies the
 * resources first, since painting finds the image by its path.
 */
#include "look/ImageView.h"

#include "look/AppResources.h"

#include <QPainter>
#include <QSvgRenderer>

ImageView::ImageView(const QString& resource, int size, QWidget* parent)
    : QWidget(parent), m_resource(resource) {
    AppResources::init();
    setFixedSize(size, size);
}

void ImageView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    QSvgRenderer(m_resource).render(&p, QRectF(rect()));
}
