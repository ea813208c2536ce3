#include "platform/PrivateFolder.h"

#include "model/Uuid.h"
#include "support/WriteFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Each test has its own runtime folder, where the private folder is made, and a scratch
// folder of its own.
class PrivateFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toUtf8());
    }
    void TearDown() override { qputenv("XDG_RUNTIME_DIR", m_oldRuntime); }

    QString tmpPath() const { return m_tmp.path(); }
    QString runtimePath() const { return m_runtime.path(); }

    static mode_t mode(const QString& path) {
        struct stat info {};
        EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
        return info.st_mode & 07777;
    }

private:
    QTemporaryDir m_tmp;
    QTemporaryDir m_runtime;
    QByteArray m_oldRuntime;
};

const QString someUuid = QStringLiteral("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0");

TEST_F(PrivateFolderTest, PrivateFolderIsTheRuntimeFolderElseTheCache) {
    EXPECT_EQ(PrivateFolder::folder(), runtimePath() + QStringLiteral("/com.brisvale.Plumora"));
    for (const char* runtime : {"", "relative/run"}) {
        qputenv("XDG_RUNTIME_DIR", runtime);
        EXPECT_EQ(PrivateFolder::folder(),
                  qEnvironmentVariable("XDG_CACHE_HOME") + QStringLiteral("/com.brisvale.Plumora"))
            << runtime;
    }
    qunsetenv("XDG_RUNTIME_DIR");
    QString error;
    const QString inCache = PrivateFolder::madeFolder(&error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_TRUE(inCache.startsWith(qEnvironmentVariable("XDG_CACHE_HOME") + QLatin1Char('/')));
    EXPECT_TRUE(QFileInfo(inCache).isDir());
}

TEST_F(PrivateFolderTest, FolderIsOnlyItsOwnersAndRefusedWhenItIsNotAFolder) {
    QDir().mkpath(PrivateFolder::folder());
    ASSERT_EQ(::chmod(QFile::encodeName(PrivateFolder::folder()).constData(), 0755), 0);
    QString error;
    EXPECT_EQ(PrivateFolder::madeFolder(&error), PrivateFolder::folder());
    EXPECT_EQ(mode(PrivateFolder::folder()), 0700u) << "a folder of ours left open is narrowed first";
    QDir(PrivateFolder::folder()).removeRecursively();

    const QString folder = PrivateFolder::folder();
    const QString elsewhere = tmpPath() + QStringLiteral("/elsewhere");
    QDir().mkpath(elsewhere);
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString error;
    };
    const QList<Case> cases{
        {"runtime folder gone", [&] { qputenv("XDG_RUNTIME_DIR", (runtimePath() + "/gone").toUtf8()); },
         QStringLiteral("“%1/gone/com.brisvale.Plumora”: No such file or directory").arg(runtimePath())},
        {"a link in the folder's place", [&] { ASSERT_TRUE(QFile::link(elsewhere, folder)); },
         QStringLiteral("“%1”: Not a directory").arg(folder)},
        {"a file in the folder's place", [&] { writeFile(folder, "x"); },
         QStringLiteral("“%1”: Not a directory").arg(folder)},
    };
    for (const Case& c : cases) {
        c.arrange();
        QString why;
        EXPECT_EQ(PrivateFolder::madeFolder(&why), QString()) << c.name;
        EXPECT_EQ(why, c.error) << c.name;
        EXPECT_TRUE(QDir(elsewhere).isEmpty()) << c.name;
        qputenv("XDG_RUNTIME_DIR", runtimePath().toUtf8());
        QFile::remove(folder);
    }
}

TEST_F(PrivateFolderTest, SweepRemovesOnlyStaleSecretsOfOurs) {
    QString error;
    const QString folder = PrivateFolder::madeFolder(&error);
    ASSERT_FALSE(folder.isEmpty()) << error.toStdString();
    // A running copy of an earlier version holds its file locked while root uses it.
    const QString inUse =
        folder + QStringLiteral("/brisvale-") + Uuid::make().toUpper() + QStringLiteral(".plist");
    writeFile(inUse, "held by a running copy");
    const int held = ::open(QFile::encodeName(inUse).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    const QString stale = folder + QStringLiteral("/brisvale-") + someUuid + QStringLiteral(".plist");
    writeFile(stale, "left behind");
    const QStringList kept{QStringLiteral("brisvale-wifiroam-") + someUuid + QStringLiteral(".zsh"),
                           QStringLiteral("brisvale-") + someUuid.toLower() + QStringLiteral(".plist"),
                           QStringLiteral("notes.txt")};
    for (const QString& name : kept)
        writeFile(folder + QLatin1Char('/') + name, "not ours to take");

    EXPECT_EQ(PrivateFolder::sweepStaleSecrets(), 1);
    EXPECT_FALSE(QFileInfo::exists(stale));
    EXPECT_TRUE(QFileInfo::exists(inUse));
    ::close(held);
    for (const QString& name : kept)
        EXPECT_TRUE(QFileInfo::exists(folder + QLatin1Char('/') + name)) << name.toStdString();

    QDir(folder).removeRecursively();
    EXPECT_EQ(PrivateFolder::sweepStaleSecrets(), 0) << "no folder, nothing to sweep";
    EXPECT_FALSE(QFileInfo::exists(folder)) << "a sweep makes no folder";
}

} // namespace
