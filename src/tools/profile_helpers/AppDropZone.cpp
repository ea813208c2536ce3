#include "AppDropZone.h"

#include "widgets/Symbols.h"
#include "widgets/Tokens.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>

AppDropZone::AppDropZone(const QString& text, QWidget* parent) : AppDropZone(text, Look(), parent) {}

AppDropZone::AppDropZone(const QString& text, const Look& look, QWidget* parent)
    : QWidget(parent), m_text(text), m_look(look) {
    setAcceptDrops(true);
    setFixedHeight(m_look.height);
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
        line.setAlphaF(m_look.idleOpacity);
    QPen pen(line, m_look.lineWidth);
    // Qt measures dashes in line widths.
    pen.setDashPattern({m_look.dash / m_look.lineWidth, m_look.dash / m_look.lineWidth});
    p.setPen(pen);
    const qreal inset = m_look.lineWidth / 2;
    p.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), m_look.radius, m_look.radius);
    p.setPen(Tokens::secondaryText(dark));
    p.setFont(Tokens::system(13));
    const int size = 16;
    const int gap = 6;
    const int textWidth = p.fontMetrics().horizontalAdvance(m_text);
    const int left = (width() - size - gap - textWidth) / 2;
    p.drawPixmap(QPoint(left, (height() - size) / 2),
                 Symbols::pixmap(m_look.symbol, size, Tokens::secondaryText(dark), devicePixelRatioF()));
    p.drawText(QRect(left + size + gap, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft,
               m_text);
}
