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

namespace {

qint64 laidOut = 0;

// More than any window shows, even wrapped one character a line: a paste of megabytes
// into a label is shown, measured and painted only this far.
constexpr qsizetype shownCharacters = 20000;

} // namespace

qint64 WrappingLabel::laidOutCharacters() {
    return laidOut;
}

void WrappingLabel::keepMeasuresCurrent() const {
    const QString current = text();
    // The kept copy shares the text's storage until the text is replaced.
    if (current.constData() == m_measuredText.constData() && current.size() == m_measuredText.size() &&
        font() == m_measuredFont)
        return;
    if (current == m_measuredText && font() == m_measuredFont) {
        m_measuredText = current;
        return;
    }
    m_measuredText = current;
    m_measuredFont = font();
    if (current.size() <= shownCharacters) {
        m_shown = current;
    } else {
        const qsizetype cut =
            current.at(shownCharacters - 1).isHighSurrogate() ? shownCharacters - 1 : shownCharacters;
        m_shown = current.left(cut) + QChar(0x2026);
    }
    m_preparedRoom = -1;
    m_prepared.clear();
    m_heights.clear();
    m_natural = -1;
}

const QString& WrappingLabel::shownText() const {
    keepMeasuresCurrent();
    return m_shown;
}

const QString& WrappingLabel::preparedText(int room) const {
    keepMeasuresCurrent();
    if (room != m_preparedRoom) {
        laidOut += m_shown.size();
        m_prepared = breakingLongWords(m_shown, fontMetrics(), room);
        m_preparedRoom = room;
    }
    return m_prepared;
}

int WrappingLabel::heightForWidth(int width) const {
    const int room = textWidth(width);
    keepMeasuresCurrent();
    if (const auto kept = m_heights.constFind(room); kept != m_heights.cend())
        return *kept + extraHeight();
    const QString& prepared = preparedText(room);
    laidOut += prepared.size();
    const QRect r = fontMetrics().boundingRect(QRect(0, 0, room, INT_MAX / 4), flags | alignment(), prepared);
    const int height = qMax(r.height(), fontMetrics().height());
    // Layouts ask for a handful of widths; a window being resized asks for one after another.
    if (m_heights.size() >= 64)
        m_heights.clear();
    m_heights.insert(room, height);
    return height + extraHeight();
}

QSize WrappingLabel::sizeHint() const {
    // Offered all the room it wants, the text stays on one line up to about a
    // paragraph's measure; past that it wraps.
    keepMeasuresCurrent();
    if (m_natural < 0) {
        laidOut += m_shown.size();
        m_natural = fontMetrics().horizontalAdvance(m_shown) + 1;
    }
    const int width = qMin(m_natural, fontMetrics().averageCharWidth() * 60) + chromeWidth();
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
    const QString& prepared = preparedText(area.width());
    laidOut += prepared.size();
    p.drawText(area, flags | alignment(), prepared);
}
