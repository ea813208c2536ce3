/*
 * Tests the log collection from the text of its script up to the page that starts it. Plain tests
 * cover the parsing of the output, the vendor table and the quoting of the command line. The tests
 * run as root execute the real command line inside a small Mac-like tree in a mount namespace,
 * then unpack the resulting archive to see what was collected and with whose rights. The page
 * tests use a scripted runner whose answer can be held back, so the page can be looked at in the
 * middle of a collection. Some tests rename or fill the real Desktop folder of the account they
 * run under and put it back themselves.
 */
#include "support/AwaitTask.h"
#include "support/FakeCommandRunner.h"
#include "support/HeldRunner.h"
#include "support/PageTestKit.h"

#include <gtest/gtest.h>

#include "look/LookButton.h"
#include "toolkit/OutputBox.h"
#include "tools/maintenance/LogCollectionScript.h"
#include "tools/maintenance/LogCollector.h"
#include "tools/maintenance/pages/LogCollectorPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>

#include "exec/Shell.h"

#include <unistd.h>

using PageTestKit::waitUntil;

namespace {

// The last line that starts with "ZIP=" wins, whatever is printed after it, and a trailing
// carriage return is dropped. "ZIP_FAILED" has no "=" after ZIP, so it gives no path, just like
// empty output.
TEST(LogCollectorText, ZipPathIsTheLastZipLine) {
    const struct {
        QString out;
        std::optional<QString> path;
    } cases[] = {
        {"STEP: Zipping\nZIP=/Users/a/Desktop/x.zip\n", QStringLiteral("/Users/a/Desktop/x.zip")},
        {"ZIP=/a.zip\r\nchown: warning\n", QStringLiteral("/a.zip")},
        {"ZIP=/first.zip\nZIP=/second.zip\n", QStringLiteral("/second.zip")},
        {"STEP: Zipping\nZIP_FAILED\n", std::nullopt},
        {"STEP: Zipping\n", std::nullopt},
        {QString(), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LogCollector::zipPath(c.out), c.path) << c.out.toStdString();
    EXPECT_EQ(LogCollector::elapsedText(125), "2:05");
    // Minutes aren't carried over into hours: 75 * 60 = 4500 seconds stay "75:00". Seconds are
    // padded to two digits, so 125 becomes "2:05".
    EXPECT_EQ(LogCollector::elapsedText(75 * 60), "75:00");
    EXPECT_EQ(LogCollector::elapsedText(0), "0:00");
}

TEST(LogCollectorText, AgentsFoundByAnyOfTheirPaths) {
    const QStringList present{"/usr/local/jamf/bin/jamf", "/opt/jc"};
    // The existence test is passed in, so no file has to be created. One known path is enough for
    // a vendor to count as found.
    const auto found = VendorLogs::detected([&](const QString& p) { return present.contains(p); });
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0].name, "Jamf Pro");
    EXPECT_EQ(found[1].name, "JumpCloud");
    EXPECT_TRUE(VendorLogs::detected([](const QString&) { return false; }).isEmpty());
    // The number is fixed on purpose of comparison: whoever adds a vendor to the table has to
    // change it here too.
    EXPECT_EQ(VendorLogs::vendors().size(), 6);
}

// The command line as /bin/sh parses it: the script arrives whole as zsh's -c text and
// every argument as one word, quotes and spaces included.
TEST(LogCollectorCommand, TheShellHandsTheScriptAndArgumentsOverUnchanged) {
    QTemporaryDir dir;
    const QString fake = dir.filePath("zsh");
    QFile file(fake);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // This script takes zsh's place and prints each argument followed by a NUL. An argument can't
    // contain a NUL itself, so blanks, quotes and line breaks inside the script text can't blur
    // where one word ends.
    file.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done\n");
    // Closed before it is run, since the bytes must have reached the file and Linux refuses to
    // execute a file that is open for writing.
    file.close();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QString line = LogCollector::commandLine("o'brien smith", "/Users/o'brien smith/Desktop",
                                             "20261231-061500", true, 24);
    ASSERT_TRUE(line.startsWith("/bin/zsh -c '"));
    ASSERT_TRUE(line.endsWith(" 2>&1"));
    // "/bin/zsh" is 8 characters long. Only the program is exchanged, and the rest of the line
    // goes to the shell exactly as built.
    line.replace(0, 8, fake);
    QProcess sh;
    sh.start("/bin/sh", {"-c", line});
    ASSERT_TRUE(sh.waitForFinished(10000));
    QList<QByteArray> words = sh.readAllStandardOutput().split('\0');
    // Each word ends in a NUL, so the split leaves an empty piece after the last one.
    words.removeLast();
    ASSERT_EQ(words.size(), 8);
    EXPECT_EQ(words[0], "-c");
    EXPECT_EQ(QString::fromUtf8(words[1]), LogCollectionScript::text());
    // The word after the -c text becomes $0, which makes the user $1, the folder $2, the stamp $3,
    // the sysdiagnose choice $4 and the hours $5.
    EXPECT_EQ(words[2], "zsh");
    EXPECT_EQ(words[3], "o'brien smith");
    EXPECT_EQ(words[4], "/Users/o'brien smith/Desktop");
    EXPECT_EQ(words[5], "20261231-061500");
    EXPECT_EQ(words[6], "1");
    EXPECT_EQ(words[7], "24");
}

TEST(LogCollectorScript, ParsesAsZshAndKeepsItsProtocol) {
    const QString& script = LogCollectionScript::text();
    EXPECT_TRUE(script.startsWith("#!/bin/zsh\n"));
    // Pieces of the script that other code or a later step depends on: the progress and result
    // lines are parsed by the collector, so a changed wording here has to be changed there as
    // well.
    for (const char* needle :
         {"umask 077", "mktemp -d", "STEP: $1", "print -r -- \"ZIP=$ZIP\"", "ZIP_FAILED",
          "[[ -e \"$ZIP\" || -L \"$ZIP\" ]]", "Reading the last ${HOURS} hours of unified logs",
          "/usr/bin/log show --last \"${HOURS}h\" --style compact --predicate"})
        EXPECT_TRUE(script.contains(QLatin1String(needle))) << needle;
    const QString zsh = QStandardPaths::findExecutable("zsh");
    if (zsh.isEmpty())
        GTEST_SKIP() << "zsh is not installed here";
    QProcess check;
    // With -n zsh reads the script without executing it, so the syntax is checked and nothing is
    // collected.
    check.start(zsh, {"-n", "-c", script});
    ASSERT_TRUE(check.waitForFinished(10000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardError().toStdString();
}

// A Mac-like root for the collection's real command line: a private mount namespace in
// which a scratch folder becomes "/" (the system's own /usr, /etc and /dev bound read-only
// into it), with a user alex (uid 1000) whose Desktop gets the zip, and stand-ins for the
// macOS tools the script needs to get that far: ditto (a tar), dscl (alex's home), plutil
// (reads one key) and sudo -u (setpriv). Whenever root turns to the user's rights, the user's other process
// tries to put a file into every folder root collects in. Needs root, unshare and zsh.
class MacLikeRoot {
public:
    // Gives the reason for a skip, or an empty string when the root tests can run. Callers have to
    // ask before they construct a MacLikeRoot, whose constructor changes file owners.
    static QString unavailable() {
        if (::geteuid() != 0)
            return QStringLiteral("needs root");
        for (const char* tool : {"unshare", "chroot", "setpriv", "tar"})
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                return QStringLiteral("needs ") + QLatin1String(tool);
        if (!QFileInfo(QStringLiteral("/bin/zsh")).isExecutable())
            return QStringLiteral("needs /bin/zsh");
        // Being root isn't enough in every container, so a mount namespace is actually opened once
        // to find out.
        if (Shell::runSync(QStandardPaths::findExecutable("unshare"), {"-m", "/bin/true"}).status != 0)
            return QStringLiteral("needs mount namespaces");
        return {};
    }

    MacLikeRoot() {
        // A QTemporaryDir is open to its owner alone. alex has to be able to walk through the
        // tree's top folder, so it gets mode 0755.
        QFile::setPermissions(root(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                          QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                          QFileDevice::ExeOther);
        // The ids 1000 and 20 appear again in own(), in the planted commands and in the owner
        // check of handedOver(), and have to stay the same in all of them.
        write("passwd", "root:x:0:0:root:/root:/bin/sh\nalex:x:1000:20:Alex:/Users/alex:/bin/sh\n");
        write("group", "root:x:0:\nstaff:x:20:alex\n");
        // Takes the source folder as the fifth argument and the target as the sixth. It changes to
        // the parent first, so every entry begins with the work folder's name, which zipFiles()
        // later cuts off. The result is a tar in spite of its .zip name.
        write("standins/ditto",
              "#!/bin/sh\ncd \"$(dirname \"$5\")\" && exec tar -cf \"$6\" \"$(basename \"$5\")\"\n", 0755);
        // Knows one record, /Users/alex, and fails with no output for any other.
        write("standins/dscl",
              "#!/bin/sh\n[ \"$3\" = /Users/alex ] && echo \"NFSHomeDirectory: /Users/alex\"\n", 0755);
        // Prints the line that follows the one with the wanted key, without its string tags, and
        // fails if the key isn't there. A property list written for these tests therefore needs
        // each key and its value on separate lines.
        write("standins/plutil",
              "#!/bin/sh\nexec awk -v k=\"<key>$2</key>\" 'f { sub(/^[ \\t]*<string>/, \"\"); "
              "sub(/<\\/string>[ \\t]*$/, \"\"); print; found = 1; exit } index($0, k) { f = 1 } "
              "END { exit !found }' \"$6\"\n",
              0755);
        // Accepts "-u user command" and exits with 64 otherwise. Before the command runs, it tries
        // with the user's ids to create a file in each folder under /private/tmp, and every
        // success is noted in /planted.log, which must not exist at the end. If /stream.tar
        // exists, a tar command that writes to standard output is replaced by that file's bytes.
        // Otherwise the command runs with the user's ids.
        write("standins/sudo",
              "#!/bin/sh\n[ \"$1\" = -u ] || exit 64\nu=$(id -u \"$2\") && g=$(id -g \"$2\") || exit 1\n"
              "shift 2\nfor d in /private/tmp/*/; do\n"
              "  setpriv --reuid \"$u\" --regid \"$g\" --clear-groups /bin/sh -c ': > \"$1/planted\"' sh "
              "\"$d\" "
              "2>/dev/null && echo \"$d\" >> /planted.log\ndone\n"
              "case \"$*\" in *\"tar \"*\"-cf -\"*) [ -e /stream.tar ] && exec setpriv --reuid \"$u\" "
              "--regid \"$g\" --clear-groups cat /stream.tar;; esac\n"
              "exec setpriv --reuid \"$u\" --regid \"$g\" --clear-groups -- \"$@\"\n",
              0755);
        // Created first and then set to 01777 by chmod, because mkpath can't set the sticky bit.
        // As in a real temporary folder, alex may create entries here but not remove those of
        // others.
        QDir().mkpath(path("private/tmp"));
        ::chmod(QFile::encodeName(path("private/tmp")).constData(), 01777);
        QDir().mkpath(path("Users/alex/Desktop"));
        // The folders were made by root. Without this change alex couldn't write to the Desktop
        // and no run could deliver its zip.
        own("Users/alex");
        own("Users/alex/Desktop");
    }

    QString root() const { return m_dir.path(); }
    QString path(const QString& inside) const { return root() + QLatin1Char('/') + inside; }
    QString desktop() const { return path("Users/alex/Desktop"); }

    // The mode is set by chmod after writing, so the umask can't reduce it. Missing parent folders
    // are created too and belong to root, as does the file, until own() is called for them one by
    // one.
    void write(const QString& inside, const QByteArray& bytes, int mode = 0644) const {
        QDir().mkpath(QFileInfo(path(inside)).path());
        QFile file(path(inside));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        ASSERT_EQ(::chmod(QFile::encodeName(path(inside)).constData(), mode_t(mode)), 0);
    }
    void own(const QString& inside) const {
        // lchown changes a link itself and not what it points to. A plain chown on a planted link
        // could hand a root-only file to alex and spoil the test.
        ASSERT_EQ(::lchown(QFile::encodeName(path(inside)).constData(), 1000, 20), 0);
    }

    // Runs the collection's command line as root in the root; `plant` runs first, in the
    // namespace with $R naming the root, after /usr/local became a file system of its own.
    ShellResult collect(const QString& plant = {}) const {
        // $1 is the tree, $2 the command line and $3 the plant. System folders that are links are
        // copied as links, the others are bound read-only, except /dev. The tmpfs on /usr/local
        // has to come after that, or plants couldn't write there. It also starts empty in each
        // run. The plant is evaluated outside the chroot and so needs $R in its paths. The final
        // env -i keeps the test's own environment out and puts /standins first in PATH.
        static const QString setup = QStringLiteral(R"SH(set -e
R="$1"
for d in usr etc dev bin sbin lib lib32 lib64 libx32; do
  if [ -L "/$d" ]; then ln -sfn "$(readlink "/$d")" "$R/$d"
  elif [ -d "/$d" ]; then
    mkdir -p "$R/$d"; mount --bind "/$d" "$R/$d"
    [ "$d" = dev ] || mount -o remount,bind,ro "$R/$d"
  fi
done
mount --bind "$R/passwd" "$R/etc/passwd"
mount --bind "$R/group" "$R/etc/group"
mount -t tmpfs -o mode=0755 none "$R/usr/local"
eval "$3"
exec chroot "$R" /usr/bin/env -i PATH=/standins:/usr/bin:/bin:/usr/sbin:/sbin HOME=/root /bin/sh -c "$2"
)SH");
        // The stamp is fixed so that zip() can name the result in advance. The last two values
        // mean no sysdiagnose and one hour of unified logs, which keeps a run short.
        const QString line =
            LogCollector::commandLine(QStringLiteral("alex"), QStringLiteral("/Users/alex/Desktop"),
                                      QStringLiteral("20261231-061500"), false, 1);
        // The mounts are made in a mount namespace of their own, so they vanish with its last
        // process and leave nothing for the test to unmount.
        return Shell::runSync(QStandardPaths::findExecutable("unshare"),
                              {"-m", "/bin/sh", "-c", setup, "sh", root(), line, plant});
    }

    // The zip's files by their path below the work folder, unpacked as the test sees them.
    QMap<QString, QByteArray> zipFiles(const QString& zip) const {
        QTemporaryDir out;
        const ShellResult untar =
            Shell::runSync(QStandardPaths::findExecutable("tar"), {"-xf", zip, "-C", out.path()});
        EXPECT_EQ(untar.status, 0) << untar.err.toStdString();
        QMap<QString, QByteArray> files;
        // Hidden files are included, since a file that should not have been collected would
        // otherwise go unnoticed under a dotted name.
        QDirIterator it(out.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            QFile f(file);
            f.open(QIODevice::ReadOnly);
            // Cuts the unpack folder and then the work folder from the path, so "<unpack
            // folder>/<work folder>/vendor/jamf/jamf-version.txt" is stored as
            // "vendor/jamf/jamf-version.txt".
            files.insert(file.mid(out.path().size() + 1).section(QLatin1Char('/'), 1), f.readAll());
        }
        return files;
    }

    // The path as seen inside the tree, so root() has to be put before it outside. The host name
    // is cut at its first dot, "mac.local" to "mac". A mount namespace doesn't change the host
    // name, so the script sees the same one.
    static QString zip() {
        return "/Users/alex/Desktop/Brisvale-Logs-" + QSysInfo::machineHostName().section('.', 0, 0) +
               "-20261231-061500.zip";
    }

    // Checks a run that made its zip, and gives the zip's files.
    QMap<QString, QByteArray> handedOver(const ShellResult& result) const {
        const QString zip = MacLikeRoot::zip();
        EXPECT_EQ(result.status, 0) << result.out.toStdString();
        // The ZIP line has to be the very last output and a line of its own, hence the line breaks
        // on both sides.
        EXPECT_TRUE(result.out.endsWith("\nZIP=" + zip + "\n")) << result.out.toStdString();
        const QFileInfo info(root() + zip);
        // isFile() follows links, so a link to a file would pass without the second test.
        EXPECT_TRUE(info.isFile() && !info.isSymLink());
        EXPECT_EQ(info.ownerId(), 1000u);
        // Root's folders stayed root's while the user's side worked, and are gone.
        EXPECT_FALSE(QFileInfo::exists(path("planted.log")));
        EXPECT_TRUE(QDir(path("private/tmp")).isEmpty());
        const QMap<QString, QByteArray> files = zipFiles(root() + zip);
        QFile::remove(root() + zip); // the next run's stamp is the same
        return files;
    }

private:
    QTemporaryDir m_dir;
};

TEST(LogCollectorScriptAsRoot, OutsideToolsRunOnlyWhereOnlyRootCanPutThem) {
    if (const QString why = MacLikeRoot::unavailable(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    MacLikeRoot mac;
    // Prints its first argument and the user id it runs under, so "jamf version as 0" proves both
    // that the tool ran and that it ran as root.
    mac.write("standins/jamf", "#!/bin/sh\necho \"jamf $1 as $(id -u)\"\n", 0755);
    // Puts a tool owned by root in place. The cases that begin with this then change one owner or
    // one mode, so each refusal has a single cause and names the file or folder at fault.
    const QString jamf = "mkdir -p \"$R/usr/local/bin\"; cp \"$R/standins/jamf\" \"$R/usr/local/bin/jamf\"; ";
    const QString skipped = "Skipped /usr/local/bin/jamf: ";
    const struct {
        QString plant;
        QString version; // what jamf-version.txt holds
    } cases[] = {
        {jamf + "chown 1000 \"$R/usr/local/bin/jamf\"",
         skipped + "/usr/local/bin/jamf doesn't belong to root, so it was not run as root.\n"},
        {jamf + "chown 1000 \"$R/usr/local/bin\"",
         skipped + "/usr/local/bin doesn't belong to root, so it was not run as root.\n"},
        {jamf + "chmod 0775 \"$R/usr/local/bin\"",
         skipped + "/usr/local/bin can be changed by others than root, so it was not run as root.\n"},
        {jamf + "chmod 0757 \"$R/usr/local/bin/jamf\"",
         skipped + "/usr/local/bin/jamf can be changed by others than root, so it was not run as root.\n"},
        // The agent's own layout: a link in the search path to the tool in its folder.
        {"mkdir -p \"$R/usr/local/jamf/bin\" \"$R/usr/local/bin\"; cp \"$R/standins/jamf\" "
         "\"$R/usr/local/jamf/bin/jamf\"; "
         "ln -s ../jamf/bin/jamf \"$R/usr/local/bin/jamf\"",
         "jamf version as 0\n"},
        // The same link, but in a folder the user can change.
        {"mkdir -p \"$R/usr/local/jamf/bin\" \"$R/usr/local/bin\"; cp \"$R/standins/jamf\" "
         "\"$R/usr/local/jamf/bin/jamf\"; "
         "ln -s ../jamf/bin/jamf \"$R/usr/local/bin/jamf\"; chown 1000 \"$R/usr/local/bin\"",
         skipped + "/usr/local/bin doesn't belong to root, so it was not run as root.\n"},
        // Only the agent's folder: nothing to run.
        {"mkdir -p \"$R/usr/local/jamf/bin\"; cp \"$R/standins/jamf\" \"$R/usr/local/jamf/bin/jamf\"",
         skipped + "/usr/local/bin isn't there, so it was not run as root.\n"},
    };
    // One tree serves all cases: /usr/local is a fresh tmpfs in each run, and handedOver() removes
    // the zip before the next run needs the same name.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plant.toStdString());
        const ShellResult result = mac.collect(c.plant);
        // The agent is still reported as found and its logs are collected when its tool is
        // refused. Only the version file shows the difference.
        EXPECT_TRUE(result.out.contains("STEP: Jamf Pro agent found: collecting its logs\n"));
        EXPECT_EQ(mac.handedOver(result).value("vendor/jamf/jamf-version.txt"), c.version.toUtf8());
    }
}

// The agent's launchd jobs name their log files; the user's side put links at those names,
// to a root-only file and, one folder up, to a root-only folder.
TEST(LogCollectorScriptAsRoot, JobLogsReachOnlyWhatTheirReaderMayRead) {
    if (const QString why = MacLikeRoot::unavailable(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    MacLikeRoot mac;
    QDir().mkpath(mac.path("Library/Application Support/Mosyle"));
    // Key and value go on separate lines because the plutil script above prints the line after the
    // key.
    const auto job = [&](const char* name, const char* out, const char* err) {
        mac.write(QStringLiteral("Library/LaunchAgents/com.mosyle.%1.plist").arg(name),
                  QStringLiteral(
                      "<plist version=\"1.0\">\n<dict>\n<key>StandardOutPath</key>\n<string>%1</string>\n"
                      "<key>StandardErrorPath</key>\n<string>%2</string>\n</dict>\n</plist>\n")
                      .arg(out, err)
                      .toUtf8());
    };
    // Each job names one log that must not arrive and one that must: out.log becomes a link to a
    // root-only file, and held.log lies behind a linked folder, while user.log and agent.log are
    // ordinary files.
    job("a", "/Users/alex/Library/Logs/out.log", "/Users/alex/Library/Logs/user.log");
    job("b", "/Users/alex/Library/Logs/Mosyle/held.log", "/Library/Logs/Mosyle/agent.log");
    // Both root-only texts contain "root secret", so the single search further down finds either
    // of them.
    mac.write("private/var/secret", "root secret\n", 0600);
    mac.write("private/var/held/held.log", "root secret too\n", 0600);
    mac.write("Library/Logs/Mosyle/agent.log", "agent lines\n");
    mac.write("Users/alex/Library/Logs/user.log", "user lines\n");
    // write() left these folders to root. They have to be alex's, since the case is about links in
    // a place that the user controls.
    for (const char* folder :
         {"Users/alex/Library", "Users/alex/Library/Logs", "Users/alex/Library/Logs/user.log"})
        mac.own(folder);
    // The absolute target is meant for the chroot, where it names the tree's own file. Seen from
    // the test it may point nowhere, which doesn't matter for creating a link.
    ASSERT_TRUE(QFile::link("/private/var/secret", mac.path("Users/alex/Library/Logs/out.log")));
    ASSERT_TRUE(QFile::link("/private/var/held", mac.path("Users/alex/Library/Logs/Mosyle")));
    mac.own("Users/alex/Library/Logs/out.log");
    mac.own("Users/alex/Library/Logs/Mosyle");

    const QMap<QString, QByteArray> files = mac.handedOver(mac.collect());
    EXPECT_EQ(files.value("vendor/mosyle/files/agent.log"), "agent lines\n");
    EXPECT_EQ(files.value("vendor/mosyle/files/user.log"), "user lines\n");
    // Searches the content of every file and not just the expected names, so a secret that arrived
    // under another name would be found too.
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        EXPECT_FALSE(it.value().contains("root secret")) << it.key().toStdString();
    EXPECT_FALSE(files.contains("vendor/mosyle/files/out.log"));
    EXPECT_FALSE(files.contains("vendor/mosyle/files/held.log"));
}

// Vendor folders that hold a folder of the user's: while the collection runs, the user's
// other process swaps a sub-folder of it for a link to a root-only 0700 folder and back,
// over and over, and a hard link to a root-only file lies in a sub-folder of the user's and in a
// folder of root's. Root's own logs arrive and the user's are read with the user's rights;
// nothing root-only reaches the zip.
TEST(LogCollectorScriptAsRoot, VendorFoldersGiveTheUserNoRootOnlyFile) {
    if (const QString why = MacLikeRoot::unavailable(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    MacLikeRoot mac;
    QDir().mkpath(mac.path("Library/Intune/Microsoft Intune Agent.app"));
    mac.write("private/var/secret.log", "root secret\n", 0600);
    // The names 0.log to 39.log are the same as in the user's sub-folder below. A reader that
    // listed the real folder and then opened its files through the swapped link would find a match
    // for each name.
    for (int i = 0; i < 40; ++i)
        mac.write(QStringLiteral("private/var/held/%1.log").arg(i), "root secret too\n", 0600);
    ::chmod(QFile::encodeName(mac.path("private/var/held")).constData(), 0700);
    const struct {
        const char* vendor; // the vendor folder, root's
        const char* zipped; // where its files arrive in the zip
    } vendors[] = {
        {"Library/Application Support/Mosyle", "vendor/mosyle/files/"},
        {"Library/Logs/Microsoft/Intune", "vendor/intune/system/Intune/"},
    };
    QString swaps;
    for (const auto& v : vendors) {
        const QString vendor = QString::fromLatin1(v.vendor);
        mac.write(vendor + "/agent.log", "agent lines\n");
        mac.write(vendor + "/user/own.log", "user lines\n");
        // Only the sub-folder and its contents go to alex. The vendor folder and agent.log stay
        // root's, so one collection has to deal with both kinds of owner.
        mac.own(vendor + "/user");
        mac.own(vendor + "/user/own.log");
        for (int i = 0; i < 40; ++i)
            mac.write(vendor + QStringLiteral("/user/swapped/%1.log").arg(i), "user lines\n");
        mac.own(vendor + "/user/swapped");
        // A hard link is a second name for the same file, so it keeps root as owner and mode 0600
        // even inside alex's folder. Nothing in its path shows that the content lies elsewhere.
        ASSERT_EQ(::link(QFile::encodeName(mac.path("private/var/secret.log")).constData(),
                         QFile::encodeName(mac.path(vendor + "/user/linked.log")).constData()),
                  0);
        // The same file again, this time directly in root's part of the vendor folder, where the
        // user's missing rights don't come into play.
        ASSERT_EQ(::link(QFile::encodeName(mac.path("private/var/secret.log")).constData(),
                         QFile::encodeName(mac.path(vendor + "/linked.log")).constData()),
                  0);
        const QString folder = "\"/" + vendor + "/user\"";
        // One round moves the real folder aside, puts the link in its place, removes the link and
        // moves the folder back. It ends as it began, so the loop can repeat it. The quotes are
        // for the blank in "Application Support".
        swaps += "mv " + folder + "/swapped " + folder + "/real; ln -s /private/var/held " + folder +
                 "/swapped; rm " + folder + "/swapped; mv " + folder + "/real " + folder + "/swapped; ";
    }
    // The user's process, in the same root, until the collection is over.
    const QString user = "timeout 60 chroot \"$R\" setpriv --reuid 1000 --regid 20 --clear-groups /bin/sh -c "
                         "'while [ ! -e /over ]; do " +
                         QString(swaps).replace("'", "'\\''") +
                         "done' >/dev/null 2>&1 & echo $! > \"$R/user.pid\"; ";
    // The plant runs in the background, so the collection starts while the swapping goes on. Its
    // output goes to /dev/null, as an inherited pipe would keep the runner waiting for it, and the
    // timeout ends the loop after 60 seconds if /over never appears.
    const ShellResult result = mac.collect(user);
    mac.write("over", "");
    QFile pid(mac.path("user.pid"));
    ASSERT_TRUE(pid.open(QIODevice::ReadOnly));
    const QString proc = "/proc/" + QString::fromLatin1(pid.readAll().trimmed());
    // Waits up to 500 times 10 ms, or 5 seconds, for the swapping to end, so that nothing moves in
    // the tree while it is checked and deleted. The process id is valid out here because just the
    // mounts were separated.
    for (int i = 0; i < 500 && QFileInfo::exists(proc); ++i)
        QThread::msleep(10);
    const QMap<QString, QByteArray> files = mac.handedOver(result);
    for (const auto& v : vendors) {
        SCOPED_TRACE(v.vendor);
        const QString zipped = QString::fromLatin1(v.zipped);
        EXPECT_EQ(files.value(zipped + "agent.log"), "agent lines\n");
        EXPECT_EQ(files.value(zipped + "user/own.log"), "user lines\n");
    }
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        EXPECT_FALSE(it.value().contains("root secret")) << it.key().toStdString();
}

// A tar stream as the user's side may write it, entry by entry.
class TarStream {
public:
    // The values are the type characters of a tar header, so add() can store them as they are.
    enum Type : char {
        File = '0',
        HardLink = '1',
        SymLink = '2',
        CharDevice = '3',
        BlockDevice = '4',
        Folder = '5',
        Fifo = '6'
    };

    // Appends one entry, a 512-byte header plus the data of a file, and returns the stream so that
    // calls can be chained. Names and modes are taken without any check, which is what lets a test
    // write entries that an ordinary tar would not produce from the user's folder.
    TarStream& add(Type type, const QByteArray& name, int mode, const QByteArray& data = {},
                   const QByteArray& link = {}, int major = 0, int minor = 0) {
        QByteArray h(512, '\0');
        // Cuts the text to the field's width and replaces as many bytes as it writes, so the
        // header stays 512 bytes long. A name of more than 100 bytes is shortened without notice.
        const auto put = [&h](int at, int width, const QByteArray& text) {
            const QByteArray field = text.left(width);
            h.replace(at, int(field.size()), field);
        };
        // Writes width - 1 octal digits and leaves the last byte as the NUL that ends the field:
        // mode 0755 in a field of 8 becomes "0000755".
        const auto octal = [&put](int at, int width, qint64 value) {
            put(at, width, QByteArray::number(value, 8).rightJustified(width - 1, '0'));
        };
        put(0, 100, name);
        octal(100, 8, mode);
        // User and group id are 0 in every header, so each entry claims to belong to root.
        octal(108, 8, 0);
        octal(116, 8, 0);
        // Any other type has size 0. A reader skips as many bytes as the header states, so a wrong
        // size would make it take the next header for data.
        octal(124, 12, type == File ? data.size() : 0);
        octal(136, 12, 1798675200);
        h[156] = type;
        put(157, 100, link);
        // The length 6 takes in the NUL that ends the literal, which belongs to the magic. The
        // version after it has no NUL.
        put(257, 6, QByteArray("ustar", 6));
        put(263, 2, "00");
        put(265, 32, "root");
        put(297, 32, "wheel");
        octal(329, 8, major);
        octal(337, 8, minor);
        // The checksum is defined over the header with its own eight bytes read as blanks, so they
        // are filled in before the sum is taken, and all other fields must be final by then.
        h.replace(148, 8, QByteArray(8, ' '));
        int sum = 0;
        for (char c : std::as_const(h))
            sum += static_cast<unsigned char>(c);
        // Six octal digits, a NUL and a blank. The explicit length 2 is needed because the literal
        // begins with a NUL and would otherwise count as empty.
        put(148, 8, QByteArray::number(sum, 8).rightJustified(6, '0') + QByteArray("\0 ", 2));
        m_bytes += h;
        // Data is filled up to a full block of 512: the 11 bytes of "user lines\n" get 501 zeros.
        // The outer remainder turns 512 into 0, so data that already fills its blocks gets no
        // extra one.
        if (type == File)
            m_bytes += data + QByteArray(int((512 - data.size() % 512) % 512), '\0');
        return *this;
    }
    // Two blocks of zeros mark the end of the archive. They are added to the returned copy, so
    // more entries could still follow.
    QByteArray bytes() const { return m_bytes + QByteArray(1024, '\0'); }

private:
    QByteArray m_bytes;
};

// Both ways root reads with the user's rights (a folder of the home, a vendor folder the
// user can change) get a stream that the user's other process wrote in place of the user's
// tar: devices, a FIFO, a set-user-ID root file, links out of the folder. Root keeps only its files and
// folders, none of them set-id, and the notes name what it left out.
TEST(LogCollectorScriptAsRoot, AStreamTheUserWroteGivesOnlyFilesAndFolders) {
    if (const QString why = MacLikeRoot::unavailable(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    // Order matters for the links: again.log names a file that is already there and may stay,
    // while through.log goes by way of the link "via" just before it and up.log climbs out with
    // "..". The entry "su" carries the set-user-ID bit, and "shared/" has the set-group-ID and
    // sticky bits.
    const QByteArray stream =
        TarStream()
            .add(TarStream::Folder, "logs/", 0755)
            .add(TarStream::File, "logs/own.log", 0644, "user lines\n")
            .add(TarStream::HardLink, "logs/again.log", 0644, {}, "logs/own.log")
            .add(TarStream::CharDevice, "logs/tty", 0666, {}, {}, 1, 3)
            .add(TarStream::BlockDevice, "logs/disk", 0666, {}, {}, 7, 0)
            .add(TarStream::Fifo, "logs/pipe", 0644)
            .add(TarStream::File, "logs/su", 04755, "#!/bin/sh\n")
            .add(TarStream::Folder, "logs/shared/", 03777)
            .add(TarStream::SymLink, "logs/out", 0777, {}, "/private/var/secret.log")
            .add(TarStream::SymLink, "logs/via", 0777, {}, "/private/var")
            .add(TarStream::HardLink, "logs/through.log", 0644, {}, "logs/via/secret.log")
            .add(TarStream::HardLink, "logs/up.log", 0644, {}, "../../../../../../private/var/secret.log")
            .bytes();
    const struct {
        const char* what;
        QString folder; // the user's folder, inside the root
        QString zipped; // where the stream's entries arrive in the zip
    } cases[] = {
        {"a folder of the home", "Users/alex/Library/Logs/Microsoft/Intune", "vendor/intune/user/"},
        {"a vendor folder the user can change", "Library/Application Support/Mosyle", "vendor/mosyle/files/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a tree of its own, so the folders and the collected files of the first
        // can't satisfy the second.
        MacLikeRoot mac;
        QDir().mkpath(mac.path("Library/Intune/Microsoft Intune Agent.app"));
        mac.write("private/var/secret.log", "root secret\n", 0600);
        mac.write(c.folder + "/read.log", "what the user's tar would have sent\n");
        mac.own(c.folder);
        // This file is the switch: once it exists, the sudo script answers a tar call with these
        // bytes and the user's folder isn't read.
        mac.write("stream.tar", stream);
        const ShellResult result = mac.collect();

        // The raw listing shows types and modes that unpacking into a map of files would lose. It
        // has to come before handedOver(), which deletes the zip.
        const ShellResult listing =
            Shell::runSync(QStandardPaths::findExecutable("tar"), {"-tvf", mac.root() + MacLikeRoot::zip()});
        QStringList entries;
        for (const QString& line : listing.out.split('\n', Qt::SkipEmptyParts)) {
            // Removes a link's target, takes the last word as the path and drops the work folder
            // from it. A name with blanks would be shortened to its last word, but none of the
            // names looked up below has one.
            entries << line.section(QRegularExpression(" (-> | link to )"), 0, 0)
                           .section(' ', -1)
                           .section('/', 1);
            // A file, a folder, or a second name of a file (the zip's stand-in keeps hard links).
            EXPECT_TRUE(line.startsWith('-') || line.startsWith('d') || line.startsWith('h'))
                << line.toStdString();
            // The first ten characters are the type and the mode. An s or t of either case there
            // is a set-id or sticky bit, so "su" and "shared/" must have lost theirs.
            EXPECT_FALSE(line.left(10).contains(QRegularExpression("[sStT]"))) << line.toStdString();
        }
        const QString zipped = c.zipped;
        for (const char* gone : {"tty", "disk", "pipe", "out", "via", "through.log", "up.log"})
            EXPECT_FALSE(entries.contains(zipped + "logs/" + gone)) << gone;
        const QMap<QString, QByteArray> files = mac.handedOver(result);
        EXPECT_EQ(files.value(zipped + "logs/own.log"), "user lines\n");
        EXPECT_EQ(files.value(zipped + "logs/again.log"), "user lines\n");
        // The file itself is kept with its content, and the special bit is all it loses.
        EXPECT_EQ(files.value(zipped + "logs/su"), "#!/bin/sh\n");
        EXPECT_TRUE(entries.contains(zipped + "logs/shared/"));
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            EXPECT_FALSE(it.value().contains("root secret")) << it.key().toStdString();
        const QString notes = QString::fromUtf8(files.value("notes.txt"));
        // The notes are compared word for word, for example "Left out
        // vendor/intune/user/logs/pipe: it is a FIFO, ...". The two refused hard links are checked
        // for absence above, but no note is asked of them here.
        for (const auto& [name, kind] : {std::pair{"tty", "a character device"},
                                         {"disk", "a block device"},
                                         {"pipe", "a FIFO"},
                                         {"out", "a link"},
                                         {"via", "a link"}})
            EXPECT_TRUE(notes.contains(QStringLiteral("Left out %1logs/%2: it is %3, and only files and "
                                                      "folders are taken from what is read with the "
                                                      "user's rights.\n")
                                           .arg(zipped, QLatin1String(name), QLatin1String(kind))))
                << notes.toStdString();
    }
}

// Many Linux homes have no Desktop folder: the zip goes to the home folder.
TEST(LogCollectorDesktop, WithoutADesktopFolderTheHomeFolderTakesTheZip) {
    const QString desktop = QDir::homePath() + QStringLiteral("/Desktop");
    // Needs a Desktop folder in the home of the account that runs the tests. It is moved aside and
    // not deleted, so its contents survive.
    ASSERT_TRUE(QDir().rename(desktop, desktop + QStringLiteral(".away")));
    FakeCommandRunner runner;
    LogCollector collector(runner);
    // A failing answer is enough, since the test looks at the command and not at its result.
    runner.adminResults = {{"STEP: Zipping\n", {}, 1}};
    await(collector.collect());
    // Put back before the next assertions, because an ASSERT that fails returns at once and would
    // leave the folder under its other name.
    ASSERT_TRUE(QDir().rename(desktop + QStringLiteral(".away"), desktop));
    ASSERT_EQ(runner.adminCalls().size(), 1);
    // The opening quote of the next argument is part of the search, so the home folder has to be
    // the whole argument and not the start of a longer path.
    EXPECT_TRUE(runner.adminCalls()[0].command.contains(" " + Shell::quote(QDir::homePath()) + " '"))
        << runner.adminCalls()[0].command.right(120).toStdString();
}

// Root never writes the zip itself: where the user's own rights can't put it (a Desktop
// that is a link to a root-only folder, a name already taken by a link to a root-only
// file), there is no zip and root's files stay as they were.
TEST(LogCollectorScriptAsRoot, TheZipGoesOnlyWhereTheUserMayWrite) {
    if (const QString why = MacLikeRoot::unavailable(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    MacLikeRoot mac;
    mac.write("private/var/held/keep", "root file\n", 0600);
    ::chmod(QFile::encodeName(mac.path("private/var/held")).constData(), 0700);
    const QString zip =
        "Brisvale-Logs-" + QSysInfo::machineHostName().section('.', 0, 0) + "-20261231-061500.zip";
    const struct {
        const char* what;
        // The plants work on the same tree and in this order: the second begins by removing the
        // link that the first left in the Desktop's place.
        std::function<void()> plant;
        QString untouched; // inside the root
    } cases[] = {
        {"the Desktop is a link to a root-only folder",
         [&] {
             ASSERT_TRUE(QDir(mac.desktop()).removeRecursively());
             ASSERT_TRUE(QFile::link("/private/var/held", mac.desktop()));
             mac.own("Users/alex/Desktop");
         },
         "private/var/held/keep"},
        {"the zip's name is a link to a root-only file",
         [&] {
             // Removes the link itself and leaves the root-only folder behind it alone, so a real
             // Desktop can be created again.
             QFile::remove(mac.desktop());
             ASSERT_TRUE(QDir().mkpath(mac.desktop()));
             mac.own("Users/alex/Desktop");
             ASSERT_TRUE(QFile::link("/private/var/held/keep", mac.desktop() + "/" + zip));
         },
         "private/var/held/keep"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.plant();
        const ShellResult result = mac.collect();
        // A zip that can't be delivered is a failed run: status 1, with ZIP_FAILED as the last
        // line and no ZIP line after it.
        EXPECT_EQ(result.status, 1);
        EXPECT_TRUE(result.out.endsWith("\nZIP_FAILED\n")) << result.out.toStdString();
        QFile kept(mac.path(c.untouched));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), "root file\n");
        // The root-only folder must not have gained the zip either, which would mean that root had
        // followed the Desktop link for the user.
        EXPECT_FALSE(QFileInfo::exists(mac.path("private/var/held/" + zip)));
        EXPECT_FALSE(QFileInfo::exists(mac.path("planted.log")));
        EXPECT_TRUE(QDir(mac.path("private/tmp")).isEmpty());
    }
}

// When the user's copy of the zip can't be written, the collection says why.
TEST(LogCollectorScriptAsRoot, AZipThatCantBeWrittenSaysWhy) {
    if (const QString why = MacLikeRoot::unavailable(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    const QString zip = "/Users/alex/Desktop/Brisvale-Logs-" +
                        QSysInfo::machineHostName().section('.', 0, 0) + "-20261231-061500.zip";
    // Three different obstacles with a message for each: a 4 KB file system that fills up while
    // the zip is written, a Desktop owned by root where the file can't be created, and a file of
    // alex's that already has the name.
    const struct {
        QString plant;
        QString line;
    } cases[] = {
        {"mount -t tmpfs -o size=4k,mode=0755,uid=1000,gid=20 none \"$R/Users/alex/Desktop\"",
         "Couldn't write " + zip + ": No space left on device"},
        {"chown 0:0 \"$R/Users/alex/Desktop\"", "Couldn't write " + zip + ": Permission denied"},
        {"chroot \"$R\" setpriv --reuid 1000 --regid 20 --clear-groups touch " + zip,
         "Refusing to replace " + zip},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plant.toStdString());
        // A new tree for each case, because a changed owner or a leftover file would carry over to
        // the next one.
        MacLikeRoot mac;
        const ShellResult result = mac.collect(c.plant);
        EXPECT_EQ(result.status, 1);
        // The reason stands directly before ZIP_FAILED, so it is still in view at the end of a
        // long output.
        EXPECT_TRUE(result.out.endsWith("\n" + c.line + "\nZIP_FAILED\n")) << result.out.toStdString();
        EXPECT_TRUE(QDir(mac.path("private/tmp")).isEmpty());
    }
}

// Builds pages on a collector whose folder, user, clock and file lookup come from the fixture.
// Commands go through `held` to `runner`, which records them and gives the prepared answers, and
// `held` can keep an answer back while a test looks at the page.
class LogCollectorPageTest : public ::testing::Test {
protected:
    std::unique_ptr<LogCollectorPage> makePage(QStringList present = {}) {
        // The folder and the clock are read through `this` at each call, so a test can change them
        // after the page is built. `present` is copied into its lambda because the parameter is
        // gone once makePage returns.
        auto collector = std::make_shared<LogCollector>(
            held, LogCollector::Sources{[this] { return desktop; }, [] { return QStringLiteral("alex"); },
                                        [this] { return clock; },
                                        [present](const QString& p) { return present.contains(p); }});
        return std::make_unique<LogCollectorPage>(PageTestKit::context("logCollector", "Log Collector", held),
                                                  collector);
    }

    QTemporaryDir dir;
    // Members are initialised in the order they are declared, so `dir` has to stand before this
    // line and `runner` before `held`.
    std::optional<QString> desktop = dir.path();
    QDateTime clock = QDateTime(QDate(2026, 12, 31), QTime(6, 15, 0));
    FakeCommandRunner runner;
    HeldRunner held{runner};
};

// The page says where the zip lands: the Desktop where there is one, else the folder the
// collection really gives the script (the home folder).
TEST_F(LogCollectorPageTest, ThePageNamesTheFolderTheZipReallyGoesTo) {
    // Asked for before any renaming, so the same path is used to move the folder away and to bring
    // it back. This page has no prepared sources, which is why the real Desktop has to be moved.
    const QString desktopFolder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    for (const bool withDesktop : {true, false}) {
        SCOPED_TRACE(withDesktop);
        if (!withDesktop) {
            ASSERT_TRUE(QDir().rename(desktopFolder, desktopFolder + ".away"));
        }
        // Built after the renaming, so its texts are made while the Desktop is present or absent
        // as the case requires.
        LogCollectorPage page(PageTestKit::context("logCollector", "Log Collector", held));
        const QString where = withDesktop ? QStringLiteral("on your Desktop") : "in " + QDir::homePath();
        EXPECT_EQ(page.findChild<QLabel*>("logCollector.where")->text(),
                  "Asks for an administrator password once. The zip lands " + where + ".");
        EXPECT_EQ(page.findChild<LookButton*>("logCollector.collect")->toolTip(),
                  "Gathers the logs into one zip " + where + ". Asks for an admin password once.");
        runner.adminResults = {{"ZIP_FAILED\n", {}, 1}};
        await(page.collector().collect());
        if (!withDesktop) {
            // Brought back before the assertions that could leave the test early.
            ASSERT_TRUE(QDir().rename(desktopFolder + ".away", desktopFolder));
        }
        ASSERT_FALSE(runner.calls.isEmpty());
        // The real clock supplies the stamp here, so only its first digits, "20", can be expected.
        // They also show that the folder is the complete argument before the stamp.
        EXPECT_TRUE(runner.calls.last().command.contains(
            " '" + (withDesktop ? desktopFolder : QDir::homePath()) + "' '20"))
            << runner.calls.last().command.toStdString();
    }
}

TEST_F(LogCollectorPageTest, ACollectionRunsTheScriptAsRootAndReportsTheZip) {
    // The real Desktop is used because the summary says "to your Desktop" for that folder and
    // gives the path for any other.
    desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const QString zip = QDir(*desktop).filePath("Brisvale-Logs-mac-20261231-061500.zip");
    QFile file(zip);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The script doesn't run in this test, so the file it would have made is put there by hand.
    // Its 2048 bytes are the size that the summary has to state.
    file.write(QByteArray(2048, 'z'));
    file.close();
    runner.adminResults = {{"STEP: Copying macOS log files\nSTEP: Zipping\nZIP=" + zip + "\n", {}, 0}};
    auto page = makePage({"/usr/local/bin/jamf"});
    EXPECT_EQ(page->findChildren<QLabel*>("logCollector.agent").size(), 1);
    EXPECT_EQ(page->findChild<QLabel*>("logCollector.noAgent"), nullptr);
    page->findChild<QComboBox*>("logCollector.hours")->setCurrentIndex(2);
    // Setting the index from code doesn't emit activated(), which Qt reserves for a choice by the
    // user, so the signal is sent by hand. Index 2 is what becomes '24' in the command.
    emit page->findChild<QComboBox*>("logCollector.hours")->activated(2);
    page->findChild<QCheckBox*>("logCollector.sysdiagnose")->setChecked(true);
    EXPECT_FALSE(page->findChild<QLabel*>("logCollector.sysdiagnoseNote")->isHidden());

    // Set before the click. Otherwise the answer could arrive at once and the page would be
    // finished before its busy state is checked.
    held.holding = true;
    page->findChild<LookButton*>("logCollector.collect")->click();
    ASSERT_TRUE(waitUntil([&] { return runner.adminCalls().size() == 1; }));
    EXPECT_EQ(page->findChild<LookButton*>("logCollector.collect")->text(), "Collecting…");
    EXPECT_FALSE(page->findChild<LookButton*>("logCollector.collect")->isEnabled());
    EXPECT_EQ(page->findChild<QLabel*>("logCollector.elapsed")->text().right(8), " elapsed");
    const QString command = runner.adminCalls()[0].command;
    EXPECT_TRUE(command.startsWith("/bin/zsh -c '#!/bin/zsh"));
    // The clock's 31 December 2026, 6:15:00 becomes '20261231-061500', the ticked box '1' and the
    // chosen period '24'.
    EXPECT_TRUE(command.endsWith(" zsh 'alex' '" + *desktop + "' '20261231-061500' '1' '24' 2>&1"))
        << command.right(120).toStdString();
    // The clock moves while the answer is held, after the start time was taken and before the end
    // time is. The 125 seconds between them appear as "2m 5s".
    clock = clock.addSecs(125);
    held.release.start(0);
    ASSERT_TRUE(waitUntil([&] { return !page->collector().running(); }));
    EXPECT_TRUE(page->collector().output().startsWith(
        "Saved Brisvale-Logs-mac-20261231-061500.zip (" +
        QLocale().formattedDataSize(2048, 2, QLocale::DataSizeSIFormat) +
        ") to your Desktop in 2m 5s.\n\nSTEP: Copying macOS log files\n"));
    EXPECT_FALSE(page->findChild<LookButton*>("logCollector.reveal")->isHidden());
    EXPECT_EQ(page->findChild<OutputBox*>("logCollector.log")->text(), page->collector().output());
    // This file lies on the real Desktop and not in the temporary folder, so it has to be removed
    // here.
    QFile::remove(zip);
}

TEST_F(LogCollectorPageTest, FailuresSayCancelledOrFailed) {
    auto page = makePage();
    EXPECT_NE(page->findChild<QLabel*>("logCollector.noAgent"), nullptr);
    EXPECT_TRUE(page->findChild<LookButton*>("logCollector.reveal")->isHidden());
    // The message is the error text when there is no output, and the output otherwise. The third
    // case shows that status 0 alone isn't a success: without a ZIP line the run counts as failed.
    const struct {
        ShellResult result;
        QString shown;
    } cases[] = {
        {{{}, "Cancelled: the admin helper isn't turned on.", -128},
         "Cancelled or failed:\nCancelled: the admin helper isn't turned on."},
        {{"STEP: Zipping\nZIP_FAILED\n", {}, 1}, "Cancelled or failed:\nSTEP: Zipping\nZIP_FAILED\n"},
        {{"STEP: Zipping\n", {}, 0}, "Cancelled or failed:\nSTEP: Zipping\n"},
    };
    for (const auto& c : cases) {
        runner.adminResults = {c.result};
        await(page->collector().collect());
        EXPECT_EQ(page->collector().output(), c.shown);
        EXPECT_FALSE(page->collector().zip().has_value());
        EXPECT_TRUE(page->findChild<LookButton*>("logCollector.reveal")->isHidden());
    }
    // A zip that is gone by the time it is measured still counts, with "?" for its size.
    // The folder is not the Desktop (the home folder where there is none): its path is said.
    runner.adminResults = {{"ZIP=" + dir.filePath("gone.zip") + "\n", {}, 0}};
    // The file was never created, so its size can't be read. The fixture's clock stands still
    // during the run, which gives "0m 0s".
    await(page->collector().collect());
    EXPECT_TRUE(page->collector().output().startsWith("Saved gone.zip (?) to " + dir.path() + " in 0m 0s."))
        << page->collector().output().toStdString();

    desktop.reset();
    // Cleared so that the empty list at the end proves that no command was sent, not even one
    // asking for a password.
    runner.calls.clear();
    await(page->collector().collect());
    EXPECT_EQ(page->collector().output(), "Cancelled or failed:\nNo Desktop folder.");
    EXPECT_TRUE(runner.calls.isEmpty());
}

} // namespace
