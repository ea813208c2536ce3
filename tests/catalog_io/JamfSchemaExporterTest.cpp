#include "catalog_io/JamfSchemaExporter.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

using namespace JamfSchemaExporter;

namespace {

std::string json(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

KeySpec key(const QString& name, KeySpec::Kind kind = KeySpec::Kind::string()) {
    KeySpec spec;
    spec.key = name;
    spec.title = name.toUpper();
    spec.kind = kind;
    return spec;
}

} // namespace

TEST(JamfSchemaExporter, ManifestListsRequiredKeysOnlyWhenThereAreAny) {
    DomainSpec spec{
        Domain::setupManager, "Setup Manager", "Enrollment", "https://docs", {key("a"), key("b")}, {}, {}};
    EXPECT_EQ(
        json(manifest(spec)),
        R"({"description":"Enrollment","properties":{"a":{"property_order":10,"title":"A","type":"string"},)"
        R"("b":{"property_order":20,"title":"B","type":"string"}},"title":"Setup Manager"})");
    spec.keys[1].required = true;
    EXPECT_NE(json(manifest(spec)).find(R"("required":["b"])"), std::string::npos);
}

TEST(JamfSchemaExporter, PropertyMembersByKind) {
    KeySpec choice = key("mode", KeySpec::Kind::enumeration({"a", "b"}, {"A", "B"}));
    choice.jamfProOnly = true;
    choice.description = "Pick one";
    choice.docURL = "https://example.com/mode";

    KeySpec tags = key("tags", KeySpec::Kind::stringArray());
    KeySpec required = key("label");
    required.required = true;
    KeySpec list =
        key("actions", KeySpec::Kind::dictArray({required, key("icon", KeySpec::Kind::iconSource())}));
    KeySpec nested = key("help", KeySpec::Kind::dict({key("x", KeySpec::Kind::boolean()), required}));
    KeySpec keyed = key("fields", KeySpec::Kind::keyedDict({required, key("n", KeySpec::Kind::integer())}));
    KeySpec either = key("open", KeySpec::Kind::stringOrArray());

    const struct {
        KeySpec spec;
        int order;
        std::string expected;
    } cases[] = {
        {choice, 30,
         R"({"description":"Pick one","enum":["a","b"],"links":[{"href":"https://example.com/mode","rel":"More information"}],)"
         R"("options":{"enum_titles":["A","B"],"infoText":"Jamf Pro only."},"property_order":30,"title":"MODE","type":"string"})"},
        {tags, 10,
         R"({"items":{"title":"TAGS","type":"string"},"property_order":10,"title":"TAGS","type":"array"})"},
        {list, 10,
         R"({"items":{"properties":{"icon":{"options":{"infoText":"May be a light/dark dict in the plist; a custom schema can only hold one string."},)"
         R"("property_order":20,"title":"ICON","type":"string"},"label":{"property_order":10,"title":"LABEL","type":"string"}},)"
         R"("required":["label"],"type":"object"},"property_order":10,"title":"ACTIONS","type":"array"})"},
        {nested, 20,
         R"({"properties":{"label":{"property_order":20,"title":"LABEL","type":"string"},"x":{"property_order":10,"title":"X","type":"boolean"}},)"
         R"("property_order":20,"required":["label"],"title":"HELP","type":"object"})"},
        {keyed, 10,
         R"({"properties":{"label":{"property_order":10,"title":"LABEL","type":"string"},"n":{"property_order":20,"title":"N","type":"integer"}},)"
         R"("property_order":10,"title":"FIELDS","type":"object"})"},
        {either, 10,
         R"({"options":{"infoText":"The plist also accepts an array of strings here; a custom schema can only hold one string."},)"
         R"("property_order":10,"title":"OPEN","type":"string"})"},
        {key("speed", KeySpec::Kind::real()), 10, R"({"property_order":10,"title":"SPEED","type":"number"})"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(json(property(c.spec, c.order)), c.expected) << c.spec.key.toStdString();
}

TEST(JamfSchemaExporter, LaterDuplicateKeyReplacesTheEarlierOne) {
    KeySpec second = key("a", KeySpec::Kind::boolean());
    EXPECT_EQ(
        json(properties({key("a"), key("b"), second})),
        R"({"a":{"property_order":30,"title":"A","type":"boolean"},"b":{"property_order":20,"title":"B","type":"string"}})");
}

TEST(JamfSchemaExporter, DefaultsThatJsonCanCarry) {
    const struct {
        ConfigValue value;
        std::optional<std::string> json;
    } cases[] = {
        {ConfigValue(5), "5"},
        {ConfigValue(2.5), "2.5"},
        {ConfigValue(true), "true"},
        {ConfigValue("x"), "\"x\""},
        {ConfigValue::strings({"a", "b"}), R"(["a","b"])"},
        {ConfigValue(ConfigArray{}), "[]"},
        {ConfigValue(ConfigArray{"a", ConfigDict{{"k", 1}}}), std::nullopt},
        {ConfigValue(QDateTime::fromSecsSinceEpoch(0, Qt::UTC)), std::nullopt},
        {ConfigValue(QByteArray("x")), std::nullopt},
        {ConfigValue(ConfigDict{{"k", 1}}), std::nullopt},
    };
    for (const auto& c : cases) {
        KeySpec spec = key("k");
        spec.defaultValue = c.value;
        const QJsonObject p = property(spec, 10);
        if (c.json) {
            const QJsonObject wrapped{{"v", p.value("default")}};
            EXPECT_EQ(json(wrapped), "{\"v\":" + *c.json + "}");
        } else {
            EXPECT_FALSE(p.contains("default")) << json(p);
        }
    }
}

TEST(JamfSchemaExporter, InfoTextSentencesInOrder) {
    KeySpec spec = key("k", KeySpec::Kind::localizedString());
    spec.introducedIn = "1.3";
    spec.jamfProOnly = true;
    spec.deprecatedAliases = {"oldKey", "olderKey"};
    EXPECT_EQ(infoText(spec),
              QStringLiteral("Added in v1.3. Jamf Pro only. Replaces the deprecated key oldKey, olderKey. "
                             "Localizable in the plist (dict keyed by language code); a custom schema can "
                             "only hold one string."));
    EXPECT_EQ(infoText(key("plain")), std::nullopt);
    EXPECT_EQ(
        infoText(key("c", KeySpec::Kind::color())),
        QStringLiteral("May be a light/dark dict in the plist; a custom schema can only hold one string."));
}
