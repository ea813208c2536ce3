/*
 * Turns drag events into one targeted flag and leaves the verdict on dropped URLs to the
 * subclass's take(). A real drop and a direct call both go through drop().
 */
#include "look/DropTarget.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>

bool DropTarget::drop(const QList<QUrl>& urls) {
    // Qt sends no leave event after a drop, so the flag is cleared here, whatever take() answers.
    setTargeted(false);
    return take(urls);
}

void DropTarget::paintOutline(QPainter& p, const QColor& line, qreal lineWidth, qreal dash,
                              qreal radius) const {
    QPen pen(line, lineWidth);
    // Qt measures dashes in line widths.
    pen.setDashPattern({dash / lineWidth, dash / lineWidth});
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const qreal inset = lineWidth / 2;
    p.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), radius, radius);
}

void DropTarget::setTargeted(bool targeted) {
    if (m_targeted == targeted)
        return;
    m_targeted = targeted;
    update();
}

void DropTarget::dragEnterEvent(QDragEnterEvent* event) {
    if (!event->mimeData()->hasUrls())
        return;
    setTargeted(true);
    event->acceptProposedAction();
}

void DropTarget::dragLeaveEvent(QDragLeaveEvent*) {
    setTargeted(false);
}

void DropTarget::dropEvent(QDropEvent* event) {
    if (drop(event->mimeData()->urls()))
        event->acceptProposedAction();
    else
        event->ignore();
}
