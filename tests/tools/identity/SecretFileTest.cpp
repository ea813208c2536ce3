#include "IdentityTestEnv.h"

#include "exec/Shell.h"
#include "model/Uuid.h"
#include "support/ExecPrinters.h"
#include "tools/identity/SecretFile.h"

#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class SecretFileTest : public PrivateTmpTest {
protected:
    static mode_t mode(const QString& path) {
        struct stat info {};
        EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
        return info.st_mode & 07777;
    }
};

const QString someUuid = QStringLiteral("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0");

TEST_F(SecretFileTest, RootSideRemovalOverwritesOnEachPlatform) {
    EXPECT_EQ(SecretFile::removal(SecretFile::Platform::macOS), QStringLiteral("/bin/rm -P"));
    EXPECT_EQ(SecretFile::removal(SecretFile::Platform::gnuLinux), QStringLiteral("/usr/bin/shred -u --"));
#ifdef __linux__
    EXPECT_EQ(SecretFile::currentPlatform(), SecretFile::Platform::gnuLinux);
    // The words run as they will as root: this system's shred takes them and removes the file.
    const SecretFile secret("hunter2\n");
    ASSERT_TRUE(secret.ok()) << secret.error().toStdString();
    const ShellResult removed = Shell::runSync(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"), SecretFile::removal() + QLatin1Char(' ') + Shell::quote(secret.path())});
    EXPECT_EQ(removed, (ShellResult{}));
    EXPECT_FALSE(QFileInfo::exists(secret.path()));
#endif
}

TEST_F(SecretFileTest, PrivateFolderIsTheRuntimeFolderElseTheCache) {
    EXPECT_EQ(SecretFile::folder(), runtimePath() + QStringLiteral("/com.brisvale.Plumora"));
    for (const char* runtime : {"", "relative/run"}) {
        qputenv("XDG_RUNTIME_DIR", runtime);
        EXPECT_EQ(SecretFile::folder(),
                  qEnvironmentVariable("XDG_CACHE_HOME") + QStringLiteral("/com.brisvale.Plumora"))
            << runtime;
    }
    qunsetenv("XDG_RUNTIME_DIR");
    const SecretFile inCache("s");
    EXPECT_TRUE(inCache.ok()) << inCache.error().toStdString();
    EXPECT_TRUE(inCache.path().startsWith(qEnvironmentVariable("XDG_CACHE_HOME") + QLatin1Char('/')));
}

TEST_F(SecretFileTest, FileIsOwnerOnlyInAFolderOnlyTheOwnerCanEnter) {
    QDir().mkpath(SecretFile::folder());
    ASSERT_EQ(::chmod(QFile::encodeName(SecretFile::folder()).constData(), 0755), 0);
    QString path;
    {
        const SecretFile secret("old\nnew\n");
        ASSERT_TRUE(secret.ok()) << secret.error().toStdString();
        path = secret.path();
        EXPECT_EQ(QFileInfo(path).path(), SecretFile::folder());
        EXPECT_EQ(mode(path), 0600u);
        EXPECT_EQ(mode(SecretFile::folder()), 0700u) << "a folder of ours left open is narrowed first";
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("old\nnew\n"));
        EXPECT_TRUE(Uuid::isUuidText(QFileInfo(path).completeBaseName().mid(9)));
        const SecretFile other("x");
        EXPECT_NE(other.path(), path);
    }
    EXPECT_FALSE(QFileInfo::exists(path)) << "gone once the command is over";
    EXPECT_TRUE(leftoverSecrets().isEmpty());
}

TEST_F(SecretFileTest, UnwritableFolderWritesNothingAndSaysWhy) {
    const QString folder = SecretFile::folder();
    const QString elsewhere = tmpPath() + QStringLiteral("/elsewhere");
    QDir().mkpath(elsewhere);
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString error;
    };
    const QList<Case> cases{
        {"runtime folder gone", [&] { qputenv("XDG_RUNTIME_DIR", (runtimePath() + "/gone").toUtf8()); },
         QStringLiteral(
             "The private file for the secret couldn't be written: “%1/gone/com.brisvale.Plumora”: "
             "No such file or directory.")
             .arg(runtimePath())},
        {"a link in the folder's place", [&] { ASSERT_TRUE(QFile::link(elsewhere, folder)); },
         QStringLiteral("The private file for the secret couldn't be written: “%1”: Not a directory.")
             .arg(folder)},
        {"a file in the folder's place", [&] { write(folder, "x"); },
         QStringLiteral("The private file for the secret couldn't be written: “%1”: Not a directory.")
             .arg(folder)},
    };
    for (const Case& c : cases) {
        c.arrange();
        const SecretFile secret("hunter2");
        EXPECT_FALSE(secret.ok()) << c.name;
        EXPECT_EQ(secret.path(), QString()) << c.name;
        EXPECT_EQ(secret.error(), c.error) << c.name;
        EXPECT_TRUE(QDir(elsewhere).isEmpty()) << c.name;
        qputenv("XDG_RUNTIME_DIR", runtimePath().toUtf8());
        QFile::remove(folder);
    }
}

TEST_F(SecretFileTest, SweepRemovesOnlyStaleSecretsOfOurs) {
    const SecretFile inUse("held by a running copy");
    ASSERT_TRUE(inUse.ok());
    const QString folder = SecretFile::folder();
    const QString stale = folder + QStringLiteral("/brisvale-") + someUuid + QStringLiteral(".plist");
    write(stale, "left behind");
    const QStringList kept{QStringLiteral("brisvale-wifiroam-") + someUuid + QStringLiteral(".zsh"),
                           QStringLiteral("brisvale-") + someUuid.toLower() + QStringLiteral(".plist"),
                           QStringLiteral("notes.txt")};
    for (const QString& name : kept)
        write(folder + QLatin1Char('/') + name, "not ours to take");

    EXPECT_EQ(SecretFile::sweep(), 1);
    EXPECT_FALSE(QFileInfo::exists(stale));
    EXPECT_TRUE(QFileInfo::exists(inUse.path()));
    for (const QString& name : kept)
        EXPECT_TRUE(QFileInfo::exists(folder + QLatin1Char('/') + name)) << name.toStdString();

    QDir(folder).removeRecursively();
    EXPECT_EQ(SecretFile::sweep(), 0) << "no folder, nothing to sweep";
    EXPECT_FALSE(QFileInfo::exists(folder)) << "a sweep makes no folder";
}

} // namespace
