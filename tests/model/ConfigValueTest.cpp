#include "model/ConfigValue.h"
#include "model/ConfigDict.h"

#include "support/ModelPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {
QStringList keysOf(const ConfigDict& d) {
    return d.keys();
}
} // namespace

TEST(ConfigDict, PairsKeepFirstPositionAndLastValue) {
    ConfigDict d{{"a", 1}, {"b", 2}, {"a", 3}};
    EXPECT_EQ(keysOf(d), (QStringList{"a", "b"}));
    EXPECT_EQ(d.value("a"), ConfigValue(3));
}

TEST(ConfigDict, TakenEntriesKeepTheRepeatedKeyRuleAndLeaveTheStackBelow) {
    // The stack of an outer dictionary's entries with an inner one's above `base`.
    std::vector<std::pair<QString, ConfigValue>> stack{{"outer", 1}, {"b", 1}, {"a", 2},
                                                       {"b", 3},     {"c", 4}, {"a", 5}};
    const ConfigDict inner = ConfigDict::takeEntries(stack, 1);
    EXPECT_EQ(keysOf(inner), (QStringList{"b", "a", "c"}));
    EXPECT_EQ(inner.value("a"), ConfigValue(5));
    EXPECT_EQ(inner.value("b"), ConfigValue(3));
    ASSERT_EQ(stack.size(), 1u);
    EXPECT_EQ(stack.front().first, "outer");
    EXPECT_TRUE(ConfigDict::takeEntries(stack, 1).isEmpty());
    EXPECT_EQ(stack.size(), 1u);
}

TEST(ConfigDict, SetKeepsPlaceRemoveThenAddMovesLast) {
    ConfigDict d{{"a", 1}, {"b", 2}, {"c", 3}};
    d.set("a", ConfigValue(9));
    EXPECT_EQ(keysOf(d), (QStringList{"a", "b", "c"}));
    d.set("a", std::nullopt);
    d.set("a", ConfigValue(1));
    EXPECT_EQ(keysOf(d), (QStringList{"b", "c", "a"}));
    d.remove("zzz");
    EXPECT_EQ(d.size(), 3);
}

TEST(ConfigDict, EmptyIterationAndFirst) {
    ConfigDict d;
    int n = 0;
    for ([[maybe_unused]] const auto& e : d)
        ++n;
    EXPECT_EQ(n, 0);
    EXPECT_FALSE(d.first().has_value());
    ConfigDict e{{"x", "1"}, {"y", "2"}};
    QStringList seen;
    for (const auto& entry : e)
        seen << entry.key + "=" + entry.value.string();
    EXPECT_EQ(seen, (QStringList{"x=1", "y=2"}));
    EXPECT_EQ(e.first()->first, "x");
}

TEST(ConfigDict, PathGet) {
    ConfigDict inner{{"b", 7}};
    ConfigDict d{{"a", inner}, {"s", "text"}};
    EXPECT_FALSE(d.path("").has_value());
    EXPECT_FALSE(d.path("...").has_value());
    EXPECT_FALSE(d.path("s.b").has_value());
    for (const char* p : {"a.b", "a..b", ".a.b."})
        EXPECT_EQ(d.path(p), ConfigValue(7)) << p;
    EXPECT_FALSE(d.path("a.c").has_value());
}

TEST(ConfigDict, PathSet) {
    ConfigDict d;
    d.setPath("a.b", ConfigValue("v"));
    EXPECT_EQ(d, (ConfigDict{{"a", ConfigDict{{"b", "v"}}}}));

    ConfigDict one{{"a", ConfigDict{{"b", 1}}}};
    one.setPath("a.b", std::nullopt);
    EXPECT_TRUE(one.isEmpty());

    ConfigDict two{{"a", ConfigDict{{"b", 1}, {"c", 2}}}};
    two.setPath("a.b", std::nullopt);
    EXPECT_EQ(two, (ConfigDict{{"a", ConfigDict{{"c", 2}}}}));

    ConfigDict replaced{{"a", "string"}, {"z", 1}};
    replaced.setPath("a.b", ConfigValue(true));
    EXPECT_EQ(replaced, (ConfigDict{{"a", ConfigDict{{"b", true}}}, {"z", 1}}));

    ConfigDict deep;
    deep.setPath("a.b.c", ConfigValue(1));
    deep.setPath("a.b.c", std::nullopt);
    EXPECT_TRUE(deep.isEmpty());
    deep.setPath("", ConfigValue(1));
    EXPECT_TRUE(deep.isEmpty());
}

TEST(ConfigDict, RemovingBelowANonDictionaryKeepsIt) {
    // Clearing a nested field whose parent was imported as a string must not
    // delete that string.
    ConfigDict d{{"help", "plain"}, {"z", 1}};
    const ConfigDict before = d;
    d.setPath("help.title", std::nullopt);
    EXPECT_EQ(d, before);
    ConfigDict deeper{{"a", ConfigDict{{"b", 5}, {"c", 1}}}};
    deeper.setPath("a.b.c", std::nullopt);
    EXPECT_EQ(deeper, (ConfigDict{{"a", ConfigDict{{"b", 5}, {"c", 1}}}}));
}

TEST(ConfigDict, ExactSegmentsKeepDotsInKeys) {
    ConfigDict d;
    for (const char* entry : {"com.example.app", ".", "..", "a."})
        d.setPathAt({"apps", entry, "on"}, ConfigValue(true));
    const ConfigDict& apps = d.value("apps")->dict();
    EXPECT_EQ(apps.keys(), (QStringList{"com.example.app", ".", "..", "a."}));
    EXPECT_EQ(d.pathAt({"apps", "..", "on"}), ConfigValue(true));
    EXPECT_FALSE(d.path("apps.com.example.app.on").has_value());
    d.setPathAt({"apps", ".", "on"}, std::nullopt);
    EXPECT_EQ(d.value("apps")->dict().keys(), (QStringList{"com.example.app", "..", "a."}));
    EXPECT_FALSE(d.pathAt({}).has_value());
    d.setPathAt({}, ConfigValue(1));
    EXPECT_EQ(d.size(), 1);
}

TEST(ConfigDict, SortPreferredUnlistedLast) {
    ConfigDict d{{"z", 1}, {"q", 2}, {"y", 3}, {"p", 4}, {"x", 5}};
    d.sort({"x", "y", "absent"}, {"z"});
    EXPECT_EQ(keysOf(d), (QStringList{"x", "y", "q", "p", "z"}));
    ConfigDict both{{"k", 1}, {"m", 2}};
    both.sort({"k"}, {"k"});
    EXPECT_EQ(keysOf(both), (QStringList{"m", "k"}));
}

TEST(ConfigDict, EqualityIsOrderSensitive) {
    ConfigDict ab{{"a", 1}, {"b", 2}};
    ConfigDict ba{{"b", 2}, {"a", 1}};
    EXPECT_NE(ab, ba);
    EXPECT_EQ(ab, (ConfigDict{{"a", 1}, {"b", 2}}));
}

TEST(ConfigDict, CopiesAreIndependent) {
    ConfigDict a{{"n", ConfigDict{{"x", 1}}}};
    ConfigDict b = a;
    b.setPath("n.x", ConfigValue(2));
    EXPECT_EQ(a.path("n.x"), ConfigValue(1));
    EXPECT_EQ(b.path("n.x"), ConfigValue(2));
}

TEST(ConfigValue, Equality) {
    EXPECT_EQ(ConfigValue(0.0), ConfigValue(-0.0));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_NE(ConfigValue(nan), ConfigValue(nan));
    EXPECT_NE(ConfigValue(1), ConfigValue(1.0));
    EXPECT_NE(ConfigValue("1"), ConfigValue(1));
    EXPECT_EQ(qHash(ConfigValue(0.0)), qHash(ConfigValue(-0.0)));
    EXPECT_EQ(ConfigValue(ConfigArray{1, "a"}), ConfigValue(ConfigArray{1, "a"}));
    EXPECT_NE(ConfigValue(ConfigArray{1, "a"}), ConfigValue(ConfigArray{"a", 1}));
    EXPECT_EQ(ConfigValue(QByteArray("ab")), ConfigValue(QByteArray("ab")));
}

TEST(ConfigValue, IntValue) {
    struct Case {
        ConfigValue v;
        std::optional<qint64> expected;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {ConfigValue(3.99), 3},
        {ConfigValue(-0.5), 0},
        {ConfigValue(-2.9), -2},
        {ConfigValue(12), 12},
        {ConfigValue("12"), std::nullopt},
        {ConfigValue(true), std::nullopt},
        {ConfigValue(std::numeric_limits<double>::quiet_NaN()), std::nullopt},
        {ConfigValue(inf), std::numeric_limits<qint64>::max()},
        {ConfigValue(-inf), std::numeric_limits<qint64>::min()},
        {ConfigValue(1e300), std::numeric_limits<qint64>::max()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.v.intValue(), c.expected);
}

TEST(ConfigValue, StringList) {
    EXPECT_EQ(ConfigValue("").stringList(), QStringList{""});
    EXPECT_EQ(ConfigValue(ConfigArray{"a", 1, "b"}).stringList(), (QStringList{"a", "b"}));
    EXPECT_TRUE(ConfigValue(5).stringList().isEmpty());
    EXPECT_EQ(ConfigValue::strings({"x", "y"}), ConfigValue(ConfigArray{"x", "y"}));
}

TEST(ConfigValue, DisplayString) {
    EXPECT_EQ(ConfigValue(ConfigDict{{"light", 3}, {"dark", "d"}}).displayString(), "d");
    EXPECT_EQ(ConfigValue(ConfigDict{{"de", "x"}, {"en", "y"}}).displayString(), "y");
    EXPECT_EQ(ConfigValue(ConfigDict{{"de", "x"}, {"fr", "z"}}).displayString(), "x");
    EXPECT_EQ(ConfigValue(ConfigDict{}).displayString(), std::nullopt);
    EXPECT_EQ(ConfigValue(5).displayString(), std::nullopt);
    EXPECT_EQ(ConfigValue(ConfigDict{{"light", 1}}).displayString(), std::nullopt);
    ConfigDict nested{{"a", ConfigDict{{"fr", "f"}, {"en", "e"}}}};
    EXPECT_EQ(ConfigValue(nested).displayString(), "e");
}

TEST(ConfigValue, LocalizedAndLightDark) {
    EXPECT_TRUE(ConfigValue(ConfigDict{{"en", "x"}, {"zh-Hans", "y"}}).isLocalizedDict());
    for (const char* k : {"de", "fil", "en-GB", "pt-br", "sr-Latn", "es-abcdefgh"})
        EXPECT_TRUE(ConfigValue(ConfigDict{{k, "x"}}).isLocalizedDict()) << k;
    for (const char* k :
         {"EN", "en_US", "english", "", "en\n", "e", "en-", "en-G", "en-abcdefghi", "en-G1", "de-CH-x", "é"})
        EXPECT_FALSE(ConfigValue(ConfigDict{{k, "x"}}).isLocalizedDict()) << k;
    EXPECT_FALSE(ConfigValue(ConfigDict{{"en", "x"}, {"title", "y"}}).isLocalizedDict());
    EXPECT_FALSE(ConfigValue(ConfigDict{}).isLocalizedDict());
    EXPECT_TRUE(ConfigValue(ConfigDict{{"light", "x"}}).isLightDarkDict());
    EXPECT_FALSE(ConfigValue(ConfigDict{{"light", "x"}, {"dim", "y"}}).isLightDarkDict());
    EXPECT_FALSE(ConfigValue(ConfigDict{}).isLightDarkDict());
    EXPECT_FALSE(ConfigValue("light").isLightDarkDict());
}

TEST(ConfigDict, LargeDictionariesKeepOrderThroughEveryOperation) {
    // Past a handful of keys lookups go through an index; order rules must not change.
    ConfigDict d;
    QStringList expected;
    for (int i = 0; i < 40; ++i) {
        d.insert(QStringLiteral("k%1").arg(i), ConfigValue(i));
        expected << QStringLiteral("k%1").arg(i);
    }
    d.insert("k3", ConfigValue(300));
    EXPECT_EQ(d.keys(), expected);
    EXPECT_EQ(d.value("k3"), ConfigValue(300));
    d.remove("k5");
    expected.removeAll("k5");
    EXPECT_EQ(d.keys(), expected);
    EXPECT_FALSE(d.contains("k5"));
    EXPECT_EQ(d.value("k39"), ConfigValue(39));
    d.set("k5", ConfigValue(5));
    expected << "k5";
    EXPECT_EQ(d.keys(), expected);
    d.sort({"k39", "k0"}, {"k1"});
    EXPECT_EQ(d.keys().mid(0, 3), (QStringList{"k39", "k0", "k2"}));
    EXPECT_EQ(d.keys().last(), "k1");
    EXPECT_EQ(d.value("k1"), ConfigValue(1));
    EXPECT_EQ(d.value("k39"), ConfigValue(39));
    for (int i = 0; i < 40; ++i)
        d.remove(QStringLiteral("k%1").arg(i));
    EXPECT_TRUE(d.isEmpty());
    d.insert("again", ConfigValue(1));
    EXPECT_EQ(d.value("again"), ConfigValue(1));
}

TEST(ConfigDict, RemoveIfAndIsSortedKeepTheRulesOfOneByOne) {
    for (int size : {5, 40}) { // below and above the size where lookups go through an index
        SCOPED_TRACE(size);
        ConfigDict bulk;
        for (int i = 0; i < size; ++i)
            bulk.insert(QStringLiteral("k%1").arg(i), ConfigValue(i));
        ConfigDict oneByOne = bulk;
        for (int i = 0; i < size; i += 2)
            oneByOne.remove(QStringLiteral("k%1").arg(i));
        EXPECT_EQ(bulk.removeIf([](const QString&, const ConfigValue& v) { return *v.asInt() % 2 == 0; }),
                  (size + 1) / 2);
        EXPECT_EQ(bulk, oneByOne);
        for (int i = 0; i < size; ++i)
            EXPECT_EQ(bulk.contains(QStringLiteral("k%1").arg(i)), i % 2 == 1) << i;
        EXPECT_EQ(bulk.value(QStringLiteral("k3")), ConfigValue(3));
        EXPECT_EQ(bulk.removeIf([](const QString&, const ConfigValue&) { return false; }), 0);

        // isSorted says whether sort would move anything.
        const QList<std::pair<QStringList, QStringList>> orders{
            {{}, {}},
            {{"k1", "k3"}, {}},
            {{"k3", "k1"}, {}},
            {{}, {"k1"}},
            {{"k1"}, {QStringLiteral("k%1").arg(size - 1)}}};
        for (const auto& [preferring, last] : orders) {
            ConfigDict sorted = bulk;
            sorted.sort(preferring, last);
            EXPECT_EQ(bulk.isSorted(preferring, last), sorted.keys() == bulk.keys())
                << preferring.join(',').toStdString();
        }
    }
}
