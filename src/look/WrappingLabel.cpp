#include "look/WrappingLabel.h"

#include <QPainter>

#include <climits>

WrappingLabel::WrappingLabel(const QString& text, const QFont& font, ColorFor color, QWidget* parent)
    : ToneLabel(text, font, std::move(color), parent) {
    setWordWrap(true);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int WrappingLabel::chromeWidth() const {
    const QMargins m = contentsMargins();
    return m.left() + m.right() + 2 * margin();
}

int WrappingLabel::extraHeight() const {
    const QMargins m = contentsMargins();
    return m.top() + m.bottom() + 2 * margin();
}

QString WrappingLabel::breakingLongWords(const QString& text, const QFontMetrics& metrics, int width) {
    QString out;
    out.reserve(text.size());
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && !text.at(end).isSpace())
            ++end;
        const QStringView word = QStringView(text).mid(start, end - start);
        if (metrics.horizontalAdvance(word.toString()) > width) {
            for (qsizetype i = 0; i < word.size(); ++i) {
                out += word.at(i);
                // Keep a surrogate pair together.
                if (i + 1 < word.size() && !word.at(i + 1).isLowSurrogate())
                    out += QChar(0x200B);
            }
        } else {
            out += word;
        }
        while (end < text.size() && text.at(end).isSpace())
            out += text.at(end++);
        start = end;
    }
    return out;
}

int WrappingLabel::textWidth(int width) const {
    return qMax(1, width - chromeWidth());
}

int WrappingLabel::heightForWidth(int width) const {
    const int room = textWidth(width);
    const QRect r = fontMetrics().boundingRect(QRect(0, 0, room, INT_MAX / 4), flags | alignment(),
                                               breakingLongWords(text(), fontMetrics(), room));
    return qMax(r.height(), fontMetrics().height()) + extraHeight();
}

QSize WrappingLabel::sizeHint() const {
    // Offered all the room it wants, the text stays on one line up to about a
    // paragraph's measure; past that it wraps.
    const int natural = fontMetrics().horizontalAdvance(text()) + 1;
    const int width = qMin(natural, fontMetrics().averageCharWidth() * 60) + chromeWidth();
    return {width, heightForWidth(width)};
}

QSize WrappingLabel::minimumSizeHint() const {
    // As narrow as a few characters, and as low as one line, as a wrapping QLabel:
    // layouts take the height from heightForWidth, and a minimum of the height at the
    // narrowest width would hold every column holding a label that much taller.
    const QSize hint = sizeHint();
    return {qMin(hint.width(), fontMetrics().averageCharWidth() * 8 + chromeWidth()), hint.height()};
}

void WrappingLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setFont(font());
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    const int inset = margin();
    const QRect area = contentsRect().adjusted(inset, inset, -inset, -inset);
    p.drawText(area, flags | alignment(), breakingLongWords(text(), fontMetrics(), area.width()));
}
