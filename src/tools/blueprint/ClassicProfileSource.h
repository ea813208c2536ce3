#pragma once

#include "model/ConfigDict.h"
#include "services/PlatformClient.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <optional>

// A profile's Jamf Pro scope reduced to what the blueprint tools show and check.
struct SourceScope {
    bool allComputers = false;
    QStringList groups; // computer-group names among the targets, in document order
    int computers = 0;
    int limitations = 0;
    int exclusions = 0;

    // "all computers, 2 groups, 1 computer directly", or "Not scoped".
    QString summary() const;
    bool isScoped() const {
        return allComputers || !groups.isEmpty() || computers || limitations || exclusions;
    }

    friend bool operator==(const SourceScope&, const SourceScope&) = default;
};
size_t qHash(const SourceScope& scope, size_t seed = 0);

// A macOS configuration profile as the blueprint tools handle it, read from Jamf
// Pro ("id" = its decimal identifier) or from a file ("file:" + path).
struct SourceProfile {
    QString id;
    QString name;
    QList<ConfigDict> payloads;
    SourceScope scope;
    bool fromFile = false;

    // Identity is the identifier and the name; the payloads take no part.
    friend bool operator==(const SourceProfile& a, const SourceProfile& b) {
        return a.id == b.id && a.name == b.name;
    }
};
size_t qHash(const SourceProfile& profile, size_t seed = 0);

// The root's "PayloadContent" when it is a list of dictionaries, else empty.
QList<ConfigDict> payloadContent(const ConfigDict& root);

// Readers of the Classic API's XML. They never fail: a missing element gives
// empty text, empty lists, zero counts or the fallback name.
namespace ClassicProfileXML {

using Entry = QPair<QString, QString>; // identifier, name

// The five predefined entities, ampersands last, each replaced once.
QString decodeEntities(QString text);
QList<Entry> list(const QString& xml);
// The inner text of the first <name>…</name> element, undecoded.
std::optional<QString> section(const QString& name, const QString& text);
// Capture group 1 of every match (the whole match when the pattern has no group).
QStringList all(const QString& pattern, const QString& text);
SourceProfile detail(const QString& xml, const QString& id);

// The PUT body that clears every target, limitation and exclusion.
extern const char emptyScopeBody[];

} // namespace ClassicProfileXML

// The Classic API operations on macOS configuration profiles, through the gateway.
namespace ClassicProfiles {

// Sorted by name ignoring case; equal names keep the server's order.
QCoro::Task<QList<ClassicProfileXML::Entry>> list(std::shared_ptr<PlatformClient> client);
QCoro::Task<SourceProfile> profile(std::shared_ptr<PlatformClient> client, QString id);
// Empties the scope and reads the profile back; a profile that still reads as
// scoped fails with status 200.
QCoro::Task<> unscope(std::shared_ptr<PlatformClient> client, QString id);

} // namespace ClassicProfiles
