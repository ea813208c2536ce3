#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// Declarative device management declarations as loosely typed objects: key order
// in memory means nothing, the JSON renderings sort keys so that one value always
// gives one text and one server token.
namespace DDM {

struct PrivacyKey {
    QString key;
    QString label;
    QStringList values; // the first, "None", means "not set"
    friend bool operator==(const PrivacyKey&, const PrivacyKey&) = default;
};

// The privacy services the declaration card offers, in the order it lists them.
const QList<PrivacyKey>& privacyKeys();

struct PrivacyEntry {
    QString appKey;
    QMap<QString, QString> permissions; // service key -> chosen value
};

// {"Privacy": {"PermissionDefaults": {appKey: {...}}}}, or none without a
// justification or without any granted service.
std::optional<QVariantMap> privacyPayload(const QList<PrivacyEntry>& entries, const QString& justification);

// A name-based (version 5 style) UUID text from the seed's SHA-256 digest: the
// same seed gives the same identifier on every run and every Mac.
QString stableIdentifier(const QString& seed);

QVariantMap declaration(const QString& type, const QString& identifier, const QVariantMap& payload);

// SHA-256 of the object's compact, key-sorted JSON with "/" escaped, in lower-case
// hexadecimal; an object that cannot be written hashes as empty input.
QString serverToken(const QVariant& object);

QVariantMap activation(const QList<QVariantMap>& declarations, const QString& seed);

// A legacy-profile declaration for an https address with a host, or none.
std::optional<QVariantMap> legacy(const QString& profileURL, const QString& seed);

// Pretty, key-sorted JSON with "/" unescaped; empty text for anything JSON cannot hold.
QString json(const QVariant& value);

} // namespace DDM
