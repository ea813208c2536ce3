#pragma once

#include <QHash>
#include <QJsonObject>
#include <QString>

#include <optional>

// One saved Jamf Pro connection. Its client secret is not part of it: it lives in
// the keychain under the account `id`.
struct JamfProConnection {
    QString id; // UUID text, upper case
    QString name;
    QString serverURL; // as saved; normalised when a client is built
    QString clientID;

    friend bool operator==(const JamfProConnection&, const JamfProConnection&) = default;

    // The saved form: an object of four strings.
    QJsonObject toJSON() const;
    // All four members must be strings and "id" a UUID text; others are ignored.
    static std::optional<JamfProConnection> fromJSON(const QJsonObject& object);
};

inline size_t qHash(const JamfProConnection& c, size_t seed = 0) {
    return qHashMulti(seed, c.id, c.name, c.serverURL, c.clientID);
}
