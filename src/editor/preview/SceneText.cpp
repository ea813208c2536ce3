#include "SceneText.h"

#include <QCache>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTextLayout>

#include <cmath>
#include <memory>
#include <vector>

namespace {

qint64 shaped = 0;

struct Lines {
    std::vector<std::unique_ptr<QTextLayout>> layouts; // one per line
    QList<qreal> widths;
    qreal height = 0;
    qreal lineHeight = 0;
    bool truncated = false;
};

QList<QTextLayout::FormatRange> formats(const StyledText& text, qsizetype from, qsizetype length,
                                        const QFont& font, const QColor& linkColor) {
    QList<QTextLayout::FormatRange> out;
    for (const StyledText::Span& span : text.spans) {
        const qsizetype s = qMax(span.start, from), e = qMin(span.start + span.length, from + length);
        if (e <= s)
            continue;
        QTextCharFormat f;
        if (span.styles & StyledText::strong)
            f.setFontWeight(QFont::Bold);
        if (span.styles & StyledText::emphasis)
            f.setFontItalic(true);
        if (span.styles & StyledText::strike)
            f.setFontStrikeOut(true);
        if (span.styles & StyledText::code) {
            QFont mono(font);
            mono.setFamilies({QStringLiteral("JetBrains Mono"), QStringLiteral("monospace")});
            mono.setStyleHint(QFont::Monospace);
            f.setFont(mono, QTextCharFormat::FontPropertiesSpecifiedOnly);
            f.setFontFamilies(QStringList{QStringLiteral("JetBrains Mono"), QStringLiteral("monospace")});
        }
        if ((span.styles & StyledText::link) && linkColor.isValid())
            f.setForeground(linkColor);
        out.append({int(s - from), int(e - s), f});
    }
    return out;
}

// A layout of one piece of text on one line, unwrapped.
QTextLayout* oneLine(const QString& piece, const QFont& font, QList<QTextLayout::FormatRange> ranges) {
    shaped += piece.size();
    auto* layout = new QTextLayout(piece, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout->setTextOption(option);
    layout->setFormats(ranges);
    layout->beginLayout();
    QTextLine line = layout->createLine();
    if (line.isValid())
        line.setLineWidth(1e6);
    layout->endLayout();
    return layout;
}

// How much of a text `maxLines` lines of `width` points can show, with room to spare: half a
// point per character. A longer text is cut there before it is laid out, so that a paste of
// megabytes into a one-line label is shaped only as far as it can show; -1: no limit.
qsizetype shownLength(qreal width, int maxLines) {
    if (maxLines <= 0)
        return -1;
    return qsizetype(maxLines) * (qsizetype(std::ceil(qMax<qreal>(width, 0))) * 2 + 64);
}

// The first `length` characters of a text (a surrogate pair kept whole) with their styles.
StyledText head(const StyledText& text, qsizetype length) {
    if (length > 0 && length < text.text.size() && text.text.at(length - 1).isHighSurrogate())
        --length;
    StyledText out{text.text.left(length), {}};
    for (const StyledText::Span& span : text.spans)
        if (span.start < length)
            out.spans.append({span.start, qMin(span.length, length - span.start), span.styles});
    return out;
}

// Lays out the lines of `text`; `cut` says the text was cut from a longer one, so that its
// last line shown ends in an ellipsis.
void build(Lines& out, const StyledText& text, const QFont& font, const QColor& linkColor, qreal width,
           int maxLines, bool cut) {
    const QFontMetricsF metrics(font);
    out.lineHeight = metrics.height();
    const QString& s = text.text;
    // Paragraphs are split at line breaks; each wraps on its own.
    qsizetype start = 0;
    while (start <= s.size()) {
        qsizetype end = s.indexOf(u'\n', start);
        if (end < 0)
            end = s.size();
        const QString paragraph = s.mid(start, end - start);
        shaped += paragraph.size();
        QTextLayout wrap(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        wrap.setTextOption(option);
        wrap.setFormats(formats(text, start, paragraph.size(), font, linkColor));
        wrap.beginLayout();
        QList<std::pair<int, int>> ranges;
        for (;;) {
            QTextLine line = wrap.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(width);
            ranges.append({line.textStart(), line.textLength()});
        }
        wrap.endLayout();
        if (ranges.isEmpty())
            ranges.append({0, 0});
        for (qsizetype r = 0; r < ranges.size(); ++r) {
            const bool last = maxLines > 0 && qsizetype(out.layouts.size()) == maxLines - 1;
            const bool finalRange = r + 1 == ranges.size() && end >= s.size();
            const bool more = !finalRange || cut;
            const bool ellipsis = (last && more) || (finalRange && cut);
            QString piece = paragraph.mid(ranges[r].first, ellipsis ? -1 : ranges[r].second);
            qsizetype pieceStart = start + ranges[r].first;
            if (ellipsis) {
                // The rest of the text goes on this line, cut with an ellipsis.
                piece = s.mid(pieceStart);
                piece.replace(u'\n', u' ');
                shaped += piece.size();
                const QString elided = metrics.elidedText(piece, Qt::ElideRight, width);
                piece = elided == piece ? piece + QChar(0x2026) : elided;
                out.truncated = true;
            } else if (width > 0 && maxLines == 1 &&
                       metrics.horizontalAdvance(piece.trimmed()) > width + 0.5) {
                shaped += 2 * piece.size();
                piece = metrics.elidedText(piece, Qt::ElideRight, width);
                out.truncated = true;
            }
            while (piece.endsWith(u' ') && !out.truncated)
                piece.chop(1);
            QTextLayout* layout =
                oneLine(piece, font, formats(text, pieceStart, piece.size(), font, linkColor));
            out.layouts.emplace_back(layout);
            out.widths.append(layout->lineCount() ? layout->lineAt(0).naturalTextWidth() : 0);
            out.height += metrics.height();
            if (out.truncated || (maxLines > 0 && qsizetype(out.layouts.size()) >= maxLines)) {
                if (more && !out.truncated)
                    out.truncated = true;
                return;
            }
        }
        start = end + 1;
        if (end >= s.size())
            break;
    }
}

// Everything the laid-out lines depend on. Colours other than the links' are
// the painter's pen, set when drawing; fonts are resolved at the screen's
// resolution, so that is part of the key too.
struct LinesKey {
    StyledText text;
    QFont font;
    QRgba64 linkColor;
    bool hasLinkColor = false;
    qreal width = 0;
    int maxLines = 0;
    bool cut = false;
    qreal dpi = 0;
    friend bool operator==(const LinesKey&, const LinesKey&) = default;
};

size_t qHash(const LinesKey& key, size_t seed = 0) {
    for (const StyledText::Span& span : key.text.spans)
        seed = qHashMulti(seed, span.start, span.length, span.styles);
    return qHashMulti(seed, key.text.text, key.font, key.hasLinkColor ? quint64(key.linkColor) : 0, key.width,
                      key.maxLines, key.cut, key.dpi);
}

// Painting lays out the same texts again and again (every frame of a slide,
// every repaint of a region): the lines are kept, weighed in bytes of text,
// about 4 MB of it with its glyphs.
constexpr qsizetype cacheBudget = 4 * 1024 * 1024;
constexpr qsizetype bytesPerCharacter = 128;

qsizetype weight(const StyledText& text) {
    return 512 + (text.text.size() + text.spans.size()) * bytesPerCharacter;
}

// The laid-out lines of a text, from the cache while it holds them. The lines
// stay valid until the next call.
const Lines& linesFor(const StyledText& text, const QFont& font, const QColor& linkColor, qreal width,
                      int maxLines) {
    static QCache<LinesKey, Lines> cache(cacheBudget);
    // A text too large for the cache: the last one laid out, kept until another one comes.
    static LinesKey uncachedKey;
    static Lines uncached;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qsizetype shown = shownLength(width, maxLines);
    const bool cut = shown >= 0 && text.text.size() > shown;
    LinesKey key{cut ? head(text, shown) : text,
                 font,
                 linkColor.isValid() ? linkColor.rgba64() : QRgba64(),
                 linkColor.isValid(),
                 width,
                 maxLines,
                 cut,
                 screen ? screen->logicalDotsPerInchY() : 0};
    if (const Lines* hit = cache.object(key))
        return *hit;
    const qsizetype cost = weight(key.text);
    if (cost > cache.maxCost() && key == uncachedKey)
        return uncached;
    auto lines = std::make_unique<Lines>();
    build(*lines, key.text, font, linkColor, width, maxLines, cut);
    if (cost > cache.maxCost()) {
        uncached = std::move(*lines);
        uncachedKey = std::move(key);
        return uncached;
    }
    Lines* kept = lines.release();
    cache.insert(std::move(key), kept, cost);
    return *kept;
}

qreal lineLeft(const QRectF& rect, qreal width, Qt::Alignment alignment) {
    if (alignment & Qt::AlignHCenter)
        return rect.left() + (rect.width() - width) / 2;
    if (alignment & Qt::AlignRight)
        return rect.right() - width;
    return rect.left();
}

} // namespace

namespace SceneText {

Layout measure(const StyledText& text, const QFont& font, qreal width, int maxLines) {
    Layout result;
    if (text.text.isEmpty())
        return result;
    const Lines& lines = linesFor(text, font, {}, width, maxLines);
    qreal widest = 0;
    for (qreal w : lines.widths)
        widest = qMax(widest, w);
    result.size = QSizeF(std::ceil(qMin(widest, width)), std::ceil(lines.height));
    result.lines = int(lines.layouts.size());
    result.truncated = lines.truncated;
    return result;
}

qreal idealWidth(const QString& text, const QFont& font) {
    // Past this many characters a line is wider than any mock-up: only they are measured.
    constexpr qsizetype measured = 4096;
    const qsizetype length =
        text.size() > measured && text.at(measured - 1).isHighSurrogate() ? measured - 1 : measured;
    const QStringView line = QStringView(text).left(length);
    shaped += line.size();
    return std::ceil(QFontMetricsF(font).horizontalAdvance(line.toString()));
}

qint64 shapedCharacters() {
    return shaped;
}

qreal lineHeight(const QFont& font) {
    return std::ceil(QFontMetricsF(font).height());
}

QRectF reach(const StyledText& text, const QFont& font, const QRectF& rect, Qt::Alignment alignment,
             int maxLines) {
    if (text.text.isEmpty())
        return {};
    // The links' colour does not move glyphs: any layout of the text tells.
    const Lines& lines = linesFor(text, font, {}, rect.width(), maxLines);
    QRectF out = rect;
    qreal y = rect.top();
    for (qreal w : lines.widths) {
        out |= QRectF(lineLeft(rect, w, alignment), y, w, lines.lineHeight);
        y += lines.lineHeight;
    }
    // Italics, accents and marks may stand out of a line's box by part of a line.
    const qreal room = lines.lineHeight;
    return out.adjusted(-room, -room, room, room);
}

void draw(QPainter& painter, const StyledText& text, const QFont& font, const QColor& color,
          const QColor& linkColor, const QRectF& rect, Qt::Alignment alignment, int maxLines) {
    if (text.text.isEmpty())
        return;
    const Lines& lines = linesFor(text, font, linkColor, rect.width(), maxLines);
    qreal y = rect.top();
    painter.save();
    painter.setPen(color);
    for (size_t i = 0; i < lines.layouts.size(); ++i) {
        lines.layouts[i]->draw(&painter, QPointF(lineLeft(rect, lines.widths[qsizetype(i)], alignment), y));
        y += lines.lineHeight;
    }
    painter.restore();
}

} // namespace SceneText
