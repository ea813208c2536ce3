#include "look/ElidedLabel.h"
#include "look/Tokens.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>

#include <functional>
#include <utility>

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

// A plain label of the same text, font and margins: the height the elided label must ask for.
int plainHeight(const ElidedLabel& elided, bool minimum) {
    QLabel plain(elided.text());
    plain.setTextFormat(Qt::PlainText);
    plain.setFont(elided.font());
    plain.setContentsMargins(elided.contentsMargins());
    plain.setMargin(elided.margin());
    plain.setIndent(elided.indent());
    return minimum ? plain.minimumSizeHint().height() : plain.sizeHint().height();
}

void expectPlainHeights(const ElidedLabel& label) {
    EXPECT_EQ(label.sizeHint().height(), plainHeight(label, false));
    EXPECT_EQ(label.minimumSizeHint().height(), plainHeight(label, true));
}

// The label keeps its one-line height between asks: it must still be a plain label's height
// for what it shows, through new texts (some drawn partly in a taller fallback font), cuts
// that drop those characters, fonts, margins and indents.
TEST(ElidedLabelTest, AsksForThePlainLabelsHeightOfWhatItShows) {
    const QString latin = QStringLiteral("Approved Background Items");
    const QString mixed = QStringLiteral("Approved 背景項目 Items");
    const QString cutAway = latin + QStringLiteral(" and more ") + QStringLiteral("背景項目");
    const struct {
        const char* name;
        QString text;
    } texts[] = {{"latin", latin}, {"fallback glyphs", mixed}, {"cut away", cutAway}};
    ElidedLabel empty(QString(), Tokens::system(13, QFont::DemiBold), ToneLabel::primary());
    expectPlainHeights(empty);
    for (const auto& c : texts) {
        SCOPED_TRACE(c.name);
        ElidedLabel label(c.text, Tokens::system(13, QFont::DemiBold), ToneLabel::primary());
        label.show();
        expectPlainHeights(label);
        const int full = label.fontMetrics().horizontalAdvance(c.text);
        label.resize(full / 2, label.sizeHint().height());
        expectPlainHeights(label);
        label.resize(full + 40, label.sizeHint().height());
        expectPlainHeights(label);

        const std::pair<const char*, std::function<void()>> changes[] = {
            {"font", [&] { label.setFont(Tokens::system(24, QFont::Bold)); }},
            {"contents margins", [&] { label.setContentsMargins(2, 5, 2, 7); }},
            {"margin", [&] { label.setMargin(3); }},
            {"indent", [&] { label.setIndent(4); }},
            {"full text", [&] { label.setFullText(mixed); }},
            {"text", [&] { label.setText(latin); }},
        };
        for (const auto& [change, make] : changes) {
            SCOPED_TRACE(change);
            make();
            expectPlainHeights(label);
        }
    }
    // The mixed text is the case that shows a stale height: it is taller than Latin alone.
    ElidedLabel latinLabel(latin, Tokens::system(13), ToneLabel::primary());
    ElidedLabel mixedLabel(mixed, Tokens::system(13), ToneLabel::primary());
    EXPECT_GT(mixedLabel.sizeHint().height(), latinLabel.sizeHint().height());
}

// A text of megabytes (a paste gone wrong) is measured only as far as one line can show,
// from the end or ends its mode keeps.
TEST(ElidedLabelTest, AHugeTextIsMeasuredOnlyAsFarAsALineShows) {
    const QString huge =
        QStringLiteral("Head ") + QStringLiteral("many words ").repeated(200'000) + QStringLiteral("Tail");
    for (const Qt::TextElideMode mode : {Qt::ElideRight, Qt::ElideMiddle, Qt::ElideLeft}) {
        SCOPED_TRACE(int(mode));
        const qint64 before = ElidedLabel::measuredCharacters();
        ElidedLabel label(huge, Tokens::system(13), ToneLabel::primary(), mode);
        label.show();
        for (const int width : {0, 1, 120, 300, 640}) {
            label.resize(width, label.sizeHint().height());
            EXPECT_LE(label.fontMetrics().horizontalAdvance(label.text()), qMax(width, 1)) << width;
        }
        EXPECT_GT(label.sizeHint().width(), 2000);
        EXPECT_LT(ElidedLabel::measuredCharacters() - before, 40'000);
        EXPECT_EQ(label.text().startsWith(QStringLiteral("Head")), mode != Qt::ElideLeft);
        EXPECT_EQ(label.text().endsWith(QStringLiteral("Tail")), mode != Qt::ElideRight);
        EXPECT_TRUE(label.text().contains(QChar(0x2026)));
    }
}

} // namespace
