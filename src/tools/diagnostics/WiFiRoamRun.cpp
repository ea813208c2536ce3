/*
 * Starts, collects, cancels and zips Wi-Fi test runs, with the privileged work done by shell
 * commands sent through the runner. start() stores the run folder, start time and mode in the user
 * defaults, and stop() reads them back, runs the collect script and adds the notes to the run. A
 * non-empty stored folder is what marks a test as active, so it is cleared only once the test has
 * ended or turns out to be unusable. stop() and cancel() can overlap at their co_await points and
 * coordinate through m_collecting, m_cancelling and m_collectRun. The page learns of new state
 * through changed().
 */
#include "tools/diagnostics/WiFiRoamRun.h"

#include "exec/CommandRunner.h"
#include "exec/Completion.h"
#include "exec/Exporter.h"
#include "exec/Shell.h"
#include "model/Clock.h"
#include "model/TextTrim.h"
#include "model/Uuid.h"
#include "model/WholeFile.h"
#include "platform/Defaults.h"
#include "platform/LoginName.h"
#include "platform/StandIn.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

const QString notesFile = QStringLiteral("test-notes.txt");

// A wdutil snapshot the scripts saved in the run folder; one that can't be opened is
// unread, with the system's reason, never "not connected".
WiFiRoam::Info snapshot(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        WiFiRoam::Info info;
        info.unread = QFileInfo(path).fileName() + QStringLiteral(" couldn't be read: ") + file.errorString();
        return info;
    }
    return WiFiRoam::parseInfo(QString::fromUtf8(file.readAll()));
}

// Adds the notes to the notes file the start script made, written whole: false when it
// can't be read or the new file can't be written, and then the old one stays as it was
// rather than cut after part of the notes.
bool appendNotes(const QString& path, const QString& notes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray before = file.readAll();
    // The permissions are read from the old file because saving puts a new one in its place, which
    // would otherwise not carry them over.
    const QFileDevice::Permissions permissions = file.permissions();
    file.close();
    // save() gives back something that tests true on failure, hence the negation.
    return !WholeFile::save(path, before + notes.toUtf8(), permissions);
}

// The reason the start script gave for a step it could not do, after the step's marker
// ("NO LOGGING: "), without the shell's "zsh:12: " in front; none when the step was done.
std::optional<QString> notDone(const QString& out, const QString& marker) {
    for (const QString& line : out.split(u'\n')) {
        if (!line.startsWith(marker))
            continue;
        static const QRegularExpression shellPrefix(QStringLiteral("^zsh:\\d+: "));
        // Trimming comes first because the pattern is anchored at the start of the text. "NO
        // LOGGING: zsh:12: command not found: wdutil" becomes "command not found: wdutil". A
        // marker with nothing after it still counts as a step that was not done and gets the
        // general reason.
        const QString reason = line.mid(marker.size()).trimmed().remove(shellPrefix);
        return reason.isEmpty() ? QStringLiteral("wdutil failed") : reason;
    }
    return std::nullopt;
}

// How messages name the runs' folder: by its place on the Desktop, else by its path (a
// home without a Desktop keeps it in the home folder).
QString rootName(const QString& root) {
    return Exporter::isDesktop(QFileInfo(root).path()) ? QStringLiteral("WiFi6E-Test on the Desktop")
                                                       : QDir::toNativeSeparators(QDir::cleanPath(root));
}

// The path is cleaned first because fileName() is empty for a path that ends in a slash: "/a/run/"
// gives "run".
QString folderName(const QString& path) {
    return QFileInfo(QDir::cleanPath(path)).fileName();
}

// The value after "key:" on the first line that starts with it.
QString profilerValue(const QString& out, const QString& key) {
    // The report indents its lines, so each is trimmed before the comparison. The colon is part of
    // the match, so "Model" does not pick up "Model Name: MacBook Pro". Without a matching line
    // the result is empty.
    for (const QString& line : out.split(u'\n', Qt::SkipEmptyParts)) {
        const QString trimmed = trimmedSpacesAndTabs(line);
        if (trimmed.startsWith(key + u':'))
            return trimmedSpacesAndTabs(trimmed.mid(trimmed.indexOf(u':') + 1));
    }
    return {};
}

// Waits without blocking the event loop, so signals and other coroutines go on meanwhile. The
// timer is tied to the application object and does not fire once that is gone.
QCoro::Task<void> timerPause(int milliseconds) {
    Completion<bool> done;
    QTimer::singleShot(milliseconds, QCoreApplication::instance(), [done] { done.complete(true); });
    co_await done;
}

// The first folder on the way from "/" down to `path`, `path` included, that is a link.
std::optional<QString> firstLink(const QString& path) {
    // For "/Users/a/b" this tests "/Users", "/Users/a" and "/Users/a/b" in turn. A part that does
    // not exist is no link and passes, so the path may name a folder still to be made.
    QString walked;
    for (const QString& part : path.split(u'/', Qt::SkipEmptyParts)) {
        walked += u'/' + part;
        if (QFileInfo(walked).isSymLink())
            return walked;
    }
    return std::nullopt;
}

// Seconds since 1970 that a start could have written: finite, after 1970, before the
// year 10000.
bool usableStart(double start) {
    // The upper bound also keeps the start within a qint64 when stop() turns it into milliseconds.
    return std::isfinite(start) && start > 0 && start < 253402300800.0;
}

} // namespace

// Fills in the sources that were left empty, so that the other methods can call them without a
// check. The user name is the exception: userName() chooses between the source and the real one at
// each call.
WiFiRoamRun::WiFiRoamRun(CommandRunner& runner, UserDefaults& defaults, Sources sources, QObject* parent)
    : QObject(parent), m_runner(runner), m_defaults(defaults), m_sources(std::move(sources)) {
    m_root = m_sources.root.isEmpty() ? WiFiRoam::root().toLocalFile() : m_sources.root;
    // The root is compared as text with paths that firstLink() joins with single slashes, so a
    // doubled or trailing slash here would make equal folders look different.
    m_root = QDir::cleanPath(m_root);
    if (!m_sources.computerName)
        m_sources.computerName = [] { return QSysInfo::machineHostName(); };
    if (!m_sources.osVersion)
        m_sources.osVersion = [] { return QVersionNumber::fromString(QSysInfo::productVersion()); };
    if (!m_sources.reveal)
        m_sources.reveal = [](const QList<QUrl>& files) { StandIn::reveal(files); };
    if (!m_sources.pause)
        m_sources.pause = timerPause;
    // Another page (or window) may start or end the test.
    Defaults::wifiRoamActiveFolder.observe(
        this, [this] { emit changed(); }, m_defaults);
}

// The texts may still change during a test: stop() writes them as they stand when the collection
// has ended, but prefers the stored mode to the one here.
void WiFiRoamRun::setDetails(const WiFiRoam::Details& details) {
    m_details = details;
    emit changed();
}

QString WiFiRoamRun::activeFolder() const {
    return Defaults::wifiRoamActiveFolder.value(m_defaults);
}

double WiFiRoamRun::activeStart() const {
    return Defaults::wifiRoamActiveStart.value(m_defaults);
}

QString WiFiRoamRun::activeMode() const {
    return Defaults::wifiRoamActiveMode.value(m_defaults);
}

void WiFiRoamRun::setOutput(const QString& output) {
    m_output = output;
    emit changed();
}

// Signals on every call, even when the flag keeps its value, so listeners must cope with repeats.
void WiFiRoamRun::setFlag(bool& flag, bool value) {
    flag = value;
    emit changed();
}

// Start time and mode stay in the defaults. They mean nothing without a folder, since isActive()
// looks at the folder alone.
void WiFiRoamRun::clearActiveFolder() {
    Defaults::wifiRoamActiveFolder.set(QString(), m_defaults);
}

QString WiFiRoamRun::userName() const {
    if (m_sources.userName)
        return m_sources.userName();
    return LoginName::current();
}

// Checks the target, runs the start script as root and stores the run only after the script has
// confirmed it, so a refused or failed start does not leave a test marked as active.
QCoro::Task<void> WiFiRoamRun::start() {
    setFlag(m_running, true);
    // One reading of the clock gives both the folder name and the stored start time, so the two
    // agree even when the password prompt takes minutes.
    const QDateTime now = Clock::now();
    const QString name = WiFiRoam::runFolderName(now, m_details.mode);
    const QString folder = m_root + u'/' + name;
    const QFileInfo folderInfo(folder);
    // Checked before root creates anything, since a link on the way would lead the new folder
    // elsewhere. stop() would also refuse such a run later through folderProblem().
    if (const std::optional<QString> link = firstLink(m_root)) {
        const QString where = *link == m_root ? rootName(m_root) : *link;
        setOutput(QStringLiteral("Couldn't start the test:\n") + where +
                  QStringLiteral(" is a link, not a folder. Move it away, then start again."));
        setFlag(m_running, false);
        co_return;
    }
    // exists() follows links and is false for one whose target is gone, so links are tested
    // separately. Names go down to the minute and include the mode, so only a second start in the
    // same minute with the same mode collides.
    if (folderInfo.exists() || folderInfo.isSymLink()) {
        setOutput(QStringLiteral("Couldn't start the test:\nA test was already started this minute (") +
                  name + QStringLiteral("). Wait a minute, then start again."));
        setFlag(m_running, false);
        co_return;
    }
    QStringList args{userName(), folder};
    const QString command = scriptCommand(WiFiRoam::startScript, args);
    const ShellResult result = co_await m_runner.runAsAdmin(command);
    // Both signs are needed: the exit status alone does not tell that the run folder was made.
    if (result.status == 0 && result.out.contains(QStringLiteral("STARTED"))) {
        Defaults::wifiRoamActiveFolder.set(folder, m_defaults);
        Defaults::wifiRoamActiveStart.set(double(now.toMSecsSinceEpoch()) / 1000.0, m_defaults);
        Defaults::wifiRoamActiveMode.set(WiFiRoam::rawValue(m_details.mode), m_defaults);
        m_before = snapshot(folder + QStringLiteral("/wdutil-before.txt"));
        // A run without the extra logging or without a start snapshot still counts as started;
        // these two only change what the message says.
        const std::optional<QString> noLogging = notDone(result.out, QStringLiteral("NO LOGGING: "));
        const std::optional<QString> noSnapshot = notDone(result.out, QStringLiteral("NO SNAPSHOT: "));
        setOutput(QStringLiteral("Started ") + name +
                  (noLogging ? QStringLiteral(
                                   ". Extra Wi-Fi, EAPOL, DHCP and DNS logging could not be turned on: ") +
                                   *noLogging + u'.'
                             : QStringLiteral(". Extra Wi-Fi, EAPOL, DHCP and DNS logging is on.")) +
                  QStringLiteral("\nAt start: ") +
                  (noSnapshot ? QStringLiteral("the Wi-Fi details could not be read: ") + *noSnapshot
                              : m_before.summary()));
        refreshRuns();
    } else {
        setOutput(QStringLiteral("Couldn't start the test:\n") + result.combined());
    }
    setFlag(m_running, false);
}

// Collects the active run. Until the script has reported DONE, each failure after the folder check
// leaves the test active, so that Stop can be clicked again.
QCoro::Task<void> WiFiRoamRun::stop() {
    setFlag(m_collecting, true);
    const QString folder = activeFolder();
    // The folder comes from the defaults and is about to be handed to root, so it is checked
    // first. An empty one, with no test active, fails the check too and ends here.
    if (const std::optional<QString> problem = folderProblem(folder, m_root)) {
        clearActiveFolder();
        setOutput(*problem);
        setFlag(m_collecting, false);
        co_return;
    }
    const QString name = folderName(folder);
    // Taken before the collection, so the notes give the end of the walk and not the end of the
    // log gathering.
    const QDateTime end = Clock::now();
    setOutput(QStringLiteral("Collecting ") + name + QStringLiteral("…"));
    m_collectStart = Clock::now();
    // Read before the first co_await, because another page may change the defaults while the
    // script runs.
    const double start = activeStart();
    const int minutes = collectMinutes(start, end);
    // A non-empty ID tells cancel() that the script is running and which command to end. No
    // co_await lies between setting m_collecting and this line, so the coroutine cannot be
    // suspended with the flag set and the ID still missing.
    m_collectRun = Uuid::make();
    QStringList args{userName(), folder, QString::number(minutes)};
    const QString command = scriptCommand(WiFiRoam::collectScript, args);
    // The helper may deliver output shortly after its reply, when this object may be gone.
    const QPointer<WiFiRoamRun> self(this);
    Shell::OutputHandler progress = [self](const QString& chunk) {
        if (self)
            self->onProgress(chunk);
    };
    const ShellResult result = co_await m_runner.runAsAdmin(command, progress, m_collectRun);
    // Cleared as soon as the reply is in: from here cancel() treats the collection as finished and
    // waits for it instead of ending a command.
    m_collectRun.clear();
    // A cancel that came in meanwhile reports, also one that gave up waiting for this
    // collection and has ended the test already.
    if (m_cancelling || activeFolder() != folder) {
        setFlag(m_collecting, false);
        co_return;
    }
    if (result.status != 0 || !result.out.contains(QStringLiteral("DONE"))) {
        setOutput(QStringLiteral("Collection was cancelled or failed. The test is still running; click Stop "
                                 "and Collect again.\n") +
                  result.combined());
        setFlag(m_collecting, false);
        co_return;
    }
    const WiFiRoam::Info after = snapshot(folder + QStringLiteral("/wdutil-after.txt"));
    WiFiRoam::Details details = m_details;
    // The application may have been restarted since the start, when m_details would hold the
    // default mode, so the stored mode wins. A stored text that is not a known mode leaves the one
    // in m_details.
    if (const std::optional<WiFiRoam::Mode> mode = WiFiRoam::modeFromRawValue(activeMode()))
        details.mode = *mode;
    const QString model = co_await macModel();
    const QString os = co_await macOS();
    // The stored seconds become whole milliseconds, so 1000.25 gives 1000250. An unusable start
    // becomes an invalid date, not a made-up one.
    const QDateTime started =
        usableStart(start) ? QDateTime::fromMSecsSinceEpoch(qint64(std::llround(start * 1000.0)), Qt::UTC)
                           : QDateTime();
    const QString notes =
        WiFiRoam::notes(details, model, os, started, end, QTimeZone::systemTimeZone(), m_before, after);
    // A failure here does not undo the run: the logs are collected, and the report below carries
    // the notes in full.
    const bool written = appendNotes(folder + u'/' + notesFile, notes);
    QString report = QStringLiteral("Saved ") + name + QStringLiteral(".\n") + notes + u'\n' + result.out;
    if (!written)
        report += QStringLiteral("\n\nThe notes couldn't be added to ") + notesFile +
                  QStringLiteral(", so they are only in this log. Save it with the run.");
    // The folder must be cleared before m_collecting goes false. A cancel() waiting for that flag
    // then finds no active test and leaves this report in place; in the other order it could go on
    // to report the test as cancelled.
    clearActiveFolder();
    setOutput(report);
    refreshRuns();
    setFlag(m_collecting, false);
}

// Adds the script's steps to the shown output, each with the time since the collection began.
// Output without a step line changes nothing, and several steps in one chunk cause a single
// signal.
void WiFiRoamRun::onProgress(const QString& chunk) {
    const QStringList found = WiFiRoam::steps(chunk);
    if (found.isEmpty())
        return;
    QString text = m_output;
    for (const QString& step : found)
        text += u'\n' + stamp(m_collectStart.msecsTo(Clock::now())) + QStringLiteral("  ") + step;
    setOutput(text);
}

// Handles three situations: a collection whose script has ended, one whose script still runs, and
// a test with no collection going on. The last two, and the first if its wait runs out or the test
// is still active, end by turning the logging off.
QCoro::Task<void> WiFiRoamRun::cancel() {
    setFlag(m_cancelling, true);
    if (m_collecting && m_collectRun.isEmpty()) {
        // The collect script has ended with DONE and its notes are being written: the run is
        // collected, its exit trap has turned the logging off, and its report stands.
        for (int pass = 0; pass < 50 && m_collecting; ++pass)
            co_await m_sources.pause(200);
        if (!isActive()) {
            setFlag(m_cancelling, false);
            co_return;
        }
    } else if (m_collecting) {
        setOutput(QStringLiteral("Stopping the collection…"));
        // Only the collection's own command: any other root job goes on.
        const bool ok = co_await m_runner.cancelRun(m_collectRun);
        // The folder stays stored, so the test is still active and the cancel can be repeated.
        if (!ok) {
            setOutput(QStringLiteral(
                "Couldn't stop the collection. Quit and reopen Tessellon, then click Cancel Test again."));
            setFlag(m_cancelling, false);
            co_return;
        }
        // Gives stop() time to resume and leave through its m_cancelling check, so that it does
        // not write over the messages below. After about ten seconds the cancel goes on
        // regardless.
        for (int pass = 0; pass < 50; ++pass)
            if (m_collecting)
                co_await m_sources.pause(200);
    }
    // The minus before each name turns that log off. This needs root, like the start.
    const ShellResult result =
        co_await m_runner.runAsAdmin(QStringLiteral("wdutil log -wifi -eapol -dhcp -dns"));
    if (result.status == 0) {
        // Cleared only on success: while the logging may still be on, the test stays active and
        // Cancel can be tried again. The run folder on disk is not removed.
        clearActiveFolder();
        setOutput(QStringLiteral("Test cancelled. Extra logging is off."));
    } else {
        setOutput(QStringLiteral("Couldn't turn the extra logging off:\n") + result.combined());
    }
    setFlag(m_cancelling, false);
}

QCoro::Task<void> WiFiRoamRun::zip() {
    const QString fileName = zipName(m_sources.computerName(), QDate::currentDate());
    // The archive goes beside the root and not into it, so it does not end up packing itself.
    const QString target = QFileInfo(m_root).path() + u'/' + fileName;
    // ditto makes a zip (-c -k) that holds the root folder itself and not just its contents
    // (--keepParent), with resource forks and other metadata kept in a separate __MACOSX folder
    // (--sequesterRsrc).
    QStringList args{QStringLiteral("-c"),
                     QStringLiteral("-k"),
                     QStringLiteral("--sequesterRsrc"),
                     QStringLiteral("--keepParent"),
                     m_root,
                     target};
    const ShellResult result = co_await m_runner.run(QStringLiteral("/usr/bin/ditto"), args);
    if (result.status == 0) {
        m_status = QStringLiteral("Saved ") + fileName + QStringLiteral(" to ") + zipPlace();
        emit changed();
        m_sources.reveal({QUrl::fromLocalFile(target)});
    } else {
        m_status = QStringLiteral("Couldn't zip: ") + result.combined();
        emit changed();
    }
}

void WiFiRoamRun::refreshRuns() {
    QList<QFileInfo> folders;
    const QFileInfo root(m_root);
    // A root that is missing or is a link gives an empty list, and linked entries are left out as
    // well, in keeping with the rule that runs are never reached through links.
    if (root.isDir() && !root.isSymLink())
        for (const QFileInfo& entry : QDir(m_root).entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                                 QDir::System | QDir::NoDotAndDotDot))
            if (entry.isDir() && !entry.isSymLink())
                folders.append(entry);
    // Run names begin with date and time, so sorting by name puts them in order of time. Names are
    // not checked here, so other folders in the root are listed too.
    std::stable_sort(folders.begin(), folders.end(),
                     [](const QFileInfo& a, const QFileInfo& b) { return a.fileName() < b.fileName(); });
    QList<QUrl> runs;
    for (const QFileInfo& entry : folders)
        runs.append(QUrl::fromLocalFile(entry.absoluteFilePath()));
    // Signals only when the list differs, so calling this often does not make the page redraw for
    // nothing.
    if (runs != m_runs) {
        m_runs = runs;
        emit changed();
    }
}

QString WiFiRoamRun::rootText() const {
    return rootName(m_root);
}

QString WiFiRoamRun::zipPlace() const {
    const QString folder = QFileInfo(m_root).path();
    return Exporter::isDesktop(folder) ? QStringLiteral("the Desktop") : Exporter::placeName(folder);
}

void WiFiRoamRun::showRoot() {
    m_sources.reveal({QUrl::fromLocalFile(m_root)});
}

// m_before lives in memory only. After a restart this is how a test begun earlier gets its start
// snapshot back, which stop() then takes from m_before for the notes.
void WiFiRoamRun::readBefore() {
    const QString folder = activeFolder();
    if (folder.isEmpty())
        return;
    m_before = snapshot(folder + QStringLiteral("/wdutil-before.txt"));
    emit changed();
}

QCoro::Task<QString> WiFiRoamRun::macModel() {
    QStringList args{QStringLiteral("SPHardwareDataType")};
    const ShellResult result = co_await m_runner.run(QStringLiteral("/usr/sbin/system_profiler"), args);
    // A line missing from the report leaves its part empty, down to " ()" when both are missing.
    co_return profilerValue(result.out, QStringLiteral("Model Name")) + QStringLiteral(" (") +
        profilerValue(result.out, QStringLiteral("Model Identifier")) + u')';
}

QCoro::Task<QString> WiFiRoamRun::macOS() {
    const QVersionNumber version = m_sources.osVersion();
    QStringList args{QStringLiteral("-buildVersion")};
    const ShellResult result = co_await m_runner.run(QStringLiteral("/usr/bin/sw_vers"), args);
    QString text = QString::number(std::max(0, version.majorVersion())) + u'.' +
                   QString::number(std::max(0, version.minorVersion()));
    // A version without a third part reads as 0 here, so 15.3 and 15.3.0 both give "15.3".
    if (version.microVersion() >= 1)
        text += u'.' + QString::number(version.microVersion());
    co_return text + QStringLiteral(" (") + result.out.trimmed() + u')';
}

int WiFiRoamRun::collectMinutes(double start, const QDateTime& end) {
    if (!usableStart(start))
        return 30;
    const double seconds = double(end.toMSecsSinceEpoch()) / 1000.0 - start;
    // A walk of 1510 seconds is 25.17 minutes, rounded up to 26, plus 10 makes 36. One of 15
    // minutes gives 25 and is raised to 30, as is the negative result of a start later than the
    // end.
    const double minutes = std::ceil(seconds / 60.0) + 10.0;
    return minutes < 30.0 ? 30 : int(minutes);
}

QString WiFiRoamRun::elapsedText(double start, const QString& mode, const QDateTime& now) {
    qint64 secs = 0;
    if (usableStart(start)) {
        const double elapsed = double(now.toMSecsSinceEpoch()) / 1000.0 - start;
        // Less than a second, or a negative time after the clock was set back, stays at 0. For
        // 725.9 seconds the fraction is dropped and the text ends in "12:05"; minutes are not
        // turned into hours, so an hour shows as "60:00".
        if (elapsed >= 1.0)
            secs = qint64(elapsed);
    }
    return QStringLiteral("Test running (6E ") + mode + QStringLiteral("): ") + QString::number(secs / 60) +
           u':' + QStringLiteral("%1").arg(secs % 60, 2, 10, QLatin1Char('0'));
}

QString WiFiRoamRun::stamp(qint64 milliseconds) {
    // Part seconds are dropped: 125900 ms gives "2:05".
    const qint64 secs = milliseconds < 1000 ? 0 : milliseconds / 1000;
    return QString::asprintf("%d:%02d", int(secs / 60), int(secs % 60));
}

QString WiFiRoamRun::zipName(const QString& computerName, const QDate& day) {
    QString name = computerName;
    name.replace(u' ', u'-');
    // One file-name component: no folder separators, no NUL, nothing Finder shows as "/".
    static const QRegularExpression unsafe(QStringLiteral("[/:\\x{0000}-\\x{001F}\\x{007F}]"));
    // "Lab/2: Mac" has become "Lab/2:-Mac" by now and ends as "Lab-2--Mac".
    name.replace(unsafe, QStringLiteral("-"));
    if (name.isEmpty() || name == u"." || name == u"..")
        name = QStringLiteral("Mac");
    return QStringLiteral("WiFi6E-Test-") + name + u'-' + day.toString(QStringLiteral("yyyy-MM-dd")) +
           QStringLiteral(".zip");
}

QString WiFiRoamRun::scriptCommand(const QString& script, const QStringList& args) {
    // zsh takes the first word after the script as $0, hence the extra "zsh"; the arguments then
    // start at $1 and must come in the order the script expects.
    QString line = QStringLiteral("/bin/zsh -c ") + Shell::quote(script) + QStringLiteral(" zsh");
    for (const QString& arg : args)
        line += u' ' + Shell::quote(arg);
    // Error output is merged into the normal output, which is where notDone() and the failure
    // messages look for it.
    return line + QStringLiteral(" 2>&1");
}

bool WiFiRoamRun::isRunFolderName(const QString& name) {
    // The two words must match what rawValue() gives. A new mode has to be added here as well, or
    // stop() will refuse its runs.
    static const QRegularExpression form(QStringLiteral("^[0-9]{8}-[0-9]{4}-6E-(Automatic|Off)$"));
    return form.match(name).hasMatch();
}

std::optional<QString> WiFiRoamRun::folderProblem(const QString& folder, const QString& root) {
    // Root gets the very text checked here, so it must be plain: "<root>/L/../<run>" would
    // pass in its clean form and lead root through L.
    const QFileInfo info(folder);
    // The text checks come first and the disk is read only if they pass.
    // "<root>/20250104-0705-6E-Off" is accepted, while "<root>/old/20250104-0705-6E-Off" fails
    // because its parent is not the root, and a trailing slash fails the comparison with the clean
    // form.
    const bool usable = QDir::isAbsolutePath(folder) && folder == QDir::cleanPath(folder) &&
                        info.path() == QDir::cleanPath(root) && isRunFolderName(info.fileName()) &&
                        !firstLink(folder);
    if (usable)
        return std::nullopt;
    return QStringLiteral("The stored test folder “") + folder + QStringLiteral("” isn't a run folder in ") +
           rootName(root) +
           QStringLiteral(", so the test was cleared and nothing was run. Start a new test.");
}

// The stored folder is left alone, so a test that was active remains so and can still be collected
// or cancelled.
void WiFiRoamRun::workFailed(const QString& failure) {
    m_status = failure;
    m_running = false;
    m_collecting = false;
    m_cancelling = false;
    emit changed();
}
