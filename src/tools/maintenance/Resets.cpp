/*
 * Runs system repair commands and turns each result into one block of text for the page. Each
 * repair raises the busy flag, awaits its commands, replaces the output and then lowers the flag,
 * so listeners see the new text before the page goes idle. The flag only informs: the repairs
 * don't test it, so holding back a second one is up to the caller. Clearing the icon cache is the
 * one repair that deletes files itself, and it does so only after the folder has passed a path
 * check.
 */
#include "Resets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

const QString Resets::lsregister = QStringLiteral("/System/Library/Frameworks/CoreServices.framework/"
                                                  "Frameworks/LaunchServices.framework/Support/lsregister");

namespace {

// Removes a file, a link (never what it points to) or a folder with its contents.
bool removeItem(const QString& path) {
    const QFileInfo info(path);
    // exists() follows links and is false for one whose target is gone, so the link test is needed
    // to remove dangling links too.
    if (!info.exists() && !info.isSymLink())
        return false;
    // isDir() is also true for a link to a folder. Without the second test the recursive removal
    // would be started on a link; instead the link itself is unlinked below.
    if (info.isDir() && !info.isSymLink())
        return QDir(path).removeRecursively();
    return QFile::remove(path);
}

} // namespace

QStringList Resets::systemCacheRoots() {
    // On macOS /var is a link to /private/var, so the same folder can be reported in either
    // spelling.
    return {QStringLiteral("/var/folders/"), QStringLiteral("/private/var/folders/")};
}

Resets::Resets(CommandRunner& runner, QStringList cacheRoots, QObject* parent)
    : QObject(parent), m_runner(runner), m_cacheRoots(std::move(cacheRoots)) {}

QString Resets::report(const QString& title, const ShellResult& result) {
    const QString body = result.combined().trimmed();
    const QString header = QStringLiteral("== ") + title + QStringLiteral(" ==\n");
    if (result.status != 0)
        return header + QStringLiteral("Failed or cancelled (exit ") + QString::number(result.status) +
               QStringLiteral("):\n") + body;
    return header + (body.isEmpty() ? QStringLiteral("Done.") : body);
}

// Both the raw and the cleaned path must lie under the same root: "/var/folders/../../etc" begins
// with the root but cleans to "/etc/" and is refused. cleanPath drops a trailing slash, so one is
// put back to match roots that end in "/". An empty path matches neither system root.
bool Resets::isUserCacheDir(const QString& dir, const QStringList& roots) {
    // Cleaned as well, so "/var/folders/../.." cannot lead out of the cache tree.
    const QString clean = QDir::cleanPath(dir) + QLatin1Char('/');
    for (const QString& root : roots)
        if (dir.startsWith(root) && clean.startsWith(root))
            return true;
    return false;
}

void Resets::setOutput(const QString& text) {
    m_output = text;
    emit changed();
}

void Resets::setBusy(bool busy) {
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit changed();
}

// Title and command are taken by value because the coroutine outlives the callers' temporaries: it
// is suspended while the administrator command runs.
QCoro::Task<void> Resets::admin(QString title, QString command) {
    setBusy(true);
    const ShellResult result = co_await m_runner.runAsAdmin(command + QStringLiteral(" 2>&1"));
    setOutput(report(title, result));
    setBusy(false);
}

QCoro::Task<void> Resets::flushDNS() {
    // Joined with ";" so that mDNSResponder gets its signal even when the first command fails; the
    // exit status reported is that of killall.
    return admin(QStringLiteral("Flush DNS"),
                 QStringLiteral("/usr/bin/dscacheutil -flushcache; /usr/bin/killall -HUP mDNSResponder"));
}

QCoro::Task<void> Resets::rebuildSpotlight() {
    // The command only erases the index and returns; Spotlight builds the new one in the
    // background afterwards.
    return admin(QStringLiteral("Rebuild Spotlight"), QStringLiteral("/usr/bin/mdutil -E /"));
}

QCoro::Task<void> Resets::rebuildLaunchServices() {
    setBusy(true);
    const QString title = QStringLiteral("Rebuild Launch Services");
    const QStringList gcArgs{QStringLiteral("-gc")};
    const ShellResult gc = co_await m_runner.run(lsregister, gcArgs);
    // A failed clean-up ends the repair with its own report, and the rebuild is not started. After
    // a good one, only the rebuild's result is shown.
    if (gc.status != 0) {
        setOutput(report(title, gc));
    } else {
        const QStringList rebuildArgs{QStringLiteral("-r"), QStringLiteral("-f"), QStringLiteral("-all"),
                                      QStringLiteral("local,system,user")};
        const ShellResult rebuild = co_await m_runner.run(lsregister, rebuildArgs);
        setOutput(report(title, rebuild));
    }
    setBusy(false);
}

QCoro::Task<void> Resets::restartDockAndFinder() {
    setBusy(true);
    // macOS starts both again by itself once they are killed, so nothing here launches them.
    const QStringList args{QStringLiteral("Dock"), QStringLiteral("Finder")};
    const ShellResult result = co_await m_runner.run(QStringLiteral("/usr/bin/killall"), args);
    setOutput(report(QStringLiteral("Restart Dock and Finder"), result));
    setBusy(false);
}

QCoro::Task<void> Resets::clearIcons() {
    setBusy(true);
    const QStringList confArgs{QStringLiteral("DARWIN_USER_CACHE_DIR")};
    // The exit status isn't looked at; the path test below decides, and a failed call that printed
    // nothing is refused there.
    const ShellResult conf = co_await m_runner.run(QStringLiteral("/usr/bin/getconf"), confArgs);
    const QString dir = conf.out.trimmed();
    if (!isUserCacheDir(dir, m_cacheRoots)) {
        setOutput(QStringLiteral("Unexpected cache path ") + dir + QStringLiteral(". Nothing was removed."));
        setBusy(false);
        co_return;
    }
    // Holds only the names whose removal succeeded. One that was absent or couldn't be fully
    // deleted is left out without stopping the others.
    QStringList removed;
    for (const QString& name :
         {QStringLiteral("com.apple.iconservices"), QStringLiteral("com.apple.iconservicesagent"),
          QStringLiteral("com.apple.dock.iconcache")})
        if (removeItem(QDir(dir).filePath(name)))
            removed.append(name);
    // Killed only after the removal, so the processes that come back don't load the old cache
    // files.
    const QStringList killArgs{QStringLiteral("iconservicesagent"), QStringLiteral("Dock")};
    const ShellResult kill = co_await m_runner.run(QStringLiteral("/usr/bin/killall"), killArgs);
    // Only a clean exit of killall tells the user the Dock restarted.
    const QString restarted =
        kill.status == 0
            ? QStringLiteral("Restarted the Dock. Log out and back in if an icon is still stale.")
            : QStringLiteral("Couldn't restart the Dock (exit ") + QString::number(kill.status) +
                  QStringLiteral(").");
    setOutput(QStringLiteral("== Clear icon cache ==\nRemoved: ") +
              (removed.isEmpty() ? QStringLiteral("nothing (already clear or protected)")
                                 : removed.join(QStringLiteral(", "))) +
              QLatin1Char('\n') + restarted);
    setBusy(false);
}

void Resets::workFailed(const QString& failure) {
    // Appended, not replaced, so the text of the last repair stays readable above the failure.
    m_output += (m_output.isEmpty() ? QString() : QStringLiteral("\n")) + failure;
    m_busy = false;
    emit changed();
}
