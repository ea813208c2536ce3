#include "look/ElidedLabel.h"

#include <QEvent>

namespace {

// More characters than any one line shows: of a longer text (a paste of megabytes) only
// this many are measured and elided, from the end or ends the mode keeps.
constexpr qsizetype lineCharacters = 4096;

qint64 measured = 0;

QStringView headOf(const QString& text, qsizetype n) {
    return QStringView(text).left(n > 0 && text.at(n - 1).isHighSurrogate() ? n - 1 : n);
}

QStringView tailOf(const QString& text, qsizetype n) {
    const qsizetype from = text.size() - n;
    return QStringView(text).mid(text.at(from).isLowSurrogate() ? from + 1 : from);
}

// What of a text one line can show at most, with an ellipsis where the rest was left out.
QString lineOf(const QString& text, Qt::TextElideMode mode) {
    if (text.size() <= lineCharacters)
        return text;
    const QChar ellipsis(0x2026);
    switch (mode) {
    case Qt::ElideLeft:
        return ellipsis + tailOf(text, lineCharacters).toString();
    case Qt::ElideMiddle:
        return headOf(text, lineCharacters / 2).toString() + ellipsis +
               tailOf(text, lineCharacters / 2).toString();
    case Qt::ElideRight:
    case Qt::ElideNone:
        break;
    }
    return headOf(text, lineCharacters).toString() + ellipsis;
}

} // namespace

ElidedLabel::ElidedLabel(const QString& text, const QFont& font, ColorFor color, Qt::TextElideMode mode,
                         QWidget* parent)
    // Until it is first cut to its width, the label shows what one line can.
    : ToneLabel(lineOf(text, mode), font, std::move(color), parent), m_fullText(text), m_mode(mode) {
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

qint64 ElidedLabel::measuredCharacters() {
    return measured;
}

int ElidedLabel::fullTextWidth() const {
    if (m_fullWidth < 0) {
        const QString line = lineOf(m_fullText, m_mode);
        measured += line.size();
        m_fullWidth = fontMetrics().horizontalAdvance(line);
    }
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
    if (!fits)
        measured += qMin(m_fullText.size(), lineCharacters + 1);
    const QString shown =
        fits ? m_fullText : fontMetrics().elidedText(lineOf(m_fullText, m_mode), m_mode, width);
    if (shown != text())
        setText(shown);
}
