#pragma once

#include "exec/CommandRunner.h"
#include "tools/diagnostics/InventoryApp.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Where application bundles are looked for, how one is inspected and how the list is
// written as CSV. Every command runs as the user; nothing on disk changes.
namespace AppInventory {

struct SpctlVerdict {
    bool accepted = false;
    QString source;
};

// The current user's home folder, without a trailing slash.
QString homePath();

// "/Applications", "/System/Applications", then the home's "Applications".
QStringList standardFolders(const QString& home = homePath());
// Bundles directly in each folder or one subfolder level down; synchronous file-system work.
QStringList appBundles(const QStringList& folders);
// Spotlight's bundles (/usr/bin/mdfind) in the home folder and /Users/Shared outside the
// standard folders.
QCoro::Task<QStringList> appsElsewhere(const QString& home, CommandRunner& runner);
QStringList filterSpotlight(const QString& output, const QString& home);
bool isOutsideApplications(const QString& path, const QString& home);
QString location(const QString& path, const QString& home);

// Reads /usr/bin/codesign, /usr/sbin/spctl and /usr/bin/lipo. None when the path is no
// bundle folder; no command runs then.
QCoro::Task<std::optional<InventoryApp>> inspect(const QString& bundlePath, CommandRunner& runner);
SpctlVerdict parseSpctl(const QString& text);
QStringList parseArchs(const QString& text);

QString csv(const QList<InventoryApp>& apps, const QString& home = homePath());

} // namespace AppInventory
