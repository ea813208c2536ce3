/*
 * Upper-cases the title at construction and sets it in the eyebrow font with 0.44 pixels of extra
 * letter spacing.
 */
#include "look/Eyebrow.h"

#include "look/Tokens.h"

namespace {
QFont eyebrowFont() {
    QFont f = Tokens::eyebrow();
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.44);
    return f;
}
} // namespace

Eyebrow::Eyebrow(const QString& text, QWidget* parent)
    : WrappingLabel(text.toUpper(), eyebrowFont(), ToneLabel::secondary(), parent) {}
