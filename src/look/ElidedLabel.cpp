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
    m_fullWidth = -1;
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
    return {fullTextWidth() + m.left() + m.right() + 1, lineHeight(false)};
}

QSize ElidedLabel::minimumSizeHint() const {
    return {0, lineHeight(true)};
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    ToneLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::changeEvent(QEvent* event) {
    ToneLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ContentsRectChange)
        m_line.height = -1;
    if (event->type() == QEvent::FontChange) {
        m_fullWidth = -1;
        elide();
    }
}

int ElidedLabel::fullTextWidth() const {
    if (m_fullWidth < 0)
        m_fullWidth = fontMetrics().horizontalAdvance(m_fullText);
    return m_fullWidth;
}

int ElidedLabel::lineHeight(bool minimum) const {
    // Wrapping text, and no text (which the label sizes as no text line), are left to the label.
    if (wordWrap() || text().isEmpty())
        return minimum ? ToneLabel::minimumSizeHint().height() : ToneLabel::sizeHint().height();
    // Text that does not wrap is as tall at any width, and that height is the label's hint
    // and its minimum alike.
    if (m_line.height < 0 || m_line.text != text() || m_line.margin != margin() ||
        m_line.indent != indent()) {
        ensurePolished();
        m_line = {text(), margin(), indent(), QLabel::heightForWidth(QWIDGETSIZE_MAX)};
    }
    return m_line.height;
}

void ElidedLabel::elide() {
    const int width = qMax(0, contentsRect().width());
    // A text narrower than the room by a whole pixel stays whole without being shaped again
    // (the measured advance is rounded, so an equal one may still be cut). A text with
    // length variants is left to the font metrics, which pick among them.
    const bool fits = fullTextWidth() < width && !m_fullText.contains(QChar(0x9c));
    const QString shown = fits ? m_fullText : fontMetrics().elidedText(m_fullText, m_mode, width);
    if (shown != text())
        setText(shown);
}
