#include "exec/Exporter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "support/ExecPrinters.h"
#include "support/WriteFault.h"

#include <gtest/gtest.h>

namespace {

QByteArray readAll(const QUrl& url) {
    QFile f(url.toLocalFile());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

} // namespace

TEST(Exporter, SavesOnTheDesktopAndReplaces) {
    const auto desktop = Exporter::desktop();
    ASSERT_TRUE(desktop);
    EXPECT_EQ(desktop->toLocalFile(), QDir::homePath() + QStringLiteral("/Desktop"));

    const auto first =
        Exporter::saveToDesktop(QStringLiteral("Report-2026-12-31.txt"), QStringLiteral("first"));
    const auto second =
        Exporter::saveToDesktop(QStringLiteral("Report-2026-12-31.txt"), QStringLiteral("Grüße — ✓"));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(*first.file, *second.file);
    EXPECT_EQ(first.file->toLocalFile(), desktop->toLocalFile() + QStringLiteral("/Report-2026-12-31.txt"));
    EXPECT_EQ(first.savedText(), QStringLiteral("Saved Report-2026-12-31.txt"));
    // UTF-8 without a byte-order mark.
    EXPECT_EQ(readAll(*second.file), QByteArray("Gr\xc3\xbc\xc3\x9f"
                                                "e \xe2\x80\x94 \xe2\x9c\x93"));

    const auto empty = Exporter::saveToDesktop(QStringLiteral("empty.txt"), QString());
    ASSERT_TRUE(empty);
    EXPECT_EQ(readAll(*empty.file), QByteArray());
}

TEST(Exporter, RefusesNamesThatLeaveTheDesktop) {
    const QString names[] = {QString(),
                             QStringLiteral("."),
                             QStringLiteral(".."),
                             QStringLiteral("../escape.txt"),
                             QStringLiteral("sub/file.txt"),
                             QStringLiteral("/etc/passwd"),
                             QStringLiteral("nul") + QChar(0) + QStringLiteral(".txt")};
    for (const QString& name : names)
        EXPECT_FALSE(Exporter::saveToDesktop(name, QStringLiteral("x"))) << name.toStdString();
    EXPECT_FALSE(QFile::exists(QDir::homePath() + QStringLiteral("/escape.txt")));
    // Dots inside a name are fine.
    EXPECT_TRUE(Exporter::saveToDesktop(QStringLiteral("..hidden..txt"), QStringLiteral("x")));
}

// A failure names the folder that was tried and the system's reason, so the message
// never blames a folder the file was not meant for.
TEST(Exporter, AFailureNamesTheFolderTriedAndTheReason) {
    const QString home = QDir::homePath();
    const QString desktop = home + QStringLiteral("/Desktop");
    // A folder in the way of the file: the atomic rename cannot replace it.
    ASSERT_TRUE(QDir().mkpath(desktop + QStringLiteral("/taken")));
    const Exporter::Saved onDesktop = Exporter::saveToDesktop(QStringLiteral("taken"), QStringLiteral("x"));
    EXPECT_FALSE(onDesktop);
    EXPECT_EQ(onDesktop.folder, desktop);
    EXPECT_FALSE(onDesktop.reason.isEmpty());
    EXPECT_EQ(onDesktop.failureText(QStringLiteral("Couldn't write to")),
              QStringLiteral("Couldn't write to Desktop: ") + onDesktop.reason);

    const Exporter::Saved refused = Exporter::saveToDesktop(QStringLiteral("../x.txt"), QStringLiteral("x"));
    EXPECT_EQ(refused.failureText(QStringLiteral("Could not write to")),
              QStringLiteral("Could not write to Desktop: “../x.txt” is not a plain file name"));

    // No Desktop folder: the home folder was tried, and is the one named.
    ASSERT_TRUE(QDir().rename(desktop, desktop + QStringLiteral(".away")));
    ASSERT_TRUE(QDir().mkpath(home + QStringLiteral("/in-the-way.txt")));
    const Exporter::Saved inHome =
        Exporter::saveToDesktop(QStringLiteral("in-the-way.txt"), QStringLiteral("x"));
    QDir(home + QStringLiteral("/in-the-way.txt")).removeRecursively();
    ASSERT_TRUE(QDir().rename(desktop + QStringLiteral(".away"), desktop));
    EXPECT_FALSE(inHome);
    EXPECT_EQ(inHome.folder, home);
    EXPECT_EQ(inHome.failureText(QStringLiteral("Couldn't write to")),
              QStringLiteral("Couldn't write to ") + home + QStringLiteral(": ") + inHome.reason);
    EXPECT_FALSE(inHome.reason.isEmpty());
}

TEST(Exporter, AFileThatCannotBeWrittenWholeGivesNoneAndKeepsTheOldOne) {
    const QString userDirs = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/user-dirs.dirs");
    WriteFault::forEachKind([&](WriteFault& fault) {
        QFile dirs(userDirs);
        ASSERT_TRUE(dirs.open(QIODevice::WriteOnly | QIODevice::Truncate));
        dirs.write("XDG_DESKTOP_DIR=\"" + QFile::encodeName(fault.folder()) + "\"\n");
        dirs.close();
        const QString old = fault.put(QStringLiteral("Report.txt"), "the old report");
        ASSERT_EQ(Exporter::desktop()->toLocalFile(), fault.folder());
        fault.arm();
        const auto saved =
            Exporter::saveToDesktop(QStringLiteral("Report.txt"), QString(4000, QLatin1Char('r')));
        fault.disarm();
        QFile::remove(userDirs);
        EXPECT_FALSE(saved);
        EXPECT_EQ(saved.reason, fault.reason());
        EXPECT_EQ(WriteFault::bytesOf(old), "the old report");
    });
}

// Many Linux homes have no Desktop folder: the XDG DESKTOP folder is taken where the user
// named one, and where the folder is missing the home folder takes the file, named by its
// path in messages.
TEST(Exporter, WithoutADesktopFolderTheHomeFolderTakesTheFile) {
    const QString home = QDir::homePath();
    const QString desktop = home + QStringLiteral("/Desktop");
    ASSERT_TRUE(QDir(desktop).exists());
    EXPECT_EQ(Exporter::folderName(desktop), QStringLiteral("your Desktop"));
    EXPECT_EQ(Exporter::folderName(home), home);

    const QString userDirs = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/user-dirs.dirs");
    QFile dirs(userDirs);
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly | QIODevice::Truncate));
    dirs.write("XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
    dirs.close();
    ASSERT_TRUE(QDir().mkpath(home + QStringLiteral("/Schreibtisch")));
    EXPECT_EQ(Exporter::desktop()->toLocalFile(), home + QStringLiteral("/Schreibtisch"));
    EXPECT_EQ(Exporter::folderName(home + QStringLiteral("/Schreibtisch")), QStringLiteral("your Desktop"));

    // The named folder is gone: the home folder, said by its path.
    ASSERT_TRUE(QDir(home + QStringLiteral("/Schreibtisch")).removeRecursively());
    const auto saved = Exporter::saveToDesktop(QStringLiteral("Report.txt"), QStringLiteral("x"));
    QFile::remove(userDirs);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved.file->toLocalFile(), home + QStringLiteral("/Report.txt"));
    EXPECT_EQ(readAll(*saved.file), QByteArray("x"));
    EXPECT_EQ(Exporter::folderName(saved.folder), home);
    EXPECT_EQ(saved.savedText(), QStringLiteral("Saved Report.txt in ") + home);
    QFile::remove(saved.file->toLocalFile());
    EXPECT_EQ(Exporter::desktop()->toLocalFile(), desktop);
}
