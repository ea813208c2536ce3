#include "DDM.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QUrl>

#include <cmath>

namespace DDM {

const QList<PrivacyKey>& privacyKeys() {
    static const QList<PrivacyKey> keys = {
        {"Accessibility", "Accessibility", {"None", "Allow"}},
        {"Camera", "Camera", {"None", "Allow"}},
        {"Microphone", "Microphone", {"None", "Allow"}},
        {"Bluetooth", "Bluetooth", {"None", "Allow"}},
        {"Dictation", "Dictation", {"None", "Allow"}},
        {"LocalNetwork", "Local Network", {"None", "Allow"}},
        {"Location", "Location", {"None", "WhileUsing", "Always"}},
    };
    return keys;
}

std::optional<QVariantMap> privacyPayload(const QList<PrivacyEntry>& entries, const QString& justification) {
    const QString reason = justification.trimmed();
    if (reason.isEmpty())
        return std::nullopt;
    QVariantMap result;
    for (const PrivacyEntry& entry : entries) {
        QVariantMap app{{"OrganizationJustification", reason}};
        bool granted = false;
        for (auto it = entry.permissions.cbegin(); it != entry.permissions.cend(); ++it) {
            if (it.value() != QLatin1String("None")) {
                app.insert(it.key(), it.value());
                granted = true;
            }
        }
        if (!granted)
            continue;
        result.insert(entry.appKey, app);
    }
    if (result.isEmpty())
        return std::nullopt;
    return QVariantMap{{"Privacy", QVariantMap{{"PermissionDefaults", result}}}};
}

QString stableIdentifier(const QString& seed) {
    QByteArray bytes = QCryptographicHash::hash(seed.toUtf8(), QCryptographicHash::Sha256).left(16);
    bytes[6] = char((quint8(bytes[6]) & 0x0F) | 0x50);
    bytes[8] = char((quint8(bytes[8]) & 0x3F) | 0x80);
    const QString hex = QString::fromLatin1(bytes.toHex()).toUpper();
    return hex.mid(0, 8) + '-' + hex.mid(8, 4) + '-' + hex.mid(12, 4) + '-' + hex.mid(16, 4) + '-' +
           hex.mid(20, 12);
}

namespace {

bool isJsonLeafOrContainer(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
    case QMetaType::QString:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    case QMetaType::Double:
        return std::isfinite(value.toDouble());
    case QMetaType::Float:
        return std::isfinite(value.toFloat());
    case QMetaType::QStringList:
        return true;
    case QMetaType::QVariantList:
        for (const QVariant& element : value.toList())
            if (!isJsonLeafOrContainer(element))
                return false;
        return true;
    case QMetaType::QVariantMap:
        for (const QVariant& element : value.toMap())
            if (!isJsonLeafOrContainer(element))
                return false;
        return true;
    case QMetaType::QVariantHash:
        for (const QVariant& element : value.toHash())
            if (!isJsonLeafOrContainer(element))
                return false;
        return true;
    default:
        // Dates, raw data, URLs and the like: the JSON writer would quietly turn
        // them into text, which no reader can tell from a real string.
        return false;
    }
}

// The document, or none when the value is not a top-level list or object of JSON values.
std::optional<QJsonDocument> document(const QVariant& value) {
    const int type = value.typeId();
    const bool container = type == QMetaType::QVariantList || type == QMetaType::QStringList ||
                           type == QMetaType::QVariantMap || type == QMetaType::QVariantHash;
    if (!container || !isJsonLeafOrContainer(value))
        return std::nullopt;
    return QJsonDocument::fromVariant(value);
}

} // namespace

QString serverToken(const QVariant& object) {
    QByteArray bytes;
    if (const auto doc = document(object)) {
        // "/" only ever occurs inside strings, so escaping every one keeps the
        // hashed bytes those of the writer that escapes it.
        bytes = doc->toJson(QJsonDocument::Compact).replace("/", "\\/");
    }
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QVariantMap declaration(const QString& type, const QString& identifier, const QVariantMap& payload) {
    QVariantMap object{{"Type", type}, {"Identifier", identifier}, {"Payload", payload}};
    const QString token = serverToken(object);
    object.insert("ServerToken", token);
    return object;
}

QVariantMap activation(const QList<QVariantMap>& declarations, const QString& seed) {
    QVariantList identifiers;
    for (const QVariantMap& each : declarations) {
        const QVariant identifier = each.value("Identifier");
        if (identifier.typeId() == QMetaType::QString)
            identifiers.append(identifier);
    }
    return declaration("com.apple.activation.simple", stableIdentifier(seed + ".activation"),
                       QVariantMap{{"StandardConfigurations", identifiers}});
}

std::optional<QVariantMap> legacy(const QString& profileURL, const QString& seed) {
    const QString trimmed = profileURL.trimmed();
    if (!trimmed.toLower().startsWith(QLatin1String("https://")))
        return std::nullopt;
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    return declaration("com.apple.configuration.legacy", stableIdentifier(seed),
                       QVariantMap{{"ProfileURL", trimmed}});
}

QString json(const QVariant& value) {
    const auto doc = document(value);
    if (!doc)
        return {};
    // Qt's writer sorts keys and leaves "/" unescaped, as this rendering wants.
    return QString::fromUtf8(doc->toJson(QJsonDocument::Indented));
}

} // namespace DDM
