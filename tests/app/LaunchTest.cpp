#include "look/AppPalette.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <linux/capability.h>
#include <linux/securebits.h>
#include <string>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Gives up every capability of the calling process (system calls only, so it can run
// between fork and exec); root's capabilities do not come back at the next exec either.
bool dropCapabilities() {
    ::prctl(PR_SET_SECUREBITS, SECBIT_NOROOT); // refused (harmlessly) when not root
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct none[2] = {};
    return ::syscall(SYS_capset, &header, none) == 0;
}

// Whether a process of the same user with no more capabilities than `pid` (none) is
// refused /proc/<pid>/environ, as it is exactly when `pid` is not dumpable.
bool unprivilegedReadRefused(pid_t pid) {
    const std::string environ = "/proc/" + std::to_string(pid) + "/environ";
    const pid_t child = ::fork();
    if (child == 0) {
        // Only system calls from here on.
        if (!dropCapabilities())
            ::_exit(3);
        const int fd = ::open(environ.c_str(), O_RDONLY | O_CLOEXEC);
        ::_exit(fd >= 0 ? 1 : (errno == EACCES || errno == EPERM) ? 0 : 2);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The real program, started offscreen, shows the home window at launch.
TEST(Launch, PlumoraShowsTheHomeWindow) {
    QTemporaryDir dir;
    const QString report = dir.filePath(QStringLiteral("launch.json"));
    QProcess plumora;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("BRISVALE_LAUNCH_SELFTEST"), report);
    plumora.setProcessEnvironment(env);
    plumora.start(QStringLiteral(PLUMORA_BINARY), {});
    ASSERT_TRUE(plumora.waitForFinished(30000)) << plumora.readAllStandardError().toStdString();
    EXPECT_EQ(plumora.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(plumora.exitCode(), 0);

    QFile file(report);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject launched = QJsonDocument::fromJson(file.readAll()).object();
    const QJsonArray windows = launched.value("windows").toArray();
    QJsonObject home;
    for (const auto& w : windows)
        if (w.toObject().value("identifier").toString() == QLatin1String("home"))
            home = w.toObject();
    ASSERT_FALSE(home.isEmpty());
    EXPECT_TRUE(home.value("visible").toBool());
    EXPECT_EQ(home.value("title").toString(), QStringLiteral("Tessellon"));
    EXPECT_EQ(home.value("width").toInt(), 760);

    // The desktop here is light: the light palette sets the roles the desktop left alone.
    const QJsonObject palette = launched.value("palette").toObject();
    const QPalette light = AppPalette::forAppearance(false);
    EXPECT_EQ(palette.value("window").toString(), light.color(QPalette::Window).name(QColor::HexArgb));
    EXPECT_EQ(palette.value("placeholder").toString(),
              light.color(QPalette::PlaceholderText).name(QColor::HexArgb));
    EXPECT_EQ(palette.value("disabledText").toString(),
              light.color(QPalette::Disabled, QPalette::Text).name(QColor::HexArgb));
    EXPECT_EQ(palette.value("mid").toString(), light.color(QPalette::Mid).name(QColor::HexArgb));
}

// Libraries of features seldom used are loaded when first needed, not with the program:
// its own link lines must not bring them back (libheif with its codecs, OpenSSL's libcrypto).
TEST(Launch, PlumoraStartsWithoutTheLibrariesOfRareFeatures) {
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {QStringLiteral(PLUMORA_BINARY)});
    ASSERT_TRUE(ldd.waitForFinished(30000));
    ASSERT_EQ(ldd.exitCode(), 0) << ldd.readAllStandardError().toStdString();
    const QString libraries = QString::fromLocal8Bit(ldd.readAllStandardOutput());
    ASSERT_TRUE(libraries.contains(QLatin1String("libQt6Widgets"))) << libraries.toStdString();
    for (const char* rare : {"libheif", "libcrypto", "libde265", "libx265", "libaom", "libdav1d"})
        EXPECT_FALSE(libraries.contains(QLatin1String(rare))) << rare;
}

// The application makes itself non-dumpable as it starts, so no other process of its user
// can attach to it and use its connection to the root helper.
TEST(Launch, PlumoraIsNotDumpable) {
    QProcess plumora;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    plumora.setProcessEnvironment(env);
    // Without capabilities, so that only its own dumpable flag can keep the reader out.
    plumora.setChildProcessModifier([] { dropCapabilities(); });
    plumora.start(QStringLiteral(PLUMORA_BINARY), {});
    ASSERT_TRUE(plumora.waitForStarted(30000));
    // From its first line on: a few seconds at most for the program to get there.
    bool refused = false;
    for (int i = 0; i < 200 && !refused && plumora.state() == QProcess::Running; ++i) {
        refused = unprivilegedReadRefused(pid_t(plumora.processId()));
        if (!refused)
            QThread::msleep(25);
    }
    plumora.kill();
    plumora.waitForFinished(10000);
    EXPECT_TRUE(refused);
}

// The keychain self-test ends the process before any window settles.
TEST(Launch, KeychainSelfTestEndsTheProcessFirst) {
    QTemporaryDir dir;
    const QString keychainReport = dir.filePath(QStringLiteral("keychain.json"));
    const QString launchReport = dir.filePath(QStringLiteral("launch.json"));
    QProcess plumora;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("BRISVALE_KEYCHAIN_SELFTEST"), keychainReport);
    env.insert(QStringLiteral("BRISVALE_LAUNCH_SELFTEST"), launchReport);
    plumora.setProcessEnvironment(env);
    plumora.start(QStringLiteral(PLUMORA_BINARY), {});
    ASSERT_TRUE(plumora.waitForFinished(60000));
    EXPECT_EQ(plumora.exitCode(), 0);
    EXPECT_TRUE(QFile::exists(keychainReport));
    EXPECT_FALSE(QFile::exists(launchReport));
}

} // namespace
