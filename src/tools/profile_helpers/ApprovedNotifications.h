#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The apps that have notification settings for this user, read from the user's own
// notification preference file, with the raw values macOS keeps for each. Nothing is
// decoded: the report is a starting point for a payload.
class ApprovedNotifications {
public:
    struct Entry {
        QString name;
        QString id;
        std::optional<qint64> auth;
        qint64 flags = 0;
    };

    // Where an installed app with a bundle identifier lives, or none.
    using AppLookup = std::function<std::optional<QString>(const QString& bundleID)>;

    // The preference files, under the home folder, in the order they are tried.
    static const QStringList& candidates();
    // The apps in the standard application folders (and the user's own), by bundle identifier.
    static QHash<QString, QString> installedApps(const QString& home);

    struct Report {
        QString sourceName; // the file's name, "com.apple.ncprefs.plist"
        QList<Entry> entries;
    };
    // The first candidate that exists, read whole; none when it is missing, unreadable
    // or not the expected shape (the next candidate is not tried then).
    static std::optional<Report> read(const QString& home, const AppLookup& lookup);
    // "Source: <file>  (<n> apps)", then one block per app, an empty line between.
    static QString format(const Report& report);

    // The advice to grant Full Disk Access only where the system has that permission.
    static QString failureText(bool fullDiskAccessApplies = true);
};
