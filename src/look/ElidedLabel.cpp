#include "look/ElidedLabel.h"

#include <QEvent>

ElidedLabel::ElidedLabel(const QString& text, const QFont& font, ColorFor color, Qt::TextElideMode mode,
                         QWidget* parent)
    : ToneLabel(text, font, std::move(color), parent), m_fullText(text), m_mode(mode) {
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setWordWrap(false);
}

void ElidedLabel::setFullText(const QString& text) {
    if (text == m_fullText)
        return;
    m_fullText = text;
    if (m_fullTextAsToolTip)
        setToolTip(text);
    updateGeometry();
    elide();
}

void ElidedLabel::showFullTextAsToolTip() {
    m_fullTextAsToolTip = true;
    setToolTip(m_fullText);
}

QSize ElidedLabel::sizeHint() const {
    const QMargins m = contentsMargins();
    return {fontMetrics().horizontalAdvance(m_fullText) + m.left() + m.right() + 1,
            ToneLabel::sizeHint().height()};
}

QSize ElidedLabel::minimumSizeHint() const {
    return {0, ToneLabel::minimumSizeHint().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    ToneLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::changeEvent(QEvent* event) {
    ToneLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        elide();
}

void ElidedLabel::elide() {
    const QString shown = fontMetrics().elidedText(m_fullText, m_mode, qMax(0, contentsRect().width()));
    if (shown != text())
        setText(shown);
}
