// The self-test as CI runs it: a program that starts like the application, with
// BRISVALE_HELPER_SELFTEST set, against the real helper. The report's keys are judged.

#include "exec/AdminHelperSelfTest.h"
#include "exec/AdminHelper.h"
#include "support/ExecPrinters.h"
#include "support/FakeServiceRegistrar.h"
#include "support/HelperLauncher.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

struct SelfTestRun {
    QJsonObject report;
    int exitCode = -1;
};

class AdminHelperSelfTestEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (const std::string why = HelperLauncher::unavailableReason(); !why.empty())
            GTEST_SKIP() << why;
        // The survivor check of every self-test looks machine-wide, so self-tests of every
        // checkout on this machine take turns.
        HelperLauncher::freshSocketPath(TEST_HELPER_SOCKETS);
        lockFd = ::open(TEST_HELPER_SOCKETS "/selftest.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(lockFd, 0);
        ASSERT_EQ(::flock(lockFd, LOCK_EX), 0);
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir().mkpath(root.filePath(QStringLiteral("lib/systemd/system"))));
        ASSERT_TRUE(QDir().mkpath(root.filePath(QStringLiteral("etc/systemd/system/sockets.target.wants"))));
        QFile unit(root.filePath(QStringLiteral("lib/systemd/system/com.brisvale.Plumora.Helper.socket")));
        ASSERT_TRUE(unit.open(QIODevice::WriteOnly));
        launcher = std::make_unique<HelperLauncher>(SELFTEST_HELPER,
                                                    HelperLauncher::freshSocketPath(TEST_HELPER_SOCKETS));
        std::string error;
        ASSERT_TRUE(launcher->start(&error)) << error;
    }

    QString enabledLink() const {
        return root.filePath(
            QStringLiteral("etc/systemd/system/sockets.target.wants/com.brisvale.Plumora.Helper.socket"));
    }

    SelfTestRun run(const QString& enableScript) {
        const QString reportPath = root.filePath(QStringLiteral("report.json"));
        QProcess app;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("BRISVALE_HELPER_SELFTEST"), reportPath);
        env.insert(QStringLiteral("TESSELLON_TEST_SYSTEMD_ROOT"), root.path());
        env.insert(QStringLiteral("TESSELLON_TEST_ENABLE_SCRIPT"), enableScript);
        env.insert(QStringLiteral("TESSELLON_TEST_HELPER_SOCKET"),
                   QString::fromStdString(launcher->socketPath()));
        app.setProcessEnvironment(env);
        app.setProcessChannelMode(QProcess::ForwardedChannels);
        app.start(QStringLiteral(SELFTEST_APP), {});
        SelfTestRun result;
        if (!app.waitForFinished(60000)) {
            app.kill();
            app.waitForFinished();
            ADD_FAILURE() << "the self-test did not end";
            return result;
        }
        result.exitCode = app.exitCode();
        QFile file(reportPath);
        if (file.open(QIODevice::ReadOnly))
            result.report = QJsonDocument::fromJson(file.readAll()).object();
        return result;
    }

    void TearDown() override {
        launcher.reset();
        if (lockFd >= 0)
            ::close(lockFd);
    }

    int lockFd = -1;
    QTemporaryDir root;
    std::unique_ptr<HelperLauncher> launcher;
};

void expectCompleteReport(const QJsonObject& report) {
    EXPECT_EQ(report.value("state").toString(), QStringLiteral("enabled"));
    EXPECT_EQ(report.value("status").toString(), QStringLiteral("0"))
        << report.value("err").toString().toStdString();
    EXPECT_GE(report.value("outputChunks").toString().toInt(), 1);
    EXPECT_GE(report.value("outputLines").toString().toInt(), 1);
    EXPECT_FALSE(report.value("firstLine").toString().isEmpty());
    EXPECT_EQ(report.value("err").toString(), QString());
    EXPECT_EQ(report.value("cancelReached").toString(), QStringLiteral("true"));
    EXPECT_EQ(report.value("cancelStatus").toString(), QStringLiteral("15"));
    EXPECT_LT(report.value("cancelSeconds").toString().toDouble(), 4.0);
    EXPECT_GE(report.value("cancelSeconds").toString().toDouble(), 1.9);
    EXPECT_EQ(report.value("sleepsLeft").toString(), QStringLiteral("none"));
    EXPECT_EQ(report.value("finished").toString(), QStringLiteral("yes, no crash"));
    for (const QString& key : report.keys())
        EXPECT_TRUE(report.value(key).isString()) << key.toStdString();
}

} // namespace

TEST(AdminHelperSelfTest, DoesNothingWithoutItsVariable) {
    ASSERT_FALSE(qEnvironmentVariableIsSet("BRISVALE_HELPER_SELFTEST"));
    QTemporaryDir dir;
    AdminHelper helper(std::make_unique<FakeServiceRegistrar>(), dir.filePath(QStringLiteral("helper.sock")));
    EXPECT_FALSE(AdminHelperSelfTest::runIfRequested(helper));
}

// One test for both starts: each run's survivor check looks for the long command's
// processes system-wide, so two self-tests must never overlap.
TEST_F(AdminHelperSelfTestEndToEnd, WaitsForApprovalThenRunsEveryStep) {
    // The "administrator" approves a little later, as a person at the polkit prompt would.
    const SelfTestRun waiting = run(QStringLiteral("sleep 1.5; ln -s /dev/null %1").arg(enabledLink()));
    EXPECT_EQ(waiting.exitCode, 0);
    expectCompleteReport(waiting.report);
    EXPECT_EQ(waiting.report.value("registerError").toString(), QString());

    // Now on: no waiting iteration runs, so the report has no "registerError".
    const SelfTestRun enabled = run(QStringLiteral("exit 1"));
    EXPECT_EQ(enabled.exitCode, 0);
    expectCompleteReport(enabled.report);
    EXPECT_FALSE(enabled.report.contains(QStringLiteral("registerError")));
}
