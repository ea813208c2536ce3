#include "FieldFixture.h"

#include "editor/fields/LocalizedTextField.h"
#include "look/FieldChrome.h"

#include "look/ToggleSwitch.h"

namespace {

class Localized : public FieldFixture {
protected:
    LocalizedTextField* make() {
        field = std::make_unique<LocalizedTextField>("Label", config().value("label"), "Name");
        return field.get();
    }
    FieldChrome* single() { return find<FieldChrome>(field.get(), "localized.Label"); }
    FieldChrome* lang(const QString& code) {
        return find<FieldChrome>(field.get(), "localized.Label." + code);
    }
    std::unique_ptr<LocalizedTextField> field;
};

TEST_F(Localized, StoredShapeFollowsTheContent) {
    make();
    EXPECT_FALSE(field->isExpanded());
    type(single(), "Hello");
    EXPECT_EQ(stored().value("label"), ConfigValue("Hello"));
    find<ToggleSwitch>(field.get(), "localize.Label")->click();
    EXPECT_TRUE(field->isExpanded());
    EXPECT_EQ(lang("en")->text(), "Hello");
    type(lang("de"), "Hallo");
    EXPECT_EQ(stored().value("label"), ConfigValue(ConfigDict{{"en", "Hello"}, {"de", "Hallo"}}));
    clear(lang("de"));
    EXPECT_EQ(stored().value("label"), ConfigValue("Hello"));
    type(lang("de"), "Hallo");
    clear(lang("en"));
    EXPECT_EQ(stored().value("label"), ConfigValue(ConfigDict{{"de", "Hallo"}}));
    clear(lang("de"));
    EXPECT_TRUE(stored().isEmpty());
}

TEST_F(Localized, OpensExpandedOnlyForSeveralLanguagesAndKeepsUnlistedCodes) {
    store({{"label", ConfigDict{{"fr", "Bonjour"}}}});
    make();
    EXPECT_FALSE(field->isExpanded());
    EXPECT_EQ(single()->text(), "");
    field.reset();

    store({{"label", ConfigDict{{"sv", "Hej"}, {"en-AU", "G'day"}, {"en", "Hi"}}}});
    make();
    EXPECT_TRUE(field->isExpanded());
    type(lang("fr"), "Salut");
    EXPECT_EQ(stored().value("label"),
              ConfigValue(ConfigDict{{"sv", "Hej"}, {"en-AU", "G'day"}, {"en", "Hi"}, {"fr", "Salut"}}));
    // A change from elsewhere does not flip the switch.
    store({{"label", "Plain"}});
    EXPECT_TRUE(field->isExpanded());
    EXPECT_EQ(lang("en")->text(), "Plain");
}

TEST_F(Localized, EnglishOnlyDictionaryBecomesAString) {
    store({{"label", ConfigDict{{"en", "Hi"}}}});
    make();
    type(single(), "!");
    EXPECT_EQ(stored().value("label"), ConfigValue("Hi!"));
}

} // namespace
