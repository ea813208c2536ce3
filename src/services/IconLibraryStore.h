#pragma once

#include "model/UploadedIcon.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

// The icons uploaded to or found on every Jamf Pro server, kept across projects and
// launches in one JSON file and answered per server. Main thread only.
class IconLibraryStore : public QObject {
    Q_OBJECT
public:
    // The process-wide library at defaultFilePath(), loaded on first use, never freed.
    static IconLibraryStore& shared();
    // "Plumora/icon-library.json" in the user's data folder.
    static QString defaultFilePath();

    // Loads the file once; a file that cannot be read or decoded gives an empty
    // library and is moved aside before the first save, never overwritten.
    explicit IconLibraryStore(QString filePath, QObject* parent = nullptr);

    const QList<UploadedIcon>& icons() const { return m_icons; }
    // The records of one server; none, or a text without a host, gives them all.
    QList<UploadedIcon> icons(const std::optional<QString>& server) const;

    // Adds the icon, replacing one with the same identifier and server, and saves.
    void insert(const UploadedIcon& icon);
    // Adds the icons not yet known (first one wins) and saves; an empty list is a no-op.
    void merge(const QList<UploadedIcon>& icons);
    // Removes that icon of that server and saves.
    void remove(const QString& id, const QString& server);

    const QString& filePath() const { return m_filePath; }
    // Why the last save failed, for the user ("The icon library couldn't be saved: …");
    // empty once a save works. The icons stay in memory either way.
    const QString& saveProblem() const { return m_saveProblem; }

    // The highest icon number that discovery found on a server in this run: 0 for a
    // server never scanned. A scan starts after it. Only discovery advances it; an
    // upload does not, so a scan after an upload still finds the icons numbered below
    // the uploaded one. Servers count as one when their hosts match (as for records).
    int discoveryMark(const QString& server) const;
    // Raises the mark to `number`; a lower number leaves it.
    void advanceDiscoveryMark(const QString& server, int number);

    // The lower-case host name of a server text after normalising it; none when it
    // has no host. Scheme, port, path and letter case do not count.
    static std::optional<QString> hostKey(const QString& server);
    static bool sameIcon(const UploadedIcon& a, const UploadedIcon& b);

    // The library file's bytes: an indented JSON array, keys sorted, dates in UTC to
    // the second; and the strict reading of it (every key required, no fractions).
    static QByteArray encode(const QList<UploadedIcon>& icons);
    static std::optional<QList<UploadedIcon>> decode(const QByteArray& bytes);

signals:
    void iconsChanged();
    void saveProblemChanged();

private:
    void save();
    bool setUnreadableFileAside(QString& error);

    QList<UploadedIcon> m_icons;
    QHash<QString, int> m_discoveryMark; // by host key ("" for none)
    QString m_filePath;
    QString m_saveProblem;
    bool m_unreadableFileInPlace = false;
};
