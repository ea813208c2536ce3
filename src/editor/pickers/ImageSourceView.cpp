#include "ImageSourceView.h"

#include "editor/preview/IconPainter.h"
#include "editor/preview/IconSource.h"
#include "editor/preview/RemoteImageCache.h"
#include "look/Tokens.h"

#include <QEvent>
#include <QPainter>

ImageSourceView::ImageSourceView(int side, QWidget* parent) : QWidget(parent), m_side(side) {
    setFixedSize(side, side);
    connect(&RemoteImageCache::shared(), &RemoteImageCache::finished, this, [this](const QString& address) {
        if (address == m_text)
            update();
    });
    refresh();
}

void ImageSourceView::setSource(const std::optional<ConfigValue>& source) {
    m_source = source;
    refresh();
}

void ImageSourceView::setFallback(const std::optional<QString>& fallback) {
    m_fallback = fallback;
    refresh();
}

void ImageSourceView::refresh() {
    const QString text = IconSource::spec(m_source, m_fallback);
    if (text == m_text && !m_text.isNull())
        return;
    m_text = text.isNull() ? QStringLiteral("") : text;
    update();
}

void ImageSourceView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const bool dark = Tokens::isDark(palette());
    IconPainter::paint(p, QRectF(rect()), m_text, {Tokens::accent(dark), false, dark});
}

void ImageSourceView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        update();
}
