#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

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
    const QJsonArray windows = QJsonDocument::fromJson(file.readAll()).object().value("windows").toArray();
    QJsonObject home;
    for (const auto& w : windows)
        if (w.toObject().value("identifier").toString() == QLatin1String("home"))
            home = w.toObject();
    ASSERT_FALSE(home.isEmpty());
    EXPECT_TRUE(home.value("visible").toBool());
    EXPECT_EQ(home.value("title").toString(), QStringLiteral("Tessellon"));
    EXPECT_EQ(home.value("width").toInt(), 760);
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
