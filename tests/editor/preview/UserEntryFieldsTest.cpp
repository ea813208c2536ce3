#include "editor/preview/UserEntryFields.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

ConfigValue spec(std::initializer_list<std::pair<QString, ConfigValue>> keys) {
    return ConfigValue(ConfigDict(keys));
}

TEST(UserEntryFieldsTest, RowsComeInDisplayOrderWithTheirLabels) {
    const ConfigDict entry{{"room", "B1"},
                           {"email", spec({{"label", "Work mail"}})},
                           {"userID", ""},
                           {"showForUserIDs", ConfigValue::strings({"a"})}};
    const QList<UserEntryFields::Row> rows = UserEntryFields::configured(entry);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].key, QStringLiteral("userID"));
    EXPECT_EQ(rows[1].key, QStringLiteral("email"));
    EXPECT_EQ(rows[2].key, QStringLiteral("room"));
    EXPECT_EQ(UserEntryFields::label(rows[0]), QStringLiteral("User ID"));
    EXPECT_EQ(UserEntryFields::label(rows[1]), QStringLiteral("Work mail"));
    EXPECT_EQ(UserEntryFields::order().size(), 11);
}

TEST(UserEntryFieldsTest, InitialValues) {
    EXPECT_EQ(UserEntryFields::initialValue("plain"), QStringLiteral("plain"));
    EXPECT_EQ(UserEntryFields::initialValue(spec({{"en", "Hello"}, {"de", "Hallo"}})),
              QStringLiteral("Hello"));
    EXPECT_EQ(
        UserEntryFields::initialValue(spec({{"default", "X"}, {"options", ConfigValue::strings({"A"})}})),
        QStringLiteral("X"));
    EXPECT_EQ(UserEntryFields::initialValue(spec({{"options", ConfigValue::strings({"A", "B"})}})),
              QStringLiteral("A"));
    EXPECT_EQ(UserEntryFields::initialValue(spec({{"default", ""}, {"options", ConfigValue::strings({})}})),
              QString());
    EXPECT_EQ(UserEntryFields::initialValue(qint64(4)), QString());
}

struct ValidityCase {
    const char* pattern;
    const char* value;
    bool valid;
};

class Validity : public ::testing::TestWithParam<ValidityCase> {};

TEST_P(Validity, PatternMustMatchTheWholeValue) {
    const ValidityCase c = GetParam();
    EXPECT_EQ(UserEntryFields::isValid(QString::fromUtf8(c.value),
                                       spec({{"validation", QString::fromUtf8(c.pattern)}})),
              c.valid)
        << c.pattern << " / " << c.value;
}

INSTANTIATE_TEST_SUITE_P(Patterns, Validity,
                         ::testing::Values(ValidityCase{"[0-9]{4}", "1234", true},
                                           ValidityCase{"[0-9]{4}", "12345", false},
                                           ValidityCase{"[0-9]{4}", "", false},
                                           ValidityCase{"a|b", "b", true}, ValidityCase{"a|b", "ab", false},
                                           // ICU syntax, as on the Mac: possessive and \p classes.
                                           ValidityCase{"\\p{Lu}[a-z]++", "Anna", true},
                                           ValidityCase{"[0-9", "anything", true},
                                           ValidityCase{"", "x", true}));

TEST(UserEntryFieldsTest, ACatastrophicPatternCountsAsUnusableWithinItsBound) {
    const ConfigValue catastrophic = spec({{"validation", "(a+)+b"}});
    const QString value = QString(40, u'a');
    QElapsedTimer timer;
    timer.start();
    // A backtracking blow-up hits the bound and so accepts the value, like a
    // pattern that does not compile, instead of freezing the window.
    EXPECT_TRUE(UserEntryFields::isValid(value, catastrophic));
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_FALSE(UserEntryFields::isValid(QStringLiteral("aac"), catastrophic));
    EXPECT_TRUE(UserEntryFields::isValid(QStringLiteral("aab"), catastrophic));
}

TEST(UserEntryFieldsTest, NonDictionarySpecsAndOtherValidationKindsAcceptEverything) {
    EXPECT_TRUE(UserEntryFields::isValid("x", "plain"));
    EXPECT_TRUE(UserEntryFields::isValid("x", spec({{"validation", qint64(3)}})));
}

TEST(UserEntryFieldsTest, ApplyingWritesDefaultsIntoACopy) {
    const ConfigDict entry{{"department", spec({{"label", "Dept"}})}, {"room", "A1"}};
    const std::optional<ConfigDict> applied =
        UserEntryFields::applying({{"department", "Finance"}, {"room", "B2"}, {"building", "HQ"}}, entry);
    ASSERT_TRUE(applied);
    EXPECT_EQ(applied->keys(), QStringList({"department", "room"}));
    EXPECT_EQ(applied->path("department.default"), ConfigValue("Finance"));
    EXPECT_EQ(applied->path("department.label"), ConfigValue("Dept"));
    EXPECT_EQ(applied->value("room"), ConfigValue("B2"));
    EXPECT_EQ(UserEntryFields::applying({}, entry), entry);
    EXPECT_FALSE(UserEntryFields::applying({{"room", "B2"}}, std::nullopt));
}

} // namespace
