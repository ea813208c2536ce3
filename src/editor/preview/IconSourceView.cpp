#include "IconSourceView.h"

#include "IconPainter.h"
#include "IconSource.h"
#include "RemoteImageCache.h"

#include "look/Tokens.h"

#include <QEvent>
#include <QPainter>

IconSourceView::IconSourceView(const std::optional<ConfigValue>& source, int size,
                               const std::optional<QColor>& accent, const std::optional<QString>& fallback,
                               bool symbolPalette, QWidget* parent)
    : QWidget(parent), m_source(source), m_size(size), m_accent(accent), m_fallback(fallback),
      m_symbolPalette(symbolPalette) {
    setObjectName(QStringLiteral("iconSource"));
    setFixedSize(size, size);
    setAttribute(Qt::WA_TranslucentBackground);
    connect(&RemoteImageCache::shared(), &RemoteImageCache::finished, this, [this](const QString& address) {
        if (address == spec())
            update();
    });
}

void IconSourceView::setSource(const std::optional<ConfigValue>& source) {
    if (source == m_source)
        return;
    m_source = source;
    update();
}

void IconSourceView::setFallback(const std::optional<QString>& fallback) {
    if (fallback == m_fallback)
        return;
    m_fallback = fallback;
    update();
}

void IconSourceView::setAccent(const std::optional<QColor>& accent) {
    if (accent == m_accent)
        return;
    m_accent = accent;
    update();
}

QColor IconSourceView::accent() const {
    return m_accent.value_or(Tokens::accent(Tokens::isDark(palette())));
}

QString IconSourceView::spec() const {
    return IconSource::spec(m_source, m_fallback);
}

void IconSourceView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    IconPainter::paint(p, QRectF(0, 0, m_size, m_size), spec(),
                       {accent(), m_symbolPalette, Tokens::isDark(palette())});
}

void IconSourceView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange)
        update();
    QWidget::changeEvent(event);
}
