#include "model/WholeFile.h"

#include "support/WriteFault.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <gtest/gtest.h>

// Both sizes matter: a small file lives in QSaveFile's buffer until commit(), a large one
// is partly on disk when write() comes back short.
TEST(WholeFile, AFaultLeavesTheOldFileAsItWasAndSaysWhy) {
    const QByteArray old = "the old file, kept byte for byte\n";
    WriteFault::forEachKind([&](WriteFault& fault) {
        for (const qsizetype size : {qsizetype(1000), qsizetype(40000)}) {
            SCOPED_TRACE(std::to_string(size) + " bytes");
            const QString path = fault.put(QStringLiteral("project.plumora"), old);
            fault.arm();
            const std::optional<QString> problem = WholeFile::save(path, QByteArray(size, 'n'));
            fault.disarm();
            EXPECT_EQ(problem, fault.reason());
            EXPECT_EQ(WriteFault::bytesOf(path), old);
            // No temporary file is left beside it.
            EXPECT_EQ(QDir(fault.folder()).entryList(QDir::Files | QDir::Hidden),
                      QStringList{"project.plumora"});
        }
    });
}

TEST(WholeFile, WritesEveryByteWithThePermissionsItIsGiven) {
    WriteFault room(WriteFault::Kind::fileSizeLimit); // not armed: only its folder
    const QString path = room.put(QStringLiteral("scratch.json"), "old");
    const QByteArray bytes(100000, 'x');
    EXPECT_EQ(WholeFile::save(path, bytes, QFileDevice::ReadOwner | QFileDevice::WriteOwner), std::nullopt);
    EXPECT_EQ(WriteFault::bytesOf(path), bytes);
    EXPECT_EQ(QFileInfo(path).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
              QFileDevice::Permissions());

    // A folder that isn't there gives the system's reason too.
    EXPECT_EQ(WholeFile::save(room.path(QStringLiteral("missing/x")), bytes),
              QStringLiteral("No such file or directory"));
}

// Every name the file system takes is written and then replaced, however close to its
// 255 bytes; one past them is refused with the system's reason, and nothing is left over.
TEST(WholeFile, ANameUpToTheFileSystemsLimitIsSavedAndReplaced) {
    WriteFault room(WriteFault::Kind::fileSizeLimit); // not armed: only its folder
    for (const int bytes : {200, 248, 249, 250, 254, 255}) {
        SCOPED_TRACE(bytes);
        const QString name = QString(bytes - 8, QLatin1Char('n')) + QStringLiteral(".plumora");
        // Two-byte characters too, so the limit is counted in bytes, not characters.
        const QString wide = QString((bytes - 8) / 2, QChar(0x00E9)) + QString((bytes - 8) % 2, 'x') +
                             QStringLiteral(".plumora");
        for (const QString& each : {name, wide}) {
            ASSERT_EQ(each.toUtf8().size(), bytes);
            const QString path = room.path(each);
            EXPECT_EQ(WholeFile::save(path, "first"), std::nullopt);
            EXPECT_EQ(WholeFile::save(path, "second"), std::nullopt);
            EXPECT_EQ(WriteFault::bytesOf(path), "second");
            EXPECT_EQ(QDir(room.folder()).entryList(QDir::Files | QDir::Hidden), QStringList{each});
            QFile::remove(path);
        }
    }
    EXPECT_EQ(WholeFile::save(room.path(QString(256, QLatin1Char('n'))), "x"),
              QStringLiteral("File name too long"));
    EXPECT_TRUE(QDir(room.folder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// What callers relied on with the old way of saving: a replaced file keeps its
// permissions, a new one gets the umask's, and a link is saved through, not replaced.
TEST(WholeFile, AReplacedFileKeepsItsPermissionsAndALinkStays) {
    WriteFault room(WriteFault::Kind::fileSizeLimit);
    const QString kept = room.put(QStringLiteral("kept.txt"), "old");
    QFile::setPermissions(kept, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    EXPECT_EQ(WholeFile::save(kept, "new"), std::nullopt);
    EXPECT_EQ(QFileInfo(kept).permissions() & 0x0FFF,
              QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ReadGroup);

    const mode_t mask = ::umask(022);
    EXPECT_EQ(WholeFile::save(room.path(QStringLiteral("fresh.txt")), "new"), std::nullopt);
    ::umask(mask);
    EXPECT_EQ(QFileInfo(room.path(QStringLiteral("fresh.txt"))).permissions() & 0x0FFF,
              QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ReadGroup |
                  QFileDevice::ReadOther);

    const QString link = room.path(QStringLiteral("link.txt"));
    ASSERT_TRUE(QFile::link(kept, link));
    EXPECT_EQ(WholeFile::save(link, "through the link"), std::nullopt);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(WriteFault::bytesOf(kept), "through the link");
}
