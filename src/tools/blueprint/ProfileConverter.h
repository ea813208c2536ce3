#pragma once

#include "model/ConfigValue.h"
#include "services/PlatformClient.h"
#include "tools/blueprint/ClassicProfileSource.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// Turns a configuration profile into blueprint components, with a note per
// payload on what was carried over, left out, masked or replaced.
namespace ProfileConverter {

struct Note {
    enum class Kind { included, skipped, warning, upgrade };
    Kind kind = Kind::included;
    QString payloadType; // "?" for a payload without one
    QString text;
    friend bool operator==(const Note&, const Note&) = default;
};
size_t qHash(const Note& note, size_t seed = 0);

struct Result {
    QVariantList components; // JSON-ready dictionaries
    QList<Note> notes;
};

// Payload types that blueprints do not accept.
const QSet<QString>& refused();
// Payload type -> the native replacement worth suggesting.
const QMap<QString, QString>& nativeAlternatives();
// Values (lower-cased) that stand for a secret Jamf Pro did not return.
const QSet<QString>& redactedMarkers();
// PPPC service key -> key of the privacy declaration, in ascending service order.
const QMap<QString, QString>& privacyUpgrade();

Result convert(const SourceProfile& profile, bool addPrivacyDeclaration, const QString& justification);
QStringList redactedKeys(const ConfigValue& value);
ConfigValue stripMasked(const ConfigValue& value);
QString refusedText(const QString& payloadType);
// Case- and diacritic-folded, punctuation turned into single spaces.
QString normalize(const QString& groupName);
QList<PlatformClient::DeviceGroup> matchGroups(const QStringList& scopeGroups,
                                               const QList<PlatformClient::DeviceGroup>& deviceGroups);
// A plain or signed (CMS) .mobileconfig; none for anything else. The signature
// is not checked: only the profile inside is read.
std::optional<SourceProfile> readFile(const QString& path);

} // namespace ProfileConverter
