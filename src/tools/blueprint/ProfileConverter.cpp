#include "tools/blueprint/ProfileConverter.h"

#include "catalog_io/PlistImporter.h"
#include "model/ConfigDict.h"
#include "model/PlistCodec.h"
#include "model/TextTrim.h"
#include "platform/PlistFile.h"
#include "tools/profile_helpers/BlueprintBody.h"
#include "tools/profile_helpers/DDM.h"

#include <QFile>
#include <QFileInfo>
#include <QHashFunctions>
#include <QRegularExpression>

#include <algorithm>

namespace ProfileConverter {

namespace {

const QString pppcType = QStringLiteral("com.apple.TCC.configuration-profile-policy");

bool isMasked(const ConfigValue& value) {
    const QString* text = value.asString();
    return text && redactedMarkers().contains(text->toLower());
}

QString trimmedType(const ConfigDict& payload) {
    const ConfigValue* type = payload.find(QStringLiteral("PayloadType"));
    if (!type || !type->isString())
        return {};
    return trimmedSpacesAndTabs(type->string());
}

const ConfigValue* member(const ConfigDict& dict, const char* key) {
    return dict.find(QString::fromLatin1(key));
}

void collectPrivacy(const ConfigDict& payload, bool option, const QString& type,
                    QList<DDM::PrivacyEntry>& entries, QList<Note>& notes) {
    const ConfigValue* services = member(payload, "Services");
    if (!services || !services->isDict())
        return;
    for (auto row = privacyUpgrade().cbegin(); row != privacyUpgrade().cend(); ++row) {
        const ConfigValue* list = services->dict().find(row.key());
        if (!list || !list->isArray())
            continue;
        for (const ConfigValue& item : list->array()) {
            const ConfigDict* entry = item.asDict();
            if (!entry)
                continue;
            const ConfigValue* authorization = member(*entry, "Authorization");
            const ConfigValue* allowed = member(*entry, "Allowed");
            const bool allow = (authorization && authorization->asString() &&
                                *authorization->asString() == QLatin1String("Allow")) ||
                               (allowed && allowed->asBool() && *allowed->asBool());
            const ConfigValue* idType = member(*entry, "IdentifierType");
            const ConfigValue* identifier = member(*entry, "Identifier");
            const ConfigValue* requirement = member(*entry, "CodeRequirement");
            if (!allow || !idType || !idType->asString() ||
                *idType->asString() != QLatin1String("bundleID") || !identifier || !identifier->isString() ||
                !requirement || !requirement->isString())
                continue;
            const QString appKey =
                identifier->string() + QStringLiteral(" {") + requirement->string() + QLatin1Char('}');
            auto found = std::find_if(entries.begin(), entries.end(),
                                      [&](const DDM::PrivacyEntry& e) { return e.appKey == appKey; });
            if (found != entries.end())
                found->permissions.insert(row.value(), QStringLiteral("Allow"));
            else
                entries.append({appKey, {{row.value(), QStringLiteral("Allow")}}});
            notes.append(
                {Note::Kind::upgrade, type,
                 row.key() + QStringLiteral(" for ") + identifier->string() +
                     QStringLiteral(" is deprecated on macOS 27.") +
                     (option
                          ? QStringLiteral(" Also added as a Privacy consent declaration.")
                          : QStringLiteral(" Turn on the Privacy declaration option to carry it forward."))});
        }
    }
}

} // namespace

size_t qHash(const Note& note, size_t seed) {
    return qHashMulti(seed, int(note.kind), note.payloadType, note.text);
}

const QSet<QString>& refused() {
    static const QSet<QString> set{
        QStringLiteral("com.apple.security.root"),   QStringLiteral("com.apple.security.pkcs1"),
        QStringLiteral("com.apple.vpn.managed"),     QStringLiteral("com.apple.font"),
        QStringLiteral("com.apple.webClip.managed"), QStringLiteral("com.apple.mdm"),
        QStringLiteral("com.apple.declarations"),    QStringLiteral("com.apple.security.pkcs12"),
        QStringLiteral("com.apple.extensiblesso")};
    return set;
}

const QMap<QString, QString>& nativeAlternatives() {
    static const QMap<QString, QString> map{
        {QStringLiteral("com.apple.mobiledevice.passwordpolicy"),
         QStringLiteral("the Passcode settings component")},
        {QStringLiteral("com.apple.SoftwareUpdate"),
         QStringLiteral("the Software Update settings component")},
        {QStringLiteral("com.apple.TCC.configuration-profile-policy"),
         QStringLiteral(
             "the macOS 27 Privacy declaration (for Accessibility, Camera, Microphone, Bluetooth)")},
        {QStringLiteral("com.apple.screensharing"), QStringLiteral("the Screen Sharing declarations")},
        {QStringLiteral("com.apple.AssetCache.managed"),
         QStringLiteral("the Content Caching declaration (macOS 27)")},
        {QStringLiteral("com.apple.extensiblesso"),
         QStringLiteral(
             "the Extensible SSO declaration (com.apple.configuration.extensible-sso, macOS 27 and later), "
             "sent as a custom declaration")}};
    return map;
}

const QSet<QString>& redactedMarkers() {
    static const QSet<QString> set{QStringLiteral("********"), QStringLiteral("**********"),
                                   QStringLiteral("<redacted>"), QStringLiteral("redacted")};
    return set;
}

const QMap<QString, QString>& privacyUpgrade() {
    static const QMap<QString, QString> map{
        {QStringLiteral("Accessibility"), QStringLiteral("Accessibility")},
        {QStringLiteral("BluetoothAlways"), QStringLiteral("Bluetooth")},
        {QStringLiteral("Camera"), QStringLiteral("Camera")},
        {QStringLiteral("Microphone"), QStringLiteral("Microphone")}};
    return map;
}

Result convert(const SourceProfile& profile, bool addPrivacyDeclaration, const QString& justification) {
    Result result;
    QVariantList output;
    QList<DDM::PrivacyEntry> privacy;
    for (const ConfigDict& payload : profile.payloads) {
        const QString type = trimmedType(payload);
        if (type.isEmpty()) {
            result.notes.append(
                {Note::Kind::skipped, QStringLiteral("?"), QStringLiteral("No PayloadType, skipped.")});
            continue;
        }
        if (refused().contains(type)) {
            result.notes.append({Note::Kind::skipped, type, refusedText(type)});
            continue;
        }
        const QStringList masked = redactedKeys(ConfigValue(payload));
        if (!masked.isEmpty())
            result.notes.append(
                {Note::Kind::warning, type,
                 QStringLiteral("Jamf Pro hides stored secrets, so ") + masked.join(QStringLiteral(", ")) +
                     QStringLiteral(" came back masked and was left out. Re-enter it before deploying.")});
        QVariantMap out;
        out.insert(QStringLiteral("payloadType"), type);
        for (const auto& [key, value] : payload) {
            if (key == QLatin1String("PayloadType") || isMasked(value))
                continue;
            out.insert(key, BlueprintBody::jsonSafe(stripMasked(value)));
        }
        output.append(out);
        result.notes.append({Note::Kind::included, type, QStringLiteral("Included.")});
        if (type == pppcType)
            // The declaration is made only with a reason to show the user (DDM::privacyPayload),
            // so the notes promise it only then.
            collectPrivacy(payload, addPrivacyDeclaration && !justification.trimmed().isEmpty(), type,
                           privacy, result.notes);
    }
    if (!output.isEmpty())
        result.components.append(
            QVariantMap{{QStringLiteral("identifier"), QStringLiteral("com.jamf.ddm-configuration-profile")},
                        {QStringLiteral("configuration"),
                         QVariantMap{{QStringLiteral("payloadDisplayName"), profile.name},
                                     {QStringLiteral("payloadContent"), output}}}});
    if (addPrivacyDeclaration) {
        if (const std::optional<QVariantMap> payload = DDM::privacyPayload(privacy, justification))
            result.components.append(
                BlueprintBody::declarationsComponent({{QStringLiteral("com.apple.configuration.app.settings"),
                                                       QStringLiteral("USER"), *payload}}));
    }
    return result;
}

QStringList redactedKeys(const ConfigValue& value) {
    QStringList keys;
    if (const ConfigDict* dict = value.asDict()) {
        for (const auto& [key, item] : *dict) {
            if (isMasked(item))
                keys << key;
            else
                keys << redactedKeys(item);
        }
        std::sort(keys.begin(), keys.end());
    } else if (const ConfigArray* array = value.asArray()) {
        for (const ConfigValue& item : *array)
            keys << redactedKeys(item);
    }
    return keys;
}

ConfigValue stripMasked(const ConfigValue& value) {
    if (const ConfigDict* dict = value.asDict()) {
        ConfigDict out;
        for (const auto& [key, item] : *dict)
            if (!isMasked(item))
                out.set(key, stripMasked(item));
        return ConfigValue(std::move(out));
    }
    if (const ConfigArray* array = value.asArray()) {
        ConfigArray out;
        for (const ConfigValue& item : *array)
            if (!isMasked(item))
                out.append(stripMasked(item));
        return ConfigValue(std::move(out));
    }
    return value;
}

QString refusedText(const QString& payloadType) {
    const QString base =
        QStringLiteral("Jamf blueprints don't accept this payload type. Keep it in a Jamf Pro profile");
    const auto row = nativeAlternatives().constFind(payloadType);
    if (row != nativeAlternatives().cend())
        return base + QStringLiteral(", or rebuild it as ") + row.value() + QLatin1Char('.');
    return base + QLatin1Char('.');
}

QString normalize(const QString& groupName) {
    const QString decomposed = groupName.normalized(QString::NormalizationForm_KD);
    QString folded;
    for (const char32_t c : decomposed.toUcs4()) {
        const QChar::Category cat = QChar::category(c);
        // Combining marks left by the decomposition are the diacritics.
        if (cat == QChar::Mark_NonSpacing || cat == QChar::Mark_SpacingCombining ||
            cat == QChar::Mark_Enclosing)
            continue;
        const bool alnum = QChar::isLetterOrNumber(c);
        folded += alnum ? QString::fromUcs4(&c, 1) : QStringLiteral(" ");
    }
    return folded.toCaseFolded()
        .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)
        .join(QLatin1Char(' '));
}

QList<PlatformClient::DeviceGroup> matchGroups(const QStringList& scopeGroups,
                                               const QList<PlatformClient::DeviceGroup>& deviceGroups) {
    QSet<QString> forms;
    for (const QString& name : scopeGroups)
        forms.insert(normalize(name));
    QList<PlatformClient::DeviceGroup> matched;
    for (const PlatformClient::DeviceGroup& group : deviceGroups)
        if (forms.contains(normalize(group.name)))
            matched.append(group);
    return matched;
}

std::optional<SourceProfile> readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    std::optional<ConfigValue> plain = PlistFile::decode(bytes);
    if (!plain) {
        try {
            const PlistImporter::Unwrapped inner = PlistImporter::unwrapCMSIfSigned(bytes);
            if (!inner.wasSigned)
                return std::nullopt;
            plain = PlistCodec::decode(inner.bytes);
        } catch (...) {
            return std::nullopt;
        }
    }
    const ConfigValue root = *plain;
    const ConfigDict* dict = root.asDict();
    if (!dict)
        return std::nullopt;
    SourceProfile profile;
    profile.id = QStringLiteral("file:") + path;
    const ConfigValue* name = dict->find(QStringLiteral("PayloadDisplayName"));
    profile.name = name && name->isString() ? name->string() : QFileInfo(path).completeBaseName();
    profile.payloads = payloadContent(*dict);
    profile.fromFile = true;
    return profile;
}

} // namespace ProfileConverter
