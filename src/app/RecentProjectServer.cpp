#include "RecentProjectServer.h"

#include "catalog_io/ProjectDocument.h"
#include "model/UserFacingError.h"
#include "platform/Defaults.h"
#include "platform/UserDefaults.h"
#include "services/JamfProClient.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QDateTime& referenceDate() {
    static const QDateTime d(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    return d;
}

double toReferenceSeconds(const QDateTime& date) {
    return double(referenceDate().msecsTo(date)) / 1000.0;
}

QDateTime fromReferenceSeconds(double seconds) {
    return referenceDate().addMSecs(qint64(seconds * 1000.0));
}

} // namespace

QString RecentProjectServer::projectKey(const QString& projectPath) {
    return QDir::cleanPath(QFileInfo(projectPath).absoluteFilePath());
}

QHash<QString, RecentProjectServer::Entry> RecentProjectServer::remembered() const {
    QHash<QString, Entry> out;
    const std::optional<QByteArray> stored = Defaults::recentProjectServers.stored();
    if (!stored)
        return out;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(*stored, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return out;
    const QJsonObject root = doc.object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        const QJsonObject e = it.value().toObject();
        const QJsonValue server = e.value(QStringLiteral("server"));
        const QJsonValue date = e.value(QStringLiteral("date"));
        if (!it.value().isObject() || !server.isString() || !date.isDouble())
            return {}; // a map that does not decode counts as empty
        out.insert(it.key(), {server.toString(), fromReferenceSeconds(date.toDouble())});
    }
    return out;
}

void RecentProjectServer::record(const QString& server, const QString& projectPath,
                                 const QDateTime& date) const {
    QHash<QString, Entry> map = remembered();
    map.insert(projectKey(projectPath), {server, date});
    QJsonObject root;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        root.insert(it.key(), QJsonObject{{QStringLiteral("server"), it->server},
                                          {QStringLiteral("date"), toReferenceSeconds(it->date)}});
    if (!Defaults::recentProjectServers.set(QJsonDocument(root).toJson(QJsonDocument::Compact)))
        qWarning("The server of a recent project could not be saved: %s",
                 qUtf8Printable(UserDefaults::standard().saveProblem()));
}

std::optional<QString> RecentProjectServer::lastServer(const std::optional<Entry>& entry,
                                                       const IconLibrary& icons) {
    const UploadedIcon* latest = nullptr;
    for (const UploadedIcon& icon : icons) {
        if (icon.server.isEmpty())
            continue;
        if (!latest || icon.uploadedAt > latest->uploadedAt)
            latest = &icon;
    }
    if (!entry && !latest)
        return std::nullopt;
    if (!latest)
        return entry->server;
    if (!entry)
        return latest->server;
    return latest->uploadedAt > entry->date ? latest->server : entry->server;
}

std::optional<QString> RecentProjectServer::host(const QString& server) {
    return JamfProClient::serverHost(server);
}

std::optional<QString> RecentProjectServer::match(const std::optional<QString>& server,
                                                  const QList<JamfProConnection>& connections) {
    if (!server)
        return std::nullopt;
    const auto wanted = host(*server);
    if (!wanted)
        return std::nullopt;
    for (const JamfProConnection& c : connections)
        if (host(c.serverURL) == wanted)
            return c.id;
    return std::nullopt;
}

std::optional<QString> RecentProjectServer::suggestion(const QString& projectPath,
                                                       const QList<JamfProConnection>& connections,
                                                       const std::optional<QString>& activeID) const {
    const QHash<QString, Entry> map = remembered();
    std::optional<Entry> entry;
    if (const auto it = map.constFind(projectKey(projectPath)); it != map.constEnd())
        entry = *it;
    IconLibrary icons;
    QFile file(projectPath);
    if (file.open(QIODevice::ReadOnly)) {
        try {
            icons = ProjectDocument::decode(file.readAll()).iconLibrary;
        } catch (const UserFacingError&) {
            icons.clear();
        }
    }
    if (const auto id = match(lastServer(entry, icons), connections))
        return id;
    if (activeID)
        return activeID;
    if (!connections.isEmpty())
        return connections.first().id;
    return std::nullopt;
}
