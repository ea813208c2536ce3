#include "tools/diagnostics/ProfileParser.h"

#include "model/PlistCodec.h"
#include "platform/PlistFile.h"

#include <algorithm>

namespace ProfileParser {

const QString mask = QStringLiteral("•••• redacted ••••");

namespace {

// An array whose every element is a dictionary; none as soon as one element is not.
std::optional<QList<ConfigDict>> dictArray(const ConfigValue& value) {
    const ConfigArray* array = value.asArray();
    if (!array)
        return std::nullopt;
    QList<ConfigDict> dicts;
    dicts.reserve(array->size());
    for (const ConfigValue& element : *array) {
        const ConfigDict* dict = element.asDict();
        if (!dict)
            return std::nullopt;
        dicts.append(*dict);
    }
    return dicts;
}

QString stringOr(const ConfigDict& dict, const QString& key, const QString& fallback = {}) {
    const ConfigValue* value = dict.find(key);
    const QString* text = value ? value->asString() : nullptr;
    return text ? *text : fallback;
}

// Plain code-point order of the canonically composed text, independent of the locale.
std::u32string sortKey(const InstalledProfile& profile) {
    const QString key = QChar(profile.owner == u"Device" ? u'0' : u'1') + profile.name.toLower();
    const QList<uint> scalars = key.normalized(QString::NormalizationForm_C).toUcs4();
    return std::u32string(scalars.begin(), scalars.end());
}

} // namespace

Result parse(const QByteArray& output) {
    Result result;
    const std::optional<ConfigValue> root = PlistFile::decode(output);
    const ConfigDict* top = root ? root->asDict() : nullptr;
    if (!top)
        return result;

    for (const auto& [key, value] : *top) {
        const std::optional<QList<ConfigDict>> profiles = dictArray(value);
        if (!profiles)
            continue;
        const QString owner = key.toLower() == u"_computerlevel" ? QStringLiteral("Device") : key;
        for (const ConfigDict& dict : *profiles) {
            const ConfigValue* itemsValue = dict.find(QStringLiteral("ProfileItems"));
            const QList<ConfigDict> items =
                itemsValue ? dictArray(*itemsValue).value_or(QList<ConfigDict>{}) : QList<ConfigDict>{};
            InstalledProfile profile;
            profile.owner = owner;
            profile.name = stringOr(dict, QStringLiteral("ProfileDisplayName"), QStringLiteral("(no name)"));
            profile.identifier = stringOr(dict, QStringLiteral("ProfileIdentifier"));
            profile.uuid = stringOr(dict, QStringLiteral("ProfileUUID"));
            profile.organization = stringOr(dict, QStringLiteral("ProfileOrganization"));
            profile.installDate = stringOr(dict, QStringLiteral("ProfileInstallDate"));
            profile.verification = stringOr(dict, QStringLiteral("ProfileVerificationState"));
            for (const ConfigDict& item : items)
                profile.payloads.append({stringOr(item, QStringLiteral("PayloadType"), QStringLiteral("?")),
                                         stringOr(item, QStringLiteral("PayloadIdentifier"))});
            result.raw.insert(profile.id(), items);
            result.profiles.append(std::move(profile));
        }
    }

    QList<std::pair<std::u32string, InstalledProfile>> keyed;
    keyed.reserve(result.profiles.size());
    for (InstalledProfile& profile : result.profiles)
        keyed.append({sortKey(profile), std::move(profile)});
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    result.profiles.clear();
    for (auto& entry : keyed)
        result.profiles.append(std::move(entry.second));
    return result;
}

bool isSecret(const QString& key) {
    static const char* const fragments[] = {"password",  "secret",     "token", "passphrase",
                                            "sharedkey", "privatekey", "pin"};
    const QString lower = key.toLower();
    return std::any_of(std::begin(fragments), std::end(fragments),
                       [&](const char* fragment) { return lower.contains(QLatin1String(fragment)); });
}

ConfigValue redact(const ConfigValue& value, const std::optional<QString>& key) {
    if (key && isSecret(*key))
        return mask;
    if (const ConfigDict* dict = value.asDict()) {
        ConfigDict masked;
        for (const auto& [entryKey, entryValue] : *dict)
            masked.insert(entryKey, redact(entryValue, entryKey));
        return masked;
    }
    if (const ConfigArray* array = value.asArray()) {
        ConfigArray masked;
        masked.reserve(array->size());
        for (const ConfigValue& element : *array)
            masked.append(redact(element));
        return masked;
    }
    return value;
}

QString xml(const QList<ConfigDict>& payloads) {
    ConfigArray masked;
    masked.reserve(payloads.size());
    for (const ConfigDict& payload : payloads)
        masked.append(redact(ConfigValue(payload)));
    const ConfigValue document(std::move(masked));
    if (PlistCodec::findUnwritableText(document))
        return {};
    return QString::fromUtf8(PlistCodec::encodeData(document));
}

} // namespace ProfileParser
