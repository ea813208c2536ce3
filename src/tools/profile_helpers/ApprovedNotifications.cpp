#include "ApprovedNotifications.h"

#include "model/ConfigDict.h"
#include "platform/PlistFile.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

const QStringList& ApprovedNotifications::candidates() {
    static const QStringList files{
        QStringLiteral("Library/Group Containers/group.com.apple.usernoted/Library/Preferences/"
                       "group.com.apple.usernoted.plist"),
        QStringLiteral("Library/Preferences/com.apple.ncprefs.plist")};
    return files;
}

QHash<QString, QString> ApprovedNotifications::installedApps(const QString& home) {
    QHash<QString, QString> apps;
    const QStringList folders{QStringLiteral("/Applications"), QStringLiteral("/Applications/Utilities"),
                              QStringLiteral("/System/Applications"),
                              QStringLiteral("/System/Applications/Utilities"),
                              QDir(home).filePath(QStringLiteral("Applications"))};
    for (const QString& folder : folders) {
        const QDir dir(folder);
        for (const QString& bundle : dir.entryList({QStringLiteral("*.app")}, QDir::Dirs)) {
            const QString path = dir.filePath(bundle);
            const auto info = PlistFile::readDictionary(path + QStringLiteral("/Contents/Info.plist"));
            const ConfigValue* id = info ? info->find(QStringLiteral("CFBundleIdentifier")) : nullptr;
            if (id && id->asString() && !apps.contains(*id->asString()))
                apps.insert(*id->asString(), path);
        }
    }
    return apps;
}

std::optional<ApprovedNotifications::Report> ApprovedNotifications::read(const QString& home,
                                                                         const AppLookup& lookup) {
    const QDir dir(home);
    const auto found = std::find_if(candidates().cbegin(), candidates().cend(), [&](const QString& file) {
        return QFileInfo::exists(dir.filePath(file));
    });
    if (found == candidates().cend())
        return std::nullopt;
    const auto root = PlistFile::readDictionary(dir.filePath(*found));
    const ConfigValue* apps = root ? root->find(QStringLiteral("apps")) : nullptr;
    if (!apps || !apps->isArray())
        return std::nullopt;
    Report report;
    report.sourceName = QFileInfo(*found).fileName();
    for (const ConfigValue& app : apps->array()) {
        if (!app.isDict())
            return std::nullopt;
        const ConfigDict& values = app.dict();
        const ConfigValue* id = values.find(QStringLiteral("bundle-id"));
        if (!id || !id->asString())
            continue;
        Entry entry;
        entry.id = *id->asString();
        const std::optional<QString> path = lookup ? lookup(entry.id) : std::nullopt;
        entry.name = path ? QFileInfo(*path).completeBaseName() : entry.id;
        if (const ConfigValue* auth = values.find(QStringLiteral("auth")); auth && auth->asInt())
            entry.auth = *auth->asInt();
        if (const ConfigValue* flags = values.find(QStringLiteral("flags")); flags && flags->asInt())
            entry.flags = *flags->asInt();
        report.entries.append(entry);
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(report.entries.begin(), report.entries.end(),
                     [&](const Entry& a, const Entry& b) { return collator.compare(a.name, b.name) < 0; });
    return report;
}

QString ApprovedNotifications::format(const Report& report) {
    QStringList blocks{QStringLiteral("Source: ") + report.sourceName + QStringLiteral("  (") +
                       QString::number(report.entries.size()) + QStringLiteral(" apps)")};
    for (const Entry& e : report.entries)
        blocks << e.name + QStringLiteral("\n  Bundle ID: ") + e.id + QStringLiteral("\n  auth: ") +
                      (e.auth ? QString::number(*e.auth) : QStringLiteral("n/a")) +
                      QStringLiteral("   flags: 0x") + QString::number(e.flags, 16);
    // The header ends in two line feeds even when no app follows.
    return report.entries.isEmpty() ? blocks.first() + QStringLiteral("\n\n")
                                    : blocks.join(QStringLiteral("\n\n"));
}

QString ApprovedNotifications::failureText(bool fullDiskAccessApplies) {
    if (!fullDiskAccessApplies)
        return QStringLiteral("Couldn't read the notification preferences. They are a macOS file "
                              "(~/Library/Preferences/com.apple.ncprefs.plist) this system doesn't have.");
    return QStringLiteral(
        "Couldn't read the notification preferences. If macOS blocked it, give Tessellon Full "
        "Disk Access in Privacy & Security.");
}
