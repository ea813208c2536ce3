#include "catalog_io/JamfSchemaExporter.h"

#include "model/SetupChecklistSpec.h"
#include "model/SetupManagerSpec.h"
#include "model/WelcomeSpec.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace JamfSchemaExporter {

namespace {

using Case = KeySpec::Kind::Case;

QJsonArray requiredKeys(const KeySpecList& keys) {
    QJsonArray required;
    for (const KeySpec& spec : keys) {
        if (spec.required)
            required.append(spec.key);
    }
    return required;
}

QJsonObject object(const KeySpecList& keys) {
    QJsonObject result{{"type", "object"}, {"properties", properties(keys)}};
    const QJsonArray required = requiredKeys(keys);
    if (!required.isEmpty())
        result.insert("required", required);
    return result;
}

QString schemaType(Case kind) {
    switch (kind) {
    case Case::boolean:
        return QStringLiteral("boolean");
    case Case::integer:
        return QStringLiteral("integer");
    case Case::real:
        return QStringLiteral("number");
    case Case::stringArray:
    case Case::dictArray:
        return QStringLiteral("array");
    case Case::dict:
    case Case::keyedDict:
        return QStringLiteral("object");
    case Case::enumeration:
    case Case::string:
    case Case::multilineString:
    case Case::localizedString:
    case Case::iconSource:
    case Case::color:
    case Case::stringOrArray:
        break;
    }
    return QStringLiteral("string");
}

} // namespace

QJsonObject manifest(Domain domain) {
    switch (domain) {
    case Domain::setupManager:
        return manifest(SetupManagerSpec::spec());
    case Domain::setupChecklist:
        return manifest(SetupChecklistSpec::spec());
    case Domain::welcome:
        break;
    }
    return manifest(WelcomeSpec::spec());
}

QJsonObject manifest(const DomainSpec& spec) {
    QJsonObject result{
        {"title", spec.title}, {"description", spec.description}, {"properties", properties(spec.keys)}};
    const QJsonArray required = requiredKeys(spec.keys);
    if (!required.isEmpty())
        result.insert("required", required);
    return result;
}

QJsonObject properties(const KeySpecList& keys) {
    QJsonObject result;
    for (qsizetype i = 0; i < keys.size(); ++i)
        result.insert(keys[i].key, property(keys[i], int(10 * (i + 1))));
    return result;
}

QJsonObject property(const KeySpec& spec, int order) {
    QJsonObject result{{"title", spec.title}, {"property_order", order}};
    if (!spec.description.isEmpty())
        result.insert("description", spec.description);

    const KeySpec::Kind& kind = spec.kind;
    result.insert("type", schemaType(kind.kindCase()));
    QJsonObject options;
    switch (kind.kindCase()) {
    case Case::enumeration:
        result.insert("enum", QJsonArray::fromStringList(kind.values()));
        options.insert("enum_titles", QJsonArray::fromStringList(kind.titles()));
        break;
    case Case::stringArray:
        result.insert("items", QJsonObject{{"type", "string"}, {"title", spec.title}});
        break;
    case Case::dictArray:
        result.insert("items", object(kind.itemSpec()));
        break;
    case Case::dict: {
        result.insert("properties", properties(kind.children()));
        const QJsonArray required = requiredKeys(kind.children());
        if (!required.isEmpty())
            result.insert("required", required);
        break;
    }
    case Case::keyedDict:
        result.insert("properties", properties(kind.valueSpec()));
        break;
    default:
        break;
    }

    if (spec.defaultValue) {
        if (const auto value = jsonValue(*spec.defaultValue))
            result.insert("default", *value);
    }
    if (const auto note = infoText(spec))
        options.insert("infoText", *note);
    if (kind.is(Case::enumeration) || options.contains("infoText"))
        result.insert("options", options);
    if (spec.docURL)
        result.insert("links", QJsonArray{QJsonObject{{"rel", "More information"}, {"href", *spec.docURL}}});
    return result;
}

std::optional<QJsonValue> jsonValue(const ConfigValue& value) {
    switch (value.kind()) {
    case ConfigValue::Kind::string:
        return QJsonValue(value.string());
    case ConfigValue::Kind::boolean:
        return QJsonValue(*value.asBool());
    case ConfigValue::Kind::integer:
        return QJsonValue(*value.asInt());
    case ConfigValue::Kind::real:
        return QJsonValue(*value.asReal());
    case ConfigValue::Kind::array: {
        QJsonArray array;
        for (const ConfigValue& element : value.array()) {
            const auto converted = jsonValue(element);
            if (!converted)
                return std::nullopt;
            array.append(*converted);
        }
        return QJsonValue(array);
    }
    case ConfigValue::Kind::date:
    case ConfigValue::Kind::data:
    case ConfigValue::Kind::dict:
        break;
    }
    return std::nullopt;
}

std::optional<QString> infoText(const KeySpec& spec) {
    QStringList sentences;
    if (spec.introducedIn)
        sentences << QStringLiteral("Added in v") + *spec.introducedIn + QLatin1Char('.');
    if (spec.jamfProOnly)
        sentences << QStringLiteral("Jamf Pro only.");
    if (!spec.deprecatedAliases.isEmpty())
        sentences << QStringLiteral("Replaces the deprecated key ") +
                         spec.deprecatedAliases.join(QStringLiteral(", ")) + QLatin1Char('.');
    switch (spec.kind.kindCase()) {
    case Case::iconSource:
    case Case::color:
        sentences << QStringLiteral(
            "May be a light/dark dict in the plist; a custom schema can only hold one string.");
        break;
    case Case::stringOrArray:
        sentences << QStringLiteral(
            "The plist also accepts an array of strings here; a custom schema can only hold one string.");
        break;
    case Case::localizedString:
        sentences << QStringLiteral("Localizable in the plist (dict keyed by language code); a custom schema "
                                    "can only hold one string.");
        break;
    default:
        break;
    }
    if (sentences.isEmpty())
        return std::nullopt;
    return sentences.join(QLatin1Char(' '));
}

QByteArray serialize(const QJsonObject& manifest) {
    return QJsonDocument(manifest).toJson(QJsonDocument::Indented);
}

} // namespace JamfSchemaExporter
