#include "look/WrappingLabel.h"
#include "look/Eyebrow.h"
#include "look/HelpText.h"
#include "look/Tokens.h"

#include <QFontMetrics>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

constexpr QChar breakHere(0x200B);

// Only a word wider than the line may break inside; the words after it on the
// same line wrap whole.
TEST(WrappingLabel, OnlyWordsWiderThanTheLineBreakInside) {
    const QFontMetrics metrics(Tokens::system(13));
    const int width = 200;
    const QString longWord = QString("Long").repeated(30);
    const QString text = QStringLiteral("“") + longWord +
                         QStringLiteral("”: waiting 400s is a long time to stare at a "
                                        "progress bar.");
    const QString prepared = WrappingLabel::breakingLongWords(text, metrics, width);
    QString back = prepared;
    back.remove(breakHere);
    EXPECT_EQ(back, text);
    const qsizetype tail = prepared.indexOf(QStringLiteral(": waiting"));
    ASSERT_GT(tail, 0);
    EXPECT_FALSE(prepared.mid(tail).contains(breakHere));
    EXPECT_EQ(prepared.left(tail).count(breakHere), longWord.size() + 2);
    // Text whose every word fits is left as it is, and a word of one character too.
    EXPECT_EQ(WrappingLabel::breakingLongWords(QStringLiteral("a progress bar"), metrics, width),
              QStringLiteral("a progress bar"));
    EXPECT_EQ(WrappingLabel::breakingLongWords(QStringLiteral("W"), metrics, 1), QStringLiteral("W"));

    // Laid out, the long word takes its own lines and the rest wraps at spaces:
    // as many lines as the word's pieces and the sentence after it need.
    WrappingLabel label(text, Tokens::system(13), ToneLabel::primary());
    const int lines = label.heightForWidth(width) / metrics.lineSpacing();
    const int wordLines = (metrics.horizontalAdvance(QStringLiteral("“") + longWord) + width - 1) / width;
    EXPECT_GE(lines, wordLines);
    EXPECT_LE(lines, wordLines + 3);
}

// A column of short wrapping texts (a heading, a help line) is held no taller than
// those texts are at the column's width: the layout's floor is not the height each
// would take at its narrowest.
TEST(WrappingLabel, AColumnOfWrappingTextsIsNoTallerThanItsLinesNeed) {
    QWidget column;
    auto* layout = new QVBoxLayout(&column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new Eyebrow(QStringLiteral("Recent Ondrel projects"), &column));
    layout->addWidget(new HelpText(QStringLiteral("Leave empty for the default."), &column));
    layout->addWidget(
        new WrappingLabel(QStringLiteral("One short line"), Tokens::help(), ToneLabel::primary(), &column));
    EXPECT_EQ(layout->totalMinimumSize().height(), layout->totalHeightForWidth(400));
    EXPECT_GT(layout->totalHeightForWidth(60), layout->totalHeightForWidth(400)); // narrower, they wrap
}

// A label given megabytes by mistake measures and paints only as far as a window could show,
// and measures each width once, however often a layout asks: also at widths 0 and 1, where
// every character takes a line of its own.
TEST(WrappingLabel, AHugeTextIsMeasuredOnlyAsFarAsItShowsAndOnlyOnce) {
    const QString huge = QStringLiteral("words of a paste gone wrong ").repeated(100'000);
    WrappingLabel label(huge, Tokens::system(13), ToneLabel::primary());
    const qint64 start = WrappingLabel::laidOutCharacters();
    for (const int width : {0, 1, 200, 640})
        EXPECT_GT(label.heightForWidth(width), 0) << width;
    const QSize hint = label.sizeHint();
    const QSize least = label.minimumSizeHint();
    label.resize(hint.width(), 400);
    (void)label.grab();
    const qint64 first = WrappingLabel::laidOutCharacters() - start;
    EXPECT_LT(first, huge.size() / 4);
    for (int round = 0; round < 10; ++round) {
        for (const int width : {0, 1, 200, 640})
            label.heightForWidth(width);
        EXPECT_EQ(label.sizeHint(), hint);
        EXPECT_EQ(label.minimumSizeHint(), least);
    }
    EXPECT_EQ(WrappingLabel::laidOutCharacters() - start, first) << "measured again";
    // A new text is measured anew.
    label.setText(QStringLiteral("A short text"));
    EXPECT_LT(label.heightForWidth(640), label.fontMetrics().lineSpacing() * 2);
}

} // namespace
