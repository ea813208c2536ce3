#pragma once

#include "BundleEntry.h"
#include "model/ConfigDict.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Applications offered by bundle identifier: a fixed list of well-known apps
// joined with the apps installed on this Mac, plus the small fixed tables of
// values Setup Checklist steps and the Welcome screen accept.
namespace BundleCatalog {

struct ScriptKey {
    QString key;
    QString title;
    QString help;
};

struct LabelledValue {
    QString value;
    QString label;
};

const QList<BundleEntry>& curated();

// The Info.plist dictionary of the bundle at `bundlePath`, or none when it
// cannot be read.
std::optional<ConfigDict> infoDictionary(const QString& bundlePath);

// Folders scanned for installed apps: "/Applications", then "/System/Applications".
const QStringList& defaultFolders();
// Reads the direct ".app" children of each folder (code-point order per
// folder); the first app to claim a bundle identifier wins. Folders that
// cannot be listed are skipped.
QList<BundleEntry> scanInstalledApps(const QStringList& folders = defaultFolders());
// The scan of the default folders, made once per process; callers arriving
// during the first scan wait for it.
const QList<BundleEntry>& installedApps();

// The fixed list, then the installed apps it lacks.
QList<BundleEntry> all();
QList<BundleEntry> all(const QList<BundleEntry>& installed);
// Up to 24 entries whose name, bundle identifier or category contains the
// text, case-insensitively; an empty text matches everything.
QList<BundleEntry> search(const QString& text);
QList<BundleEntry> search(const QString& text, const QList<BundleEntry>& entries);
// The fixed list's name, else the identifier's last dot-separated component,
// else the identifier itself. Never scans.
QString name(const QString& bundleID);

const QList<ScriptKey>& scriptKeys();
const QStringList& windowPositions();
const QList<LabelledValue>& urlSchemes();
const QList<LabelledValue>& utis();
const QStringList& languages();

} // namespace BundleCatalog
