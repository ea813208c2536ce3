#pragma once

#include "services/JamfProConnection.h"

#include "model/UploadedIcon.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// Which Jamf Pro server each project file was last opened against, and from
// that (or from the newer icon uploaded from the project) the saved connection
// to suggest when it is opened again. Stored in Defaults::recentProjectServers
// as compact JSON data: project path → {"server", "date"} with the date in
// seconds since 1 January 2001 UTC.
class RecentProjectServer {
public:
    struct Entry {
        QString server; // the connection's server URL exactly as saved
        QDateTime date;
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    // Unreadable stored data reads as an empty map.
    QHash<QString, Entry> remembered() const;
    // Replaces the project's entry and stores the whole map.
    void record(const QString& server, const QString& projectPath, const QDateTime& date) const;
    // The connection to preselect: the one whose host matches the newer of the
    // remembered server and the project's latest icon server; else the active
    // one; else the first; none without connections.
    std::optional<QString> suggestion(const QString& projectPath, const QList<JamfProConnection>& connections,
                                      const std::optional<QString>& activeID) const;

    // The project file's key: its absolute path with "." and ".." removed
    // (symbolic links are not resolved).
    static QString projectKey(const QString& projectPath);
    static std::optional<QString> lastServer(const std::optional<Entry>& entry, const IconLibrary& icons);
    // The first connection on the same host (lower-cased; scheme, port and path do not count).
    static std::optional<QString> match(const std::optional<QString>& server,
                                        const QList<JamfProConnection>& connections);
    // The host of a server text once normalised, lower-cased; none when it has none.
    static std::optional<QString> host(const QString& server);
};
