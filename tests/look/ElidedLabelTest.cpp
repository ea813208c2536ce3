#include "look/ElidedLabel.h"
#include "look/Tokens.h"

#include <QApplication>
#include <QFontMetrics>

#include <gtest/gtest.h>

namespace {

// The label keeps the width of its full text between asks: what it shows and asks for
// must still follow every new text and font, and cut exactly where the font metrics cut.
TEST(ElidedLabelTest, ShowsWhatTheFontMetricsLeaveAndFollowsNewTextsAndFonts) {
    const QString text = QStringLiteral("Wi-Fi Roam Test and more besides");
    ElidedLabel label(text, Tokens::system(13), ToneLabel::primary());
    label.show();
    const int full = label.fontMetrics().horizontalAdvance(text);
    const int margins = label.contentsMargins().left() + label.contentsMargins().right();
    EXPECT_EQ(label.sizeHint().width(), full + margins + 1);
    for (const int width : {full + 20, full + 1, full, full - 1, full / 2, 0}) {
        SCOPED_TRACE(width);
        label.resize(width + margins, label.sizeHint().height());
        EXPECT_EQ(label.text(), label.fontMetrics().elidedText(text, Qt::ElideRight, width));
    }

    label.resize(full + margins + 20, label.sizeHint().height());
    const QString longer = text + QStringLiteral(" and a good deal longer still");
    label.setFullText(longer);
    const int longerWidth = label.fontMetrics().horizontalAdvance(longer);
    EXPECT_EQ(label.sizeHint().width(), longerWidth + margins + 1);
    EXPECT_EQ(label.text(), label.fontMetrics().elidedText(longer, Qt::ElideRight, full + 20));
    EXPECT_NE(label.text(), longer);

    label.setFont(Tokens::system(24, QFont::Bold));
    const int biggerWidth = QFontMetrics(Tokens::system(24, QFont::Bold)).horizontalAdvance(longer);
    EXPECT_GT(biggerWidth, longerWidth);
    EXPECT_EQ(label.sizeHint().width(), biggerWidth + margins + 1);
    EXPECT_EQ(label.text(), label.fontMetrics().elidedText(longer, Qt::ElideRight, full + 20));
}

} // namespace
