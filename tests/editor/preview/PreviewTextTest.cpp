#include "editor/preview/PreviewText.h"
#include "editor/preview/InlineMarkdown.h"

#include "support/ModelPrinters.h"

#include <gtest/gtest.h>

namespace {

ConfigDict entryWith(const QString& key, const ConfigValue& value) {
    return ConfigDict{{key, value}};
}

struct SubstituteCase {
    const char* text;
    const char* expected;
};

class Substitution : public ::testing::TestWithParam<SubstituteCase> {};

TEST_P(Substitution, GivesSampleValuesAndSlices) {
    const SubstituteCase c = GetParam();
    EXPECT_EQ(PreviewText::substitute(QString::fromUtf8(c.text), std::nullopt),
              QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Tokens, Substitution,
    ::testing::Values(SubstituteCase{"plain text", "plain text"}, SubstituteCase{"100%% done", "100% done"},
                      SubstituteCase{"50% off", "50% off"}, SubstituteCase{"%serial%", "C02XL0GTJGH8"},
                      SubstituteCase{"%serial:4%", "C02X"}, SubstituteCase{"%serial:-4%", "JGH8"},
                      SubstituteCase{"%serial:=4%", "L0GT"}, SubstituteCase{"%serial:=5%", "XL0GT"},
                      SubstituteCase{"%serial:=0%", "C02XL0GTJGH8"},
                      SubstituteCase{"%serial:=-3%", "C02XL0GTJGH8"}, SubstituteCase{"%serial:0%", ""},
                      SubstituteCase{"%serial:99%", "C02XL0GTJGH8"},
                      SubstituteCase{"%serial:-99%", "C02XL0GTJGH8"}, SubstituteCase{"%udid:=8%", "4E7F-A1B"},
                      SubstituteCase{"%model-short%", "MacBook"}, SubstituteCase{"%model%", "MacBook Pro"},
                      SubstituteCase{"%Serial% and %computername%", "%Serial% and %computername%"},
                      SubstituteCase{"%department%", "%%%"},
                      // Counts that no 64-bit integer holds leave the value whole, without fault.
                      SubstituteCase{"%serial:99999999999999999999%", "C02XL0GTJGH8"},
                      SubstituteCase{"%serial:-9223372036854775808%", "C02XL0GTJGH8"},
                      SubstituteCase{"%serial:=9223372036854775807%", "C02XL0GTJGH8"},
                      // Tokens are found by a left-to-right search; the doubled signs
                      // around one stay single signs outside it.
                      SubstituteCase{"%%serial%% is %serial%", "%C02XL0GTJGH8% is C02XL0GTJGH8"},
                      SubstituteCase{"%room%%%", "%%%%"}));

TEST(PreviewTextTest, SlicesCountUserPerceivedCharacters) {
    const QString flags = QStringLiteral("🇫🇷🇩🇪🇮🇹"); // three flags, six code points, twelve code units
    EXPECT_EQ(PreviewText::slice(flags, QStringLiteral("1")), QStringLiteral("🇫🇷"));
    EXPECT_EQ(PreviewText::slice(flags, QStringLiteral("-1")), QStringLiteral("🇮🇹"));
    EXPECT_EQ(PreviewText::slice(flags, QStringLiteral("=1")), QStringLiteral("🇩🇪"));
    const QString accented = QStringLiteral("e\u0301te\u0301"); // é t é with combining accents
    EXPECT_EQ(PreviewText::slice(accented, QStringLiteral("1")), QStringLiteral("e\u0301"));
    EXPECT_EQ(PreviewText::slice(accented, QStringLiteral("abc")), accented);
}

TEST(PreviewTextTest, UserEntryTokensReadTheFieldSpecification) {
    auto spec = [](std::initializer_list<std::pair<QString, ConfigValue>> keys) {
        return entryWith(QStringLiteral("department"), ConfigValue(ConfigDict(keys)));
    };
    const QString token = QStringLiteral("%department%");
    EXPECT_EQ(PreviewText::substitute(token, spec({{"options", ConfigValue::strings({"Sales", "Support"})}})),
              QStringLiteral("Sales"));
    EXPECT_EQ(PreviewText::substitute(token, spec({{"default", ""}, {"placeholder", "Your team"}})),
              QStringLiteral("Your team"));
    EXPECT_EQ(PreviewText::substitute(token, spec({{"default", "IT"}, {"placeholder", "Your team"}})),
              QStringLiteral("IT"));
    EXPECT_EQ(PreviewText::substitute(token, spec({})), QStringLiteral("%%%"));
    EXPECT_EQ(PreviewText::substitute(QStringLiteral("%email%"), entryWith("email", "")),
              QStringLiteral("%%%"));
    EXPECT_EQ(PreviewText::substitute(QStringLiteral("%room:2%"), entryWith("room", "B204")),
              QStringLiteral("B2"));
    EXPECT_EQ(PreviewText::substitute(QStringLiteral("%room%"), entryWith("room", qint64(5))),
              QStringLiteral("%%%"));
}

TEST(PreviewTextTest, MarkdownStylesInlineTextAndKeepsLineBreaks) {
    const StyledText t =
        PreviewText::markdown(QStringLiteral("**Bold** and *italic*\nnext %model-short%"), std::nullopt);
    EXPECT_EQ(t.text, QStringLiteral("Bold and italic\nnext MacBook"));
    EXPECT_EQ(t.stylesAt(0), StyledText::strong);
    EXPECT_EQ(t.stylesAt(9), StyledText::emphasis);
    EXPECT_EQ(t.stylesAt(4), 0);
}

struct MarkdownCase {
    const char* source;
    const char* text;
    // "position:styles" pairs checked in the result
    std::vector<std::pair<int, int>> styles;
};

class Markdown : public ::testing::TestWithParam<MarkdownCase> {};

TEST_P(Markdown, ReadsInlineSyntaxOnly) {
    const MarkdownCase c = GetParam();
    const StyledText t = InlineMarkdown::parse(QString::fromUtf8(c.source));
    EXPECT_EQ(t.text, QString::fromUtf8(c.text));
    for (const auto& [at, styles] : c.styles)
        EXPECT_EQ(t.stylesAt(at), styles) << c.source << " at " << at;
}

INSTANTIATE_TEST_SUITE_P(
    Syntax, Markdown,
    ::testing::Values(
        MarkdownCase{"__strong__ _em_", "strong em", {{0, StyledText::strong}, {7, StyledText::emphasis}}},
        MarkdownCase{"***both***", "both", {{0, StyledText::strong | StyledText::emphasis}}},
        MarkdownCase{"`a *b*`", "a *b*", {{2, StyledText::code}}},
        MarkdownCase{"~~gone~~", "gone", {{0, StyledText::strike}}},
        MarkdownCase{"[Help](https://example.com) desk", "Help desk", {{0, StyledText::link}, {5, 0}}},
        MarkdownCase{"<https://example.com>", "https://example.com", {{0, StyledText::link}}},
        MarkdownCase{"<b>raw</b> &amp; \\*not\\*", "<b>raw</b> & *not*", {{0, 0}, {14, 0}}},
        MarkdownCase{"![logo](/tmp/x.png)", "logo", {{0, 0}}},
        MarkdownCase{"file_name_here", "file_name_here", {{5, 0}}},
        MarkdownCase{"2 * 3 * 4", "2 * 3 * 4", {{2, 0}}}, MarkdownCase{"**unclosed", "**unclosed", {{2, 0}}},
        MarkdownCase{"line one\nline two", "line one\nline two", {}}));

TEST(PreviewTextTest, LongRunsOfUnmatchedMarksStayQuick) {
    // An unmatched mark must not make every later one search all earlier ones.
    const QString source = QStringLiteral("a* ").repeated(200000);
    const StyledText t = InlineMarkdown::parse(source);
    EXPECT_EQ(t.text, source);
}

} // namespace
