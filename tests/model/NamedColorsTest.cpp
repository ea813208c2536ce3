#include "model/NamedColors.h"
#include "model/ConfigDict.h"

#include "support/ModelPrinters.h"

#include <gtest/gtest.h>

TEST(NamedColors, TableNamesAndSwatches) {
    const QList<std::pair<QString, QString>> table{
        {"primary", "#1d1d1f"}, {"secondary", "#6e6e73"}, {"background", "#f5f5f7"}, {"clear", "transparent"},
        {"black", "#000000"},   {"blue", "#007AFF"},      {"brown", "#A2845E"},      {"cyan", "#32ADE6"},
        {"gray", "#8E8E93"},    {"green", "#34C759"},     {"indigo", "#5856D6"},     {"mint", "#00C7BE"},
        {"orange", "#FF9500"},  {"pink", "#FF2D55"},      {"purple", "#AF52DE"},     {"red", "#FF3B30"},
        {"teal", "#30B0C7"},    {"white", "#FFFFFF"},     {"yellow", "#FFCC00"}};
    EXPECT_EQ(NamedColors::table(), table);
    ASSERT_EQ(NamedColors::names().size(), 19);
    for (qsizetype i = 0; i < table.size(); ++i)
        EXPECT_EQ(NamedColors::names()[i], table[i].first);
    EXPECT_EQ(NamedColors::pickerSwatches(),
              (QStringList{"blue", "indigo", "purple", "pink", "red", "orange", "yellow", "green", "mint",
                           "teal", "cyan", "gray"}));
    for (const QString& s : NamedColors::pickerSwatches())
        EXPECT_TRUE(NamedColors::hex(s)) << s.toStdString();

    EXPECT_EQ(NamedColors::hex("Green"), std::nullopt);
    EXPECT_EQ(NamedColors::hex("clear"), "transparent");
    EXPECT_EQ(NamedColors::hex("background"), "#f5f5f7");
}

TEST(NamedColors, Resolve) {
    const QString fb = "#fallback";
    const struct {
        std::optional<ConfigValue> value;
        QString expected;
    } cases[] = {
        {ConfigValue("##teal"), "#30B0C7"},
        {ConfigValue("##clear"), "transparent"},
        {ConfigValue("##nosuch"), fb},
        {ConfigValue("##Teal"), fb},
        {ConfigValue("#12345"), fb},
        {ConfigValue(" #123456"), fb},
        {ConfigValue("#123456\n"), fb},
        {ConfigValue("#abc"), "#abc"},
        {ConfigValue("#A1b2C3"), "#A1b2C3"},
        {ConfigValue(""), fb},
        {ConfigValue(ConfigDict{{"light", "#111111"}, {"dark", "#222222"}}), "#111111"},
        {ConfigValue(ConfigDict{{"light", 3}, {"dark", "#222222"}}), "#222222"},
        {ConfigValue(ConfigDict{{"light", "##red"}}), "#FF3B30"},
        {ConfigValue(ConfigDict{}), fb},
        {ConfigValue(5), fb},
        {ConfigValue(true), fb},
        {ConfigValue::strings({"#111111"}), fb},
        {std::nullopt, fb},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NamedColors::resolve(c.value, fb), c.expected) << c.expected.toStdString();
}

TEST(NamedColors, IsValidHexOrNamed) {
    for (const char* ok : {"", "#abc", "#A1B2C3", "##red", "##accentColor", "##automatic", "##clear"})
        EXPECT_TRUE(NamedColors::isValidHexOrNamed(QString(ok))) << ok;
    EXPECT_TRUE(NamedColors::isValidHexOrNamed(std::nullopt));
    for (const char* bad :
         {"#ab", "#abcd", "##Red", "red", "##", "#abcdefg", "#abc\n", "#ggg", "transparent"})
        EXPECT_FALSE(NamedColors::isValidHexOrNamed(QString(bad))) << bad;
}

TEST(NamedColors, ColorFromHex) {
    const QColor red = QColor::fromRgb(255, 0, 0);
    for (const QString& text :
         {QString("#f00"), QString("#FF0000"), QString("  #ff0000\t"), QString("\u00A0#ff0000")}) {
        const auto c = colorFromHex(text);
        ASSERT_TRUE(c) << text.toStdString();
        EXPECT_EQ(*c, red);
        EXPECT_EQ(c->spec(), QColor::Rgb);
        EXPECT_EQ(c->alpha(), 255);
    }
    EXPECT_EQ(colorFromHex("#1d1d1f"), QColor::fromRgb(0x1d, 0x1d, 0x1f));
    for (const char* bad :
         {"#ff0000\n", "##green", "green", "#ff000000", "#0x1234", "#+12345", "ff0000", "#", "", "#12345"})
        EXPECT_FALSE(colorFromHex(QString(bad))) << bad;
}
