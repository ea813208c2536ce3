/*
 * Draws the drop box and turns dropped URLs into local paths for the handler the page has set. The
 * handler's answer travels back as the result of take, while the targeted state kept by the base
 * class picks the colour at paint time.
 */
#include "tools/profile_helpers/pages/AppDropZone.h"

#include "look/Symbols.h"
#include "look/Tokens.h"

#include <QPainter>
#include <QPainterPath>
#include <QUrl>

AppDropZone::AppDropZone(const QString& text, QWidget* parent) : AppDropZone(text, Look(), parent) {}

AppDropZone::AppDropZone(const QString& text, const Look& look, QWidget* parent)
    : DropTarget(parent), m_text(text), m_look(look) {
    setAcceptDrops(true);
    setFixedHeight(m_look.height);
    setMinimumWidth(200);
    setAccessibleName(text);
}

bool AppDropZone::take(const QList<QUrl>& urls) {
    QStringList paths;
    for (const QUrl& url : urls)
        if (url.isLocalFile())
            paths << url.toLocalFile();
    // Without a handler the drop is refused. The handler can be given an empty list, when none of
    // the URLs is a local file.
    return m_handler && m_handler(paths);
}

void AppDropZone::paintEvent(QPaintEvent*) {
    const bool dark = Tokens::isDark(palette());
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor line = isTargeted() ? Tokens::accent(dark) : Tokens::secondaryText(dark);
    if (!isTargeted())
        line.setAlphaF(m_look.idleOpacity);
    paintOutline(p, line, m_look.lineWidth, m_look.dash, m_look.radius);
    p.setPen(Tokens::secondaryText(dark));
    p.setFont(Tokens::system(13));
    const int size = 16;
    const int gap = 6;
    const int textWidth = p.fontMetrics().horizontalAdvance(m_text);
    // Centres symbol, gap and text as one group: at width 400 with text 178 wide, left is (400 -
    // 16 - 6 - 178) / 2 = 100 and the text starts at 122.
    const int left = (width() - size - gap - textWidth) / 2;
    p.drawPixmap(QPoint(left, (height() - size) / 2),
                 Symbols::pixmap(m_look.symbol, size, Tokens::secondaryText(dark), devicePixelRatioF()));
    p.drawText(QRect(left + size + gap, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft,
               m_text);
}
