#include "FieldFixture.h"

#include <QSignalSpy>

namespace {

using Fields = FieldFixture;

struct PathCase {
    const char* name;
    ConfigDict before;
    const char* path;
    std::optional<ConfigValue> write;
    ConfigDict after;
};

// The key-path rules every field relies on, as the parent dictionary sees them.
TEST_F(Fields, ValueBindingPathRules) {
    const ConfigDict inner{{"q", 1}, {"r", 2}};
    const QList<PathCase> cases{
        {"new nested key appends its parent",
         {{"a", 1}},
         "p.q",
         ConfigValue("x"),
         {{"a", 1}, {"p", ConfigDict{{"q", "x"}}}}},
        {"string parent replaced in place",
         {{"p", "s"}, {"z", 1}},
         "p.q",
         ConfigValue(true),
         {{"p", ConfigDict{{"q", true}}}, {"z", 1}}},
        {"last nested key removes its parent",
         {{"p", ConfigDict{{"q", 1}}}, {"z", 1}},
         "p.q",
         std::nullopt,
         {{"z", 1}}},
        {"other nested keys keep the parent in place",
         {{"p", inner}, {"z", 1}},
         "p.q",
         std::nullopt,
         {{"p", ConfigDict{{"r", 2}}}, {"z", 1}}},
        {"removing a missing key changes nothing", {{"a", 1}}, "b", std::nullopt, {{"a", 1}}},
        {"existing key keeps its place", {{"a", 1}, {"b", 2}}, "a", ConfigValue(9), {{"a", 9}, {"b", 2}}},
        {"empty key ignored", {{"a", 1}}, "", ConfigValue(9), {{"a", 1}}},
        {"dots only ignored", {{"a", 1}}, "...", ConfigValue(9), {{"a", 1}}},
        {"none below a string keeps the string", {{"p", "s"}}, "p.q", std::nullopt, {{"p", "s"}}},
    };
    for (const PathCase& c : cases) {
        store(c.before);
        const ValueBinding value = config().value(QString::fromUtf8(c.path));
        value.set(c.write);
        EXPECT_EQ(stored(), c.after) << c.name;
    }
    store({{"p", "s"}});
    EXPECT_FALSE(config().value("p.q").get().has_value());
    EXPECT_FALSE(config().value("").get().has_value());
}

TEST_F(Fields, OneWritePerChangeReachesTheModel) {
    store({{"a", 1}});
    QSignalSpy spy(&model, &ProjectModel::setupManagerChanged);
    config().value("help.title").set(ConfigValue("Need help?"));
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(stored(), (ConfigDict{{"a", 1}, {"help", ConfigDict{{"title", "Need help?"}}}}));
}

TEST_F(Fields, TextBindingRules) {
    store({{"n", 7},
           {"loc", ConfigDict{{"de", "Hallo"}, {"en", "Hello"}}},
           {"ld", ConfigDict{{"dark", "#000"}}}});
    EXPECT_EQ(config().value("n").text(), "");
    EXPECT_EQ(config().value("loc").text(), "Hello");
    EXPECT_EQ(config().value("ld").text(), "#000");
    EXPECT_EQ(config().value("missing").text(), "");

    config().value("n").setText("7", false);
    EXPECT_EQ(stored().value("n"), ConfigValue("7"));
    config().value("n").setText("", true);
    EXPECT_EQ(stored().value("n"), ConfigValue(""));
    config().value("n").setText("", false);
    EXPECT_FALSE(stored().contains("n"));

    // Only the language shown is edited; the others stay.
    config().value("loc").setText("Hi", false);
    EXPECT_EQ(stored().value("loc"), ConfigValue(ConfigDict{{"de", "Hallo"}, {"en", "Hi"}}));
    config().value("loc").setText("", false);
    EXPECT_EQ(stored().value("loc"), ConfigValue(ConfigDict{{"de", "Hallo"}}));
    config().value("loc").setText("", false);
    EXPECT_FALSE(stored().contains("loc"));

    config().value("ld").setText("#111", false);
    EXPECT_EQ(stored().value("ld"), ConfigValue(ConfigDict{{"dark", "#111"}}));
}

TEST_F(Fields, ExactSegmentsAddressKeysWithDots) {
    const ValueBinding entry = config().valueAt({"apps", "com.example.app"});
    entry.set(ConfigValue(ConfigDict()));
    config().valueAt({"apps", ".."}).set(ConfigValue(1));
    EXPECT_EQ(stored(), (ConfigDict{{"apps", ConfigDict{{"com.example.app", ConfigDict()}, {"..", 1}}}}));
    const DictBinding nested = config().nested({"apps", "com.example.app"});
    nested.value("on").set(ConfigValue(true));
    EXPECT_EQ(stored().pathAt({"apps", "com.example.app", "on"}), ConfigValue(true));
}

} // namespace
