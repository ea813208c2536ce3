#include "model/WholeFile.h"

#include "support/WriteFault.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
