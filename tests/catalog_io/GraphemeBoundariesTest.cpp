#include "catalog_io/GraphemeBoundaries.h"

#include <QList>
#include <QRandomGenerator>
#include <QStringList>
#include <QTextBoundaryFinder>

#include <gtest/gtest.h>

// The shortcuts for ASCII must give exactly the platform's segmentation of the
// whole text, also around the characters that join across ASCII. Indic letters
// and marks are left out: there the platform tailors segmentation by script runs
// that reach across digits, spaces and emoji (the standard rules break next to
// ASCII, as we do), and can split a surrogate pair.
TEST(GraphemeBoundaries, AgreeWithSegmentingTheWholeText) {
    const QStringList pieces{
        "a",
        "\"",
        "\\",
        " ",
        "\r",
        "\n",
        "\t",
        "1",
        "\x01",
        "\x7f",
        "é",
        QString(QChar(0x0301)), // combining acute
        QString(QChar(0x200d)), // zero-width joiner
        QString(QChar(0xfe0f)), // variation selector
        QString(QChar(0x0600)), // prepended concatenation mark
        QString(QChar(0x1100)),
        QString(QChar(0x1161)),
        QString(QChar(0xac00)), // Hangul L, V, LV
        QStringLiteral("😀"),
        QStringLiteral("🇦"),
        QStringLiteral("🇨"),
        QStringLiteral("🏽"),
        QString(QChar(0x00a0)),
        QString(QChar(0x2028)),
    };
    QRandomGenerator rng(20241231);
    for (int round = 0; round < 20000; ++round) {
        QString text;
        const int count = 1 + int(rng.bounded(12));
        for (int i = 0; i < count; ++i)
            text += pieces.at(rng.bounded(int(pieces.size())));

        QTextBoundaryFinder whole(QTextBoundaryFinder::Grapheme, text);
        QList<qsizetype> expected{0};
        for (qsizetype p = whole.toNextBoundary(); p > 0; p = whole.toNextBoundary())
            if (!(text.at(p - 1).isHighSurrogate() && p < text.size() && text.at(p).isLowSurrogate()))
                expected << p;

        QString units;
        for (QChar c : text)
            units += QString::number(c.unicode(), 16) + QLatin1Char(' ');
        const std::string shown = units.toStdString();
        const auto* s = reinterpret_cast<const char16_t*>(text.constData());
        GraphemeBoundaries walk(s, text.size());
        QList<qsizetype> walked{0};
        for (qsizetype p = 0; p < text.size();)
            walked << (p = walk.next(p));
        ASSERT_EQ(walked, expected) << shown;

        GraphemeBoundaries probe(s, text.size());
        for (qsizetype j = 0; j <= text.size(); ++j)
            ASSERT_EQ(probe.isBoundary(j), expected.contains(j)) << shown << " at " << j;
    }
}
