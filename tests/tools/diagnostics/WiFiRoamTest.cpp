/*
 * Checks the Wi-Fi roam test on two levels. The plain TESTs compare parsed wdutil text, decoded
 * channels, folder names, the notes block and the fixed frame of the two shell scripts with
 * expected values. The TEST_F cases execute those scripts as root in a throwaway folder under
 * /tmp, with a recording stub for wdutil, and then look at exit status, output and the owners,
 * modes and bytes of files. A successful collect needs the run folder that a start made, so cases
 * that want one call start first. The stub's process and the assertions share the file named by
 * `calls`. Without root or /bin/zsh the fixture skips its cases.
 */
#include "tools/diagnostics/WiFiRoam.h"
#include "tools/diagnostics/WiFiRoamRun.h"

#include "model/Clock.h"
#include "platform/UserDefaults.h"
#include "support/FakeCommandRunner.h"

#include <QCoroTask>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Leaves mac, hardwareMAC and unread at their defaults; a test that needs them sets them on the
// returned value.
WiFiRoam::Info info(const QString& ssid, const QString& bssid, const QString& channel,
                    const QString& rssi = {}) {
    WiFiRoam::Info i;
    i.ssid = ssid;
    i.bssid = bssid;
    i.channel = channel;
    i.rssi = rssi;
    return i;
}

} // namespace

// The mode list is compared in order, and the lookup is case-sensitive: "off" gives nullopt
// instead of Mode::off or a default.
TEST(WiFiRoam, ModesRoundTripExactly) {
    EXPECT_EQ(WiFiRoam::allModes(), QList<WiFiRoam::Mode>({WiFiRoam::Mode::automatic, WiFiRoam::Mode::off}));
    EXPECT_EQ(WiFiRoam::modeFromRawValue("Automatic"), WiFiRoam::Mode::automatic);
    EXPECT_EQ(WiFiRoam::modeFromRawValue("Off"), WiFiRoam::Mode::off);
    EXPECT_EQ(WiFiRoam::modeFromRawValue("off"), std::nullopt);
}

TEST(WiFiRoam, BandAndWidthFromChannel) {
    // Each row is channel, expected band, expected width. The two results are independent:
    // "5G149/80" has no band because the prefix is case-sensitive, yet it still has a width, and
    // "5g149" is the reverse. In "6g37/160/x" the text after the second slash is ignored, and a
    // bare "149" gives neither.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"2g6/20", "2.4 GHz", "20 MHz"},
        {"5g149/80", "5 GHz", "80 MHz"},
        {"6g37/160/x", "6 GHz", "160 MHz"},
        {"5G149/80", "", "80 MHz"},
        {"5", "", ""},
        {"149", "", ""},
        {"5g149", "5 GHz", ""},
        {"", "", ""},
        {"7g1/20", "", "20 MHz"},
    };
    for (const auto& [channel, band, width] : cases) {
        const WiFiRoam::Info i = info("", "", channel);
        EXPECT_EQ(i.band(), band) << channel;
        EXPECT_EQ(i.width(), width) << channel;
    }
}

TEST(WiFiRoam, Summary) {
    EXPECT_EQ(WiFiRoam::Info().summary(), "not connected");
    EXPECT_EQ(info("Office", "a:b", "5g149/80", "-61 dBm").summary(),
              "Office, AP a:b, 5 GHz channel 5g149/80, 80 MHz, -61 dBm");
    // A bare channel has no band or width, and the summary keeps their places empty, hence the two
    // blanks before "channel" and the ", ," after it.
    EXPECT_EQ(info("Office", "a:b", "149", "-61 dBm").summary(), "Office, AP a:b,  channel 149, , -61 dBm");
    // A missing SSID alone does not mean "not connected": with a BSSID present the summary still
    // describes the link.
    EXPECT_TRUE(info("", "a:b", "").summary().startsWith(", AP a:b"));
}

// A snapshot without wdutil's Wi-Fi section was not read: it says why instead of "not
// connected", which only a report that has the section can say.
TEST(WiFiRoam, ASnapshotWithoutAWiFiSectionIsUnreadNotDisconnected) {
    // The first row also shows that the shell's "zsh:1: " prefix and the newline are dropped from
    // the reason. In the last row the WIFI heading is there without an SSID, so `unread` stays
    // empty and the summary may say "not connected".
    const struct {
        const char* text;
        const char* unread;
        const char* summary;
    } cases[] = {
        {"zsh:1: command not found: wdutil\n", "command not found: wdutil",
         "the Wi-Fi details could not be read: command not found: wdutil"},
        {"", "the snapshot is empty", "the Wi-Fi details could not be read: the snapshot is empty"},
        {"NETWORK\nWIFI\n    Power : Off\n", "", "not connected"},
    };
    for (const auto& c : cases) {
        const WiFiRoam::Info parsed = WiFiRoam::parseInfo(QString::fromUtf8(c.text));
        EXPECT_EQ(parsed.unread, QString::fromUtf8(c.unread)) << c.text;
        EXPECT_EQ(parsed.summary(), QString::fromUtf8(c.summary)) << c.text;
    }
}

TEST(WiFiRoam, ParsesRecordedWdutilInfoWithinTheWiFiSection) {
    QFile file(QStringLiteral(TESSELLON_TEST_DATA "/diagnostics/wdutil-info.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const WiFiRoam::Info parsed = WiFiRoam::parseInfo(QString::fromUtf8(file.readAll()));
    EXPECT_EQ(parsed.ssid, "Corp : Guest") << "everything after the first separator";
    EXPECT_EQ(parsed.mac, "12:34:56:78:9a:bc");
    EXPECT_EQ(parsed.hardwareMAC, "aa:bb:cc:dd:ee:ff");
    EXPECT_EQ(parsed.bssid, "0c:11:22:33:44:55");
    EXPECT_EQ(parsed.rssi, "-61 dBm");
    EXPECT_EQ(parsed.channel, "6g37/160");
    EXPECT_EQ(parsed.phyMode, "11ax") << "a tab-indented line with \": \"";

    // Compares the whole Info, so empty text must set the reason and leave every other compared
    // field at its default.
    WiFiRoam::Info unread;
    unread.unread = QStringLiteral("the snapshot is empty");
    EXPECT_EQ(WiFiRoam::parseInfo(""), unread);
    // "Early" stands before the WIFI heading and must not be taken. The line that counts has no
    // blank before its colon, so both "SSID : x" and "SSID: x" have to parse.
    EXPECT_EQ(WiFiRoam::parseInfo("SSID : Early\nBLUETOOTH\nWIFI\nSSID: Corp\nMAC Address : 11:22\n").ssid,
              "Corp");
    // Without a hardware address line the field stays empty; it is not filled from the MAC
    // address.
    const WiFiRoam::Info noHardware = WiFiRoam::parseInfo("WIFI\nMAC Address : 11:22\n");
    EXPECT_EQ(noHardware.mac, "11:22");
    EXPECT_EQ(noHardware.hardwareMAC, "");
}

TEST(WiFiRoam, StepsComeOnlyFromMarkerLines) {
    EXPECT_EQ(WiFiRoam::steps("STEP: A\nnoise\nSTEP: B\n"), QStringList({"A", "B"}));
    // The marker is "STEP: " at the very start of a line, blank included, so neither an indented
    // marker nor one without the blank counts.
    EXPECT_EQ(WiFiRoam::steps(" STEP: indented\nSTEP:missing blank"), QStringList());
    // A last line without a newline still counts, and an empty title is kept as an entry instead
    // of being dropped.
    EXPECT_EQ(WiFiRoam::steps("STEP: "), QStringList({""}));
    // Just one blank belongs to the marker; further blanks, leading or trailing, are part of the
    // title.
    EXPECT_EQ(WiFiRoam::steps("STEP:  two blanks "), QStringList({" two blanks "}));
}

TEST(WiFiRoam, RunFolderNameIsLocalStartTimeAndMode) {
    // The name stops at the minute, so two starts in one minute share a folder name. Hours are
    // padded to two digits, 07:05 giving 0705, which keeps names in time order when sorted.
    const QDateTime start(QDate(2025, 1, 4), QTime(19, 5), Qt::LocalTime);
    EXPECT_EQ(WiFiRoam::runFolderName(start, WiFiRoam::Mode::off), "20250104-1905-6E-Off");
    const QDateTime morning(QDate(2025, 1, 4), QTime(7, 5), Qt::LocalTime);
    EXPECT_EQ(WiFiRoam::runFolderName(morning, WiFiRoam::Mode::automatic), "20250104-0705-6E-Automatic");
}

TEST(WiFiRoam, NotesBlockOfARunWithSnapshots) {
    WiFiRoam::Details details;
    details.mode = WiFiRoam::Mode::off;
    // Typed text is copied with its blanks, as " Hall B " shows, but text that is nothing except
    // whitespace, like the symptom, becomes "not recorded".
    details.path = " Hall B ";
    details.symptom = " \t ";
    details.destinationAP = "AP-7";
    WiFiRoam::Info before = info("Corp", "0c:11", "6g37/160", "-55 dBm");
    before.mac = "12:34";
    before.hardwareMAC = "aa:bb";
    // The end differs from the start in BSSID and width to show which one wins: the source AP and
    // the 160 MHz width come from the start, and the typed "AP-7" is used for the destination
    // although this BSSID is known.
    WiFiRoam::Info after = info("Corp", "0c:22", "6g5/80", "-70 dBm");
    const QTimeZone utc = QTimeZone::utc();
    const QDateTime start(QDate(2025, 3, 1), QTime(9, 0, 5), utc);
    const QDateTime end(QDate(2025, 3, 1), QTime(9, 20, 0), utc);

    const QString text =
        WiFiRoam::notes(details, "MacBookPro18,3", "15.3 (24D60)", start, end, utc, before, after);
    // The block opens with an empty line, which sets it off from text already in a notes file. The
    // abbreviation is asked of the time zone instead of written out, so the expected text follows
    // what Qt reports on this machine.
    EXPECT_EQ(text, "\n"
                    "===== Wi-Fi roam test: Wi-Fi 6E mode Off =====\n"
                    "Mac: MacBookPro18,3\n"
                    "macOS: 15.3 (24D60)\n"
                    "Start: 2025-03-01 09:00:05\n"
                    "End: 2025-03-01 09:20:00\n"
                    "Timezone: UTC (" +
                        utc.abbreviation(start) +
                        ")\n"
                        "Location / walking path:  Hall B \n"
                        "Observed symptom: not recorded\n"
                        "SSID: Corp\n"
                        "Client Wi-Fi MAC: 12:34 (hardware aa:bb)\n"
                        "Source AP: BSSID 0c:11 (from the Mac at the start)\n"
                        "Destination AP: AP-7\n"
                        "Operational 6 GHz channel width: 160 MHz\n"
                        "At start: Corp, AP 0c:11, 6 GHz channel 6g37/160, 160 MHz, -55 dBm\n"
                        "At end: Corp, AP 0c:22, 6 GHz channel 6g5/80, 80 MHz, -70 dBm\n"
                        "Wireless team contact: not recorded\n");
}

TEST(WiFiRoam, NotesFallBackWhenTheMacReportedNothing) {
    // Only the end snapshot has an SSID and a MAC, so both must be taken from it. It is on 5 GHz,
    // so its 40 MHz must not appear as a 6 GHz width.
    WiFiRoam::Info after = info("Late", "", "5g36/40");
    after.mac = "12:34";
    WiFiRoam::Info same;
    same.mac = "99:99";
    same.hardwareMAC = "99:99";
    const QTimeZone utc = QTimeZone::utc();
    const QDateTime at(QDate(2025, 3, 1), QTime(9, 0), utc);

    const QString none = WiFiRoam::notes({}, "", "", at, at, utc, WiFiRoam::Info(), after);
    EXPECT_TRUE(none.contains("\nSSID: Late\n"));
    EXPECT_TRUE(none.contains("\nClient Wi-Fi MAC: 12:34\n"));
    EXPECT_TRUE(none.contains("\nSource AP: unknown\nDestination AP: unknown\n"));
    EXPECT_TRUE(
        none.contains("\nOperational 6 GHz channel width: not on 6 GHz at the start or end of the walk\n"));
    EXPECT_TRUE(none.contains("\nAt start: not connected\n"));

    // When the hardware address equals the MAC in use, the "(hardware ...)" part is left out.
    const QString sameMac = WiFiRoam::notes({}, "", "", at, at, utc, same, WiFiRoam::Info());
    EXPECT_TRUE(sameMac.contains("\nClient Wi-Fi MAC: 99:99\n"));
}

TEST(WiFiRoam, ScriptsCarryTheMarkersTheRunControlWaitsFor) {
    EXPECT_TRUE(WiFiRoam::startScript.startsWith("#!/bin/zsh\n"));
    // The marker is the script's last command, so a script that exits earlier never prints it; the
    // fixture's cases rely on that to tell a finished run from a broken one.
    EXPECT_TRUE(WiFiRoam::startScript.endsWith("echo \"STARTED\"\n"));
    EXPECT_TRUE(WiFiRoam::collectScript.startsWith("#!/bin/zsh\n"));
    EXPECT_TRUE(WiFiRoam::collectScript.endsWith("echo \"DONE\"\n"));
    // Root copies only regular root-owned files with one link out of the shared folders.
    EXPECT_EQ(WiFiRoam::collectScript.count("-type f -user root -links 1 "), 2);
    EXPECT_FALSE(WiFiRoam::collectScript.contains("\ncp "));
    EXPECT_TRUE(WiFiRoam::root().toLocalFile().endsWith("/Desktop/WiFi6E-Test/"));

    const QString zsh = QStandardPaths::findExecutable("zsh");
    if (zsh.isEmpty())
        GTEST_SKIP() << "zsh is not installed here";
    // With -n zsh parses the text without executing it, so this finds syntax errors in both
    // scripts without needing root or any macOS command.
    for (const QString& script : {WiFiRoam::startScript, WiFiRoam::collectScript}) {
        QProcess check;
        check.start(zsh, {"-n", "-c", script});
        ASSERT_TRUE(check.waitForFinished(10000));
        EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardError().toStdString();
    }
}

// The scripts the way the helper runs them: its command line through /bin/sh as root with
// the helper's environment, the real zsh, the macOS commands as stand-ins on PATH. The
// Desktop lies in a home of the user "nobody", and a process of that user plants links
// before and while root works.
class WiFiRoamScripts : public ::testing::Test {
protected:
    // The skips come first, before anything is created or changed. A skip or a fatal failure in
    // SetUp also keeps the test body from running, so the bodies can rely on the ids, paths and
    // stubs set here.
    void SetUp() override {
        if (::geteuid() != 0)
            GTEST_SKIP() << "needs root: the scripts work as root and hand over with the user's rights";
        if (!QFileInfo(QStringLiteral("/bin/zsh")).isExecutable())
            GTEST_SKIP() << "zsh is not installed here";
        // getpwnam returns storage that a later lookup may overwrite, so the two ids are copied
        // out at once.
        const passwd* user = ::getpwnam("nobody");
        ASSERT_NE(user, nullptr);
        uid = user->pw_uid;
        gid = user->pw_gid;
        ASSERT_TRUE(dir.isValid());
        // The user must reach the home, so the folder is in the system's /tmp, not in the
        // test run's private temporary folder.
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0711), 0);
        // bin holds the stubs and comes first on PATH, stage is the scripts' TMPDIR and is closed
        // to the user, vault holds root's own files, and sync is open to everyone so that the
        // user's process and root's can signal each other there.
        for (const char* folder : {"bin", "stage", "vault", "sync"})
            ASSERT_TRUE(QDir().mkpath(dir.filePath(folder)));
        ::chmod(QFile::encodeName(dir.filePath("stage")).constData(), 0700);
        ::chmod(QFile::encodeName(dir.filePath("sync")).constData(), 0777);
        // Only the home and the Desktop are created here. WiFi6E-Test and the run folder are left
        // for the start script, unless a test plants something at those names first.
        home = dir.filePath("home");
        desktop = home + "/Desktop";
        root = desktop + "/WiFi6E-Test";
        folder = root + "/20260104-0705-6E-Off";
        userFolder(home);
        userFolder(desktop);
        calls = dir.filePath("calls");
        // Each call is logged with its arguments. The environment steers diagnose: OLD_DIAGNOSE
        // refuses -q with status 64, as a wdutil without that option would. AT_DIAGNOSE names a
        // folder with two FIFOs; the stub writes to "out", then blocks on "in" until the other
        // side answers. STOP_AT_DIAGNOSE sends TERM to the parent process. The archive goes into
        // the folder after -f, and it is written before the pause or the signal, so it exists in
        // both cases.
        stub("wdutil",
             "echo \"wdutil $*\" >> \"$CALLS\"\n"
             "case \"$1\" in\n"
             "info) printf 'WIFI\\n    SSID : Corp\\n' ;;\n"
             "dump) echo dumped ;;\n"
             "diagnose)\n"
             "  [ \"$2\" = -q ] && [ -n \"$OLD_DIAGNOSE\" ] && { echo 'unknown option -q'; exit 64; }\n"
             "  while [ $# -gt 0 ]; do [ \"$1\" = -f ] && echo report > \"$2/WirelessDiagnostics.tar.gz\"; "
             "shift; done\n"
             "  if [ -n \"$AT_DIAGNOSE\" ]; then echo here > \"$AT_DIAGNOSE/out\"; read -r go < "
             "\"$AT_DIAGNOSE/in\"; fi\n"
             "  [ -n \"$STOP_AT_DIAGNOSE\" ] && kill -TERM $PPID ;;\n"
             "esac\n"
             "exit 0\n");
        // Exactly one line, which the count of lines in the notes depends on.
        stub("sw_vers", "echo 'ProductVersion: 15.4'\n");
        // Files only root may read or change, beside the user's home.
        vault = dir.filePath("vault");
        secret(vault + "/notes", "root's notes\n");
        secret(vault + "/config", "root's config\n");
    }

    // mkpath creates missing parents as root, and only the last folder is given to the user.
    // Parents the user must own therefore need their own call first, as with home before Desktop.
    // The helper returns void because the ASSERT macros return without a value.
    void userFolder(const QString& path) {
        ASSERT_TRUE(QDir().mkpath(path));
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), uid, gid), 0);
    }
    // The body gets its own shebang line. The close flushes it to disk before the file is made
    // executable, for the user as well as for root.
    void stub(const QString& name, const QByteArray& body) {
        QFile file(dir.filePath("bin/" + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + body);
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                            QFile::ExeOther);
    }
    // The test process is root, so the new file belongs to root, and 0600 keeps the user from
    // reading it.
    static void secret(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0600), 0);
    }

    // `status` is the exit code, or -1 when /bin/sh itself was ended by a signal. `out` holds
    // standard output and standard error together.
    struct Result {
        int status;
        QString out;
    };
    // The line the run control sends, run as the helper runs it.
    Result run(const QString& script, const QStringList& args, const QStringList& extraEnvironment = {}) {
        return runLine(WiFiRoamRun::scriptCommand(script, args), extraEnvironment);
    }
    Result runLine(const QString& line, const QStringList& extraEnvironment = {}) {
        // Starts from an empty environment, not the test process's own, so nothing set on the
        // build machine reaches the scripts. With bin first on PATH the stubs win over system
        // commands of the same name.
        QProcessEnvironment env;
        env.insert("PATH", dir.filePath("bin") + ":/usr/bin:/bin:/usr/sbin:/sbin");
        env.insert("LANG", "en_US.UTF-8");
        env.insert("HOME", "/root");
        env.insert("USER", "root");
        env.insert("TMPDIR", dir.filePath("stage"));
        env.insert("CALLS", calls);
        // Splits at the first '=' only, so "A=b=c" sets A to "b=c". These pairs go in last and can
        // replace the values above.
        for (const QString& pair : extraEnvironment)
            env.insert(pair.section(u'=', 0, 0), pair.section(u'=', 1));
        QProcess process;
        process.setProcessEnvironment(env);
        // Merging the channels puts error messages into the same text that the tests search.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start("/bin/sh", {"-c", line});
        // EXPECT is used because an ASSERT cannot return from a function that has a result. The
        // limit is one minute for a whole script.
        EXPECT_TRUE(process.waitForFinished(60000));
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAll())};
    }
    // An empty argument means the fixture's own `folder`. The parameter hides the method of the
    // same name, hence this->run.
    Result start(const QString& run = {}) {
        return this->run(WiFiRoam::startScript, {"nobody", run.isEmpty() ? folder : run});
    }
    Result collect(const QStringList& extraEnvironment = {}, const QString& run = {}) {
        return this->run(WiFiRoam::collectScript, {"nobody", run.isEmpty() ? folder : run, "30"},
                         extraEnvironment);
    }
    // One entry per stub call, in call order. A missing file gives an empty list, so a test can
    // remove `calls` and later read an empty list as "wdutil was not called since".
    QStringList recorded() const {
        QFile file(calls);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    // Everything under `path`, links not followed, with its owner and, for files, bytes.
    static QStringList tree(const QString& path) {
        QStringList entries;
        // The System filter brings in broken links and FIFOs as well, so anything root made by
        // mistake appears in the listing.
        QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString entry = it.next();
            struct stat st {};
            ::lstat(QFile::encodeName(entry).constData(), &st);
            // A line holds the path below `path`, the owner, the permission bits in octal and, for
            // a regular file, its bytes in hex. Two equal lists thus mean that no file was added,
            // removed, rewritten or given away.
            QString line = entry.mid(path.size()) +
                           QStringLiteral(" uid=%1 mode=%2").arg(st.st_uid).arg(st.st_mode & 07777, 0, 8);
            if (S_ISREG(st.st_mode)) {
                QFile file(entry);
                if (file.open(QIODevice::ReadOnly))
                    line += u' ' + QString::fromUtf8(file.readAll().toHex());
            }
            entries.append(line);
        }
        // QDirIterator promises no order, so two listings can be compared only after sorting.
        entries.sort();
        return entries;
    }
    // lstat reports the owner of a link itself, not of its target. A missing path gives uid_t(-1),
    // which equals neither root's 0 nor the user's id.
    uid_t owner(const QString& path) const {
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            return uid_t(-1);
        return st.st_uid;
    }
    // The link count of 1 rules out a second name for some other file, which would otherwise pass
    // as a regular file.
    bool regularOfTheUser(const QString& path) const {
        struct stat st {};
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode) &&
               st.st_uid == uid && st.st_nlink == 1;
    }
    static QString read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // The scripts must clear their staging folder on failure as well as on success; hidden entries
    // count too.
    bool stageIsEmpty() const {
        return QDir(dir.filePath("stage")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // A process of the user beside root's script: `act` runs with nobody's ids in a child
    // and may use system calls only. The child is killed when this goes.
    class AsUser {
    public:
        AsUser(uid_t uid, gid_t gid, const std::function<bool()>& act) {
            // The child has only the forking thread, and a lock held by another thread at the fork
            // would stay locked, which is why `act` must avoid allocation and Qt. Tests therefore
            // encode their paths into QByteArrays beforehand.
            m_pid = ::fork();
            if (m_pid == 0) {
                // Groups go first and the user id last, because after setuid the child no longer
                // has the right to change its groups. Exit code 2 means the ids could not be
                // changed, 1 that `act` failed. _exit skips destructors and exit handlers, so the
                // child does not delete the parent's temporary folder.
                if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
                    ::_exit(2);
                ::_exit(act() ? 0 : 1);
            }
        }
        // A copy would be a second owner of the same child and would kill and wait for it again.
        AsUser(const AsUser&) = delete;
        AsUser& operator=(const AsUser&) = delete;
        ~AsUser() { stop(); }
        bool alive() const { return m_pid > 0 && ::waitpid(m_pid, nullptr, WNOHANG) == 0; }
        // Whether the child's act succeeded.
        bool succeeded() {
            // Blocks until the child ends, so it must not be used on an `act` that loops forever;
            // such a child needs stop().
            int status = 0;
            const bool ok = m_pid > 0 && ::waitpid(m_pid, &status, 0) == m_pid && WIFEXITED(status) &&
                            WEXITSTATUS(status) == 0;
            // The child has been waited for and its id may be reused, so it is forgotten before
            // the destructor can send a signal to it.
            m_pid = -1;
            return ok;
        }
        void stop() {
            if (m_pid <= 0)
                return;
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
            // Makes a second stop(), such as the destructor's, do nothing.
            m_pid = -1;
        }

    private:
        pid_t m_pid = -1;
    };
    // Runs one act to its end before returning, for planting things; a test that needs the user
    // active while root works keeps an AsUser object instead.
    bool asUser(const std::function<bool()>& act) { return AsUser(uid, gid, act).succeeded(); }

    // The folder and everything in it are removed with the fixture object, so each test starts
    // with a fresh home.
    QTemporaryDir dir{QStringLiteral("/tmp/tessellon-wifiroam-XXXXXX")};
    uid_t uid = 0;
    gid_t gid = 0;
    QString home;
    QString desktop;
    QString root;
    QString folder;
    QString vault;
    QString calls;
};

TEST_F(WiFiRoamScripts, StartAndCollectHandTheRunOverWithTheUsersRights) {
    // A link and a second name of a root file that the user left in WiFi6E-Test stay as they are.
    userFolder(root);
    const QByteArray notes = QFile::encodeName(vault + "/notes");
    const QByteArray soft = QFile::encodeName(root + "/soft");
    const QByteArray hard = QFile::encodeName(root + "/hard");
    // Root makes the hard link because Linux can refuse a user a hard link to a file he does not
    // own. It shares its inode with the vault's notes, so handing over everything in WiFi6E-Test
    // would give the user root's file.
    ASSERT_EQ(::link(notes.constData(), hard.constData()), 0);
    ASSERT_TRUE(asUser([&] { return ::symlink(notes.constData(), soft.constData()) == 0; }));
    const QStringList vaultBefore = tree(vault);

    const Result started = start();
    EXPECT_EQ(started.status, 0) << started.out.toStdString();
    EXPECT_TRUE(started.out.endsWith("STARTED\n"));
    EXPECT_EQ(owner(root), uid);
    EXPECT_EQ(owner(folder), uid);
    EXPECT_TRUE(regularOfTheUser(folder + "/test-notes.txt"));
    EXPECT_TRUE(regularOfTheUser(folder + "/wdutil-before.txt"));
    EXPECT_TRUE(read(folder + "/wdutil-before.txt").startsWith("WIFI\n"));
    EXPECT_TRUE(read(folder + "/test-notes.txt").endsWith("\nProductVersion: 15.4\n"));
    EXPECT_TRUE(recorded().contains("wdutil log +wifi +eapol +dhcp +dns"));
    EXPECT_TRUE(stageIsEmpty());

    // The stub now refuses -q, so the archive can only come from a second diagnose call without
    // it.
    const Result collected = collect({"OLD_DIAGNOSE=1"});
    EXPECT_EQ(collected.status, 0) << collected.out.toStdString();
    EXPECT_TRUE(collected.out.endsWith("DONE\n")) << collected.out.toStdString();
    for (const char* name : {"wdutil-after.txt", "wdutil-dump-run.txt", "wdutil-diagnose-run.txt",
                             "WirelessDiagnostics.tar.gz", "log-collect-run.txt"})
        EXPECT_TRUE(regularOfTheUser(folder + '/' + name)) << name;
    EXPECT_EQ(read(folder + "/wdutil-dump-run.txt"), "dumped\n");
    // The older diagnose form after the newer one failed, both in one file.
    EXPECT_EQ(read(folder + "/wdutil-diagnose-run.txt"), "unknown option -q\n");
    // The notes: the start date, sw_vers, then the end date.
    EXPECT_EQ(read(folder + "/test-notes.txt").count(u'\n'), 3);
    // The logging must be turned off exactly once, not again on the way out of the script.
    EXPECT_EQ(recorded().filter("wdutil log -wifi -eapol -dhcp -dns").size(), 1);
    EXPECT_TRUE(stageIsEmpty());
    EXPECT_EQ(tree(vault), vaultBefore);
    EXPECT_TRUE(QFileInfo(root + "/soft").isSymLink());
    EXPECT_EQ(owner(root + "/hard"), 0u);

    // A second start in the same minute finds the folder and touches nothing.
    QFile::remove(calls);
    const Result again = start();
    EXPECT_EQ(again.status, 1);
    EXPECT_FALSE(again.out.contains("STARTED"));
    EXPECT_TRUE(recorded().isEmpty());
}

// Where wdutil is missing the run folder is still made, and the start says which of its
// steps were not done and why instead of saying the logging is on.
TEST_F(WiFiRoamScripts, WithoutWdutilTheStartSaysWhatItCouldNotDo) {
    ASSERT_TRUE(QFile::remove(dir.filePath("bin/wdutil")));
    // Confirms that the machine has no wdutil of its own, which would run in place of the removed
    // stub.
    ASSERT_TRUE(QStandardPaths::findExecutable("wdutil").isEmpty());
    // 07:05:30 on this date with mode Off gives the name 20260104-0705-6E-Off, the same path as
    // `folder`.
    Clock::setSource([] { return QDateTime(QDate(2026, 1, 4), QTime(7, 5, 30)); });
    UserDefaults defaults(dir.filePath("defaults.plist"));
    FakeCommandRunner runner;
    // The fake runner hands the admin command to the real shell, so the run control reads output
    // and status of a script that truly ran.
    runner.adminHandler = [this](const FakeCommandRunner::Call& call) {
        const Result result = runLine(call.command);
        return ShellResult{result.out, {}, result.status};
    };
    WiFiRoamRun::Sources sources;
    sources.root = root;
    sources.userName = [] { return QStringLiteral("nobody"); };
    WiFiRoamRun control(runner, defaults, sources);
    control.setDetails({WiFiRoam::Mode::off, {}, {}, {}, {}, {}});
    // start() is a coroutine; waitFor blocks the test until it has finished.
    QCoro::waitFor(control.start());
    // The source is set through a static call, so the fixed time would otherwise last into later
    // tests.
    Clock::setSource({});

    EXPECT_EQ(control.output(),
              "Started 20260104-0705-6E-Off. Extra Wi-Fi, EAPOL, DHCP and DNS logging could "
              "not be turned on: command not found: wdutil.\nAt start: the Wi-Fi details "
              "could not be read: command not found: wdutil");
    EXPECT_TRUE(regularOfTheUser(folder + "/test-notes.txt"));
    // The run counts as started although the logging could not be turned on.
    EXPECT_EQ(control.activeFolder(), folder);
}

TEST_F(WiFiRoamScripts, LinksPlantedAtTheNamesRootWritesLeadNowhere) {
    ASSERT_EQ(start().status, 0);
    const QStringList vaultBefore = tree(vault);
    // Appended to, overwritten, and written where nothing is yet.
    const std::pair<const char*, QString> planted[] = {
        {"test-notes.txt", vault + "/notes"},
        {"wdutil-after.txt", vault + "/config"},
        {"wdutil-dump-run.txt", vault + "/made-by-root"},
        {"log-collect-run.txt", vault + "/config"},
        {"WirelessDiagnostics.tar.gz", vault + "/made-by-root-too"},
    };
    // Both names are encoded here, before the fork, so the child only has to unlink and symlink.
    std::vector<std::pair<QByteArray, QByteArray>> links;
    for (const auto& [name, target] : planted)
        links.emplace_back(QFile::encodeName(target), QFile::encodeName(folder + '/' + name));
    ASSERT_TRUE(asUser([&] {
        // Some of these files do not exist until the collection, so ENOENT from unlink is
        // expected.
        for (const auto& [target, name] : links)
            if (::unlink(name.constData()) != 0 && errno != ENOENT)
                return false;
            else if (::symlink(target.constData(), name.constData()) != 0)
                return false;
        return true;
    }));

    const Result collected = collect();
    // Two targets did not exist, so a write through their links would add entries to this listing,
    // while the other targets would show changed bytes.
    EXPECT_EQ(tree(vault), vaultBefore) << collected.out.toStdString();
    EXPECT_TRUE(collected.out.endsWith("DONE\n")) << collected.out.toStdString();
    // What root made replaced the links, as the user's own files; the notes the user
    // pointed elsewhere were appended to with the user's rights, which failed.
    for (const char* name :
         {"wdutil-after.txt", "wdutil-dump-run.txt", "log-collect-run.txt", "WirelessDiagnostics.tar.gz"})
        EXPECT_TRUE(regularOfTheUser(folder + '/' + name)) << name;
    EXPECT_TRUE(read(folder + "/wdutil-after.txt").startsWith("WIFI\n"));
    EXPECT_TRUE(QFileInfo(folder + "/test-notes.txt").isSymLink());
    EXPECT_TRUE(stageIsEmpty());
}

TEST_F(WiFiRoamScripts, ARunFolderSwappedForALinkDuringTheCollectionIsNotWrittenThrough) {
    ASSERT_EQ(start().status, 0);
    // Starts empty, so a single file written through the swapped folder would show up in the
    // listing.
    ASSERT_TRUE(QDir().mkpath(vault + "/system"));
    const QStringList vaultBefore = tree(vault);
    const QString sync = dir.filePath("sync");
    // Opening a FIFO blocks until the other end is opened too. That pins the swap to the time
    // diagnose runs, without any sleep.
    for (const char* fifo : {"out", "in"}) {
        ASSERT_EQ(::mkfifo(QFile::encodeName(sync + '/' + fifo).constData(), 0600), 0);
        ASSERT_EQ(::chown(QFile::encodeName(sync + '/' + fifo).constData(), uid, gid), 0);
    }
    const QByteArray out = QFile::encodeName(sync + "/out");
    const QByteArray in = QFile::encodeName(sync + "/in");
    const QByteArray run = QFile::encodeName(folder);
    const QByteArray aside = QFile::encodeName(folder + ".aside");
    const QByteArray target = QFile::encodeName(vault + "/system");
    // While Wireless Diagnostics runs, the user puts a link to a root folder in place of
    // the run folder.
    AsUser user(uid, gid, [&] {
        char byte;
        const int o = ::open(out.constData(), O_RDONLY);
        if (o < 0 || ::read(o, &byte, 1) != 1)
            return false;
        const bool swapped = ::rename(run.constData(), aside.constData()) == 0 &&
                             ::symlink(target.constData(), run.constData()) == 0;
        // The answer is sent even when the swap failed, since the stub would otherwise wait on
        // "in" until the time limit; the failure is reported through `swapped`.
        const int i = ::open(in.constData(), O_WRONLY);
        return ::write(i, "go\n", 3) == 3 && swapped;
    });
    const Result collected = collect({"AT_DIAGNOSE=" + sync});
    EXPECT_TRUE(user.succeeded());
    EXPECT_EQ(tree(vault), vaultBefore) << collected.out.toStdString();
    // The handover must fail with its own message and without the final marker, but the logging
    // still has to be switched off and the stage cleared.
    EXPECT_FALSE(collected.out.contains("DONE")) << collected.out.toStdString();
    EXPECT_TRUE(collected.out.contains("Couldn't hand the collected files over to " + folder + ".\n"));
    EXPECT_EQ(recorded().filter("wdutil log -wifi -eapol -dhcp -dns").size(), 1);
    EXPECT_TRUE(stageIsEmpty());
}

TEST_F(WiFiRoamScripts, ASubFolderSwappedForALinkWhileTheScriptsRunGivesTheUserNothing) {
    // An earlier run of the user's holds a folder with the same names as a root folder.
    userFolder(root);
    const QString sub = root + "/20260103-0900-6E-Automatic/sub";
    userFolder(root + "/20260103-0900-6E-Automatic");
    userFolder(sub);
    ASSERT_TRUE(QDir().mkpath(vault + "/many"));
    // Both folders get the same names, f0000 to f2999, so a walk that began in the user's folder
    // would find matching names after a swap. The large number keeps such a walk going long enough
    // for swaps to fall within it.
    for (int i = 0; i < 3000; ++i) {
        const QString name = QStringLiteral("/f%1").arg(i, 4, 10, QLatin1Char('0'));
        secret(vault + "/many" + name, "x");
        QFile mine(sub + name);
        ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
        mine.close();
        ASSERT_EQ(::chown(QFile::encodeName(sub + name).constData(), uid, gid), 0);
    }
    const QByteArray subPath = QFile::encodeName(sub);
    const QByteArray linkPath = QFile::encodeName(sub + ".link");
    const QByteArray target = QFile::encodeName(vault + "/many");
    const QByteArray ready = QFile::encodeName(dir.filePath("sync/ready"));
    // The user swaps the folder and a link to the root folder back and forth, atomically.
    AsUser user(uid, gid, [&] {
        if (::symlink(target.constData(), linkPath.constData()) != 0)
            return false;
        ::close(::open(ready.constData(), O_WRONLY | O_CREAT, 0600));
        // RENAME_EXCHANGE swaps the two names in one step, so neither is ever missing. The loop
        // does not end by itself, and the parent ends it with stop().
        for (;;)
            ::renameat2(AT_FDCWD, subPath.constData(), AT_FDCWD, linkPath.constData(), RENAME_EXCHANGE);
    });
    // Waits until the child is about to swap, so that the scripts do not run before it. If the
    // child has died, the assertion ends the wait.
    while (!QFileInfo::exists(dir.filePath("sync/ready")))
        ASSERT_TRUE(user.alive());
    const Result started = start();
    const Result collected = collect();
    user.stop();
    EXPECT_EQ(started.status, 0) << started.out.toStdString();
    EXPECT_EQ(collected.status, 0) << collected.out.toStdString();
    int handed = 0;
    // Counts each file whose owner is no longer root.
    for (const QFileInfo& entry : QDir(vault + "/many").entryInfoList(QDir::Files))
        handed += owner(entry.filePath()) != 0;
    EXPECT_EQ(handed, 0) << "of 3000 root files, given to the user";
}

TEST_F(WiFiRoamScripts, ALinkAnywhereInTheRunFoldersPathIsRefused) {
    ASSERT_TRUE(QDir().mkpath(vault + "/desk"));
    const QStringList vaultBefore = tree(vault);
    struct Case {
        const char* what;
        QString link;
    };
    const Case cases[] = {
        {"the Desktop", desktop},
        {"WiFi6E-Test", root},
        {"the run folder", folder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(home).removeRecursively();
        userFolder(home);
        userFolder(desktop);
        // Creates the parent of the planted link as the user's, because he can only make a link in
        // a folder he may write to. For the run folder that parent is WiFi6E-Test, which the reset
        // above removed.
        userFolder(QFileInfo(c.link).path());
        QFile::remove(calls);
        const QByteArray target = QFile::encodeName(vault + "/desk");
        const QByteArray name = QFile::encodeName(c.link);
        ASSERT_TRUE(asUser([&] {
            // The Desktop exists and is empty, so rmdir removes it; the other two names are absent
            // and give ENOENT.
            return (::rmdir(name.constData()) == 0 || errno == ENOENT) &&
                   ::symlink(target.constData(), name.constData()) == 0;
        }));
        // Both scripts have finished before the loop body first runs, so the empty call list below
        // speaks for both of them.
        for (const Result& result : {start(), collect()}) {
            EXPECT_EQ(result.status, 1);
            EXPECT_FALSE(result.out.contains("STARTED") || result.out.contains("DONE"));
            EXPECT_TRUE(result.out.contains(c.link + " is a link, not a folder."))
                << result.out.toStdString();
        }
        EXPECT_TRUE(recorded().isEmpty()) << "nothing ran, not even the exit trap";
        EXPECT_EQ(tree(vault), vaultBefore);
    }
}

TEST_F(WiFiRoamScripts, ARunFolderPathThatIsNotPlainIsRefused) {
    // <root>/L/../<run>, with L a link into a root folder that has a run of the same name.
    userFolder(root);
    // L leads to vault/inner, so L/.. is the vault itself, and the first path would end in root's
    // folder of the same name.
    ASSERT_TRUE(QDir().mkpath(vault + "/inner"));
    ASSERT_TRUE(QDir().mkpath(vault + "/20260104-0705-6E-Off"));
    secret(vault + "/20260104-0705-6E-Off/test-notes.txt", "root's notes\n");
    const QByteArray target = QFile::encodeName(vault + "/inner");
    const QByteArray name = QFile::encodeName(root + "/L");
    ASSERT_TRUE(asUser([&] { return ::symlink(target.constData(), name.constData()) == 0; }));
    const QStringList vaultBefore = tree(vault);
    // The next three spellings lead to the ordinary run folder and the last is relative; they are
    // refused for their form, before wdutil is called.
    for (const QString& path : {root + "/L/../20260104-0705-6E-Off", root + "/./20260104-0705-6E-Off",
                                root + "//20260104-0705-6E-Off", folder + '/',
                                QStringLiteral("WiFi6E-Test/20260104-0705-6E-Off")}) {
        SCOPED_TRACE(path.toStdString());
        QFile::remove(calls);
        for (const Result& result : {start(path), collect({}, path)}) {
            EXPECT_EQ(result.status, 1);
            EXPECT_FALSE(result.out.contains("STARTED") || result.out.contains("DONE"));
        }
        EXPECT_TRUE(recorded().isEmpty());
        EXPECT_EQ(tree(vault), vaultBefore);
    }
}

TEST_F(WiFiRoamScripts, ATerminatedCollectionStillTurnsTheLoggingOffAndHandsOverWhatItHas) {
    ASSERT_EQ(start().status, 0);
    // Drops the start's entries, so the list holds only what the collection did.
    QFile::remove(calls);
    const Result collected = collect({"STOP_AT_DIAGNOSE=1"});
    // 143 is 128 plus 15, the number of SIGTERM: the script cleans up and still reports that it
    // was ended by the signal.
    EXPECT_EQ(collected.status, 143);
    EXPECT_FALSE(collected.out.contains("DONE"));
    EXPECT_TRUE(collected.out.contains("STEP: Running Wireless Diagnostics (a few minutes)"));
    EXPECT_FALSE(collected.out.contains("STEP: Collecting"));
    EXPECT_EQ(recorded().filter("wdutil log -wifi -eapol -dhcp -dns").size(), 1);
    // The snapshot is taken before diagnose, and the stub writes the archive before it sends the
    // signal, so both exist and must reach the user.
    EXPECT_TRUE(regularOfTheUser(folder + "/wdutil-after.txt"));
    EXPECT_TRUE(regularOfTheUser(folder + "/WirelessDiagnostics.tar.gz"));
    EXPECT_TRUE(stageIsEmpty());
}

TEST_F(WiFiRoamScripts, AUserWhoIsNotThereIsHandedNothingAndRootWritesNothingInstead) {
    // Had the user's side stayed root, root would make the folders itself.
    const Result started = run(WiFiRoam::startScript, {"no-such-user-here", folder});
    EXPECT_EQ(started.status, 1);
    EXPECT_TRUE(started.out.contains("There is no user no-such-user-here to hand the run to."))
        << started.out.toStdString();
    // The Desktop exists, so nothing but the check of the user name keeps WiFi6E-Test from being
    // made. The check has to come before the first folder and the first wdutil call.
    EXPECT_FALSE(QFileInfo::exists(root));
    EXPECT_TRUE(recorded().isEmpty());
}
