#pragma once

#include "StyledText.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QSizeF>

class QPainter;

// Lays out and draws the mock-ups' texts: plain or inline-styled, wrapped to
// a width, cut to a number of lines with an ellipsis at the end of the last,
// each line aligned on its own. Texts are never read as rich text.
namespace SceneText {

struct Layout {
    QSizeF size;   // of the laid-out lines: the widest line, all lines' height
    int lines = 0; // lines shown
    bool truncated = false;
};

// How the text lays out in at most `width` points (wrapping at word
// boundaries); maxLines 0 means no limit, 1 means one line cut at the end.
Layout measure(const StyledText& text, const QFont& font, qreal width, int maxLines);
// The width of the text on one line, unwrapped (of its first few thousand characters, which
// are wider than any mock-up already).
qreal idealWidth(const QString& text, const QFont& font);
// One line's height in the font.
qreal lineHeight(const QFont& font);
// How many characters have been laid out or measured so far, all texts together: what
// painting and measuring cost, for tests and benchmarks.
qint64 shapedCharacters();

// Where draw() may put paint for these arguments: the lines' boxes with room
// for glyphs that reach past them.
QRectF reach(const StyledText& text, const QFont& font, const QRectF& rect, Qt::Alignment alignment,
             int maxLines);

void draw(QPainter& painter, const StyledText& text, const QFont& font, const QColor& color,
          const QColor& linkColor, const QRectF& rect, Qt::Alignment alignment, int maxLines);

} // namespace SceneText
