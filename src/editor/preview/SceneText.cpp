#include "SceneText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace {

struct Lines {
    QList<QTextLayout*> layouts; // one per line, owned
    QList<qreal> widths;
    qreal height = 0;
    bool truncated = false;
    ~Lines() { qDeleteAll(layouts); }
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

void build(Lines& out, const StyledText& text, const QFont& font, const QColor& linkColor, qreal width,
           int maxLines) {
    const QFontMetricsF metrics(font);
    const QString& s = text.text;
    // Paragraphs are split at line breaks; each wraps on its own.
    qsizetype start = 0;
    while (start <= s.size()) {
        qsizetype end = s.indexOf(u'\n', start);
        if (end < 0)
            end = s.size();
        const QString paragraph = s.mid(start, end - start);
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
            const bool last = maxLines > 0 && out.layouts.size() == maxLines - 1;
            const bool more = r + 1 < ranges.size() || end < s.size();
            QString piece = paragraph.mid(ranges[r].first, last && more ? -1 : ranges[r].second);
            qsizetype pieceStart = start + ranges[r].first;
            if (last && more) {
                // The rest of the text goes on this line, cut with an ellipsis.
                piece = s.mid(pieceStart);
                piece.replace(u'\n', u' ');
                const QString cut = metrics.elidedText(piece, Qt::ElideRight, width);
                piece = cut == piece ? piece + QChar(0x2026) : cut;
                out.truncated = true;
            } else if (width > 0 && metrics.horizontalAdvance(piece.trimmed()) > width + 0.5 &&
                       maxLines == 1) {
                piece = metrics.elidedText(piece, Qt::ElideRight, width);
                out.truncated = true;
            }
            while (piece.endsWith(u' ') && !out.truncated)
                piece.chop(1);
            QTextLayout* layout =
                oneLine(piece, font, formats(text, pieceStart, piece.size(), font, linkColor));
            out.layouts.append(layout);
            out.widths.append(layout->lineCount() ? layout->lineAt(0).naturalTextWidth() : 0);
            out.height += metrics.height();
            if (out.truncated || (maxLines > 0 && out.layouts.size() >= maxLines)) {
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

} // namespace

namespace SceneText {

Layout measure(const StyledText& text, const QFont& font, qreal width, int maxLines) {
    Layout result;
    if (text.text.isEmpty())
        return result;
    Lines lines;
    build(lines, text, font, {}, width, maxLines);
    qreal widest = 0;
    for (qreal w : lines.widths)
        widest = qMax(widest, w);
    result.size = QSizeF(std::ceil(qMin(widest, width)), std::ceil(lines.height));
    result.lines = int(lines.layouts.size());
    result.truncated = lines.truncated;
    return result;
}

qreal idealWidth(const QString& text, const QFont& font) {
    return std::ceil(QFontMetricsF(font).horizontalAdvance(text));
}

qreal lineHeight(const QFont& font) {
    return std::ceil(QFontMetricsF(font).height());
}

void draw(QPainter& painter, const StyledText& text, const QFont& font, const QColor& color,
          const QColor& linkColor, const QRectF& rect, Qt::Alignment alignment, int maxLines) {
    if (text.text.isEmpty())
        return;
    Lines lines;
    build(lines, text, font, linkColor, rect.width(), maxLines);
    const QFontMetricsF metrics(font);
    qreal y = rect.top();
    painter.save();
    painter.setPen(color);
    for (qsizetype i = 0; i < lines.layouts.size(); ++i) {
        const qreal w = lines.widths[i];
        qreal x = rect.left();
        if (alignment & Qt::AlignHCenter)
            x = rect.left() + (rect.width() - w) / 2;
        else if (alignment & Qt::AlignRight)
            x = rect.right() - w;
        lines.layouts[i]->draw(&painter, QPointF(x, y));
        y += metrics.height();
    }
    painter.restore();
}

} // namespace SceneText
