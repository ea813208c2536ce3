#include "AppDropZone.h"

#include "widgets/Tokens.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>

AppDropZone::AppDropZone(const QString& text, QWidget* parent) : QWidget(parent), m_text(text) {
    setAcceptDrops(true);
    setFixedHeight(90);
    setMinimumWidth(200);
    setAccessibleName(text);
}

void AppDropZone::setTargeted(bool targeted) {
    if (m_targeted == targeted)
        return;
    m_targeted = targeted;
    update();
}

void AppDropZone::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) {
        setTargeted(true);
        event->acceptProposedAction();
    }
}

void AppDropZone::dragLeaveEvent(QDragLeaveEvent*) {
    setTargeted(false);
}

void AppDropZone::dropEvent(QDropEvent* event) {
    setTargeted(false);
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    if (m_handler && m_handler(paths))
        event->acceptProposedAction();
    else
        event->ignore();
}

void AppDropZone::paintEvent(QPaintEvent*) {
    const bool dark = Tokens::isDark(palette());
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor line = m_targeted ? Tokens::accent(dark) : Tokens::secondaryText(dark);
    if (!m_targeted)
        line.setAlphaF(0.5);
    QPen pen(line, 2);
    pen.setDashPattern({3, 3}); // one 6-point dash and gap at a 2-point line
    p.setPen(pen);
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
    p.setPen(Tokens::secondaryText(dark));
    p.setFont(Tokens::system(13));
    p.drawText(rect(), Qt::AlignCenter, QStringLiteral("\u2B07\uFE0E  ") + m_text);
}
