// The FileVault and Local users actions that carry a password, run as root for real: the
// real command runner path, the real helper (a test build, started the way systemd starts
// it) and the real /bin/sh. The macOS tools are stand-in scripts that record what reached
// them; a second thread plays the user, who owns the runtime folder and swaps anything
// that appears there for a link to a file only root may touch.

#include "IdentityTestEnv.h"

#include "exec/AdminHelper.h"
#include "exec/CommandRunner.h"
#include "exec/Shell.h"
#include "platform/PrivateFolder.h"
#include "support/RealHelper.h"
#include "tools/identity/FileVaultOperations.h"
#include "tools/identity/FileVaultSupport.h"
#include "tools/identity/UsersActions.h"

#include <QCoroTask>
#include <QHash>

#include <atomic>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Root runs go to the test helper; the macOS tools named in a line are swapped for the
// stand-ins, everything else of the line runs as written.
class HelperRunner final : public CommandRunner {
public:
    HelperRunner(AdminHelper& helper, QHash<QString, QString> tools)
        : m_helper(helper), m_tools(std::move(tools)) {}

public:
    using CommandRunner::runAsAdmin;

    QCoro::Task<ShellResult> run(QString path, QStringList args) override {
        QCoro::Task<ShellResult> task = Shell::run(path, args);
        co_return co_await std::move(task);
    }
    QCoro::Task<ShellResult> runAsAdmin(QString command, Shell::OutputHandler onOutput, QString runId,
                                        StandardInput input) override {
        QCoro::Task<ShellResult> task =
            Shell::runAsAdmin(m_helper, standIns(command), onOutput, runId, std::move(input));
        co_return co_await std::move(task);
    }

private:
    QString standIns(QString command) const {
        for (auto it = m_tools.constBegin(); it != m_tools.constEnd(); ++it)
            command.replace(it.key(), it.value());
        return command;
    }

    AdminHelper& m_helper;
    QHash<QString, QString> m_tools;
};

// The user's side: whatever file appears in the watched folder is swapped at once for a
// link to `target`, by a rename over its name, as a process of the folder's owner can.
class LinkPlanter {
public:
    LinkPlanter(const QString& folder, const QString& target)
        : m_folder(QFile::encodeName(folder)), m_target(QFile::encodeName(target)) {
        m_inotify = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        m_stop = ::eventfd(0, EFD_CLOEXEC);
        m_watching = ::inotify_add_watch(m_inotify, m_folder.constData(), IN_CREATE | IN_MOVED_TO) >= 0;
        m_thread = std::thread([this] { watch(); });
    }
    ~LinkPlanter() {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_stop, &one, sizeof one);
        m_thread.join();
        ::close(m_inotify);
        ::close(m_stop);
    }
    bool watching() const { return m_watching; }
    int swaps() const { return m_swaps; }

private:
    void watch() {
        int planted = 0;
        for (;;) {
            pollfd fds[2] = {{m_inotify, POLLIN, 0}, {m_stop, POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0 || (fds[1].revents & POLLIN))
                return;
            alignas(inotify_event) char buffer[4096];
            const ssize_t n = ::read(m_inotify, buffer, sizeof buffer);
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                at += ssize_t(sizeof(inotify_event) + event->len);
                const QByteArray name(event->len ? event->name : "");
                if (name.isEmpty() || name.startsWith(".planted"))
                    continue;
                const QByteArray link = m_folder + "/.planted" + QByteArray::number(++planted);
                if (::symlink(m_target.constData(), link.constData()) == 0 &&
                    ::rename(link.constData(), (m_folder + '/' + name).constData()) == 0)
                    ++m_swaps;
            }
        }
    }

    QByteArray m_folder;
    QByteArray m_target;
    int m_inotify = -1;
    int m_stop = -1;
    bool m_watching = false;
    std::atomic<int> m_swaps{0};
    std::thread m_thread;
};

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class SecretsAtRoot : public WithRealHelper<PrivateTmpTest> {
protected:
    void SetUp() override {
        PrivateTmpTest::SetUp();
        startHelper(TEST_HELPER, TEST_HELPER_SOCKETS);
        if (!helperStarted())
            return;

        // Root's own file, in a folder only root may enter.
        ASSERT_TRUE(QDir().mkpath(scratch.filePath(QStringLiteral("root-only"))));
        ASSERT_EQ(::chmod(QFile::encodeName(scratch.filePath(QStringLiteral("root-only"))).constData(), 0700),
                  0);
        victim = scratch.filePath(QStringLiteral("root-only/precious"));
        write(victim, precious);
        ASSERT_EQ(::chmod(QFile::encodeName(victim).constData(), 0600), 0);

        QDir().mkpath(scratch.filePath(QStringLiteral("bin")));
        runner = std::make_unique<HelperRunner>(
            *helper,
            QHash<QString, QString>{{QStringLiteral("/usr/sbin/sysadminctl"), standIn("sysadminctl")},
                                    {QStringLiteral("/usr/bin/fdesetup"), standIn("fdesetup")}});
        FileVaultSupport::setPasswordVerifier([](const QString&, const QString&) { return true; });

        // The user's runtime folder holds the application's private folder, watched by the user.
        QString problem;
        ASSERT_FALSE(PrivateFolder::madeFolder(&problem).isEmpty()) << problem.toStdString();
        user = std::make_unique<LinkPlanter>(PrivateFolder::folder(), victim);
        ASSERT_TRUE(user->watching());
    }
    void TearDown() override {
        user.reset();
        FileVaultSupport::setPasswordVerifier({});
        runner.reset();
        stopHelper();
        PrivateTmpTest::TearDown();
    }

    // A stand-in that records, per first argument, its arguments (one a line) and what it
    // read on its standard input; `fdesetup changerecovery` also answers with a new key.
    QString standIn(const char* name) {
        const QString path = scratch.filePath(QStringLiteral("bin/") + QLatin1String(name));
        const QString record = scratch.filePath(QStringLiteral("seen-") + QLatin1String(name));
        write(path, (QStringLiteral("#!/bin/sh\n"
                                    "printf '%s\\n' \"$@\" > %1-\"$1\".args\n"
                                    "cat > %1-\"$1\".in\n"
                                    "if [ \"$1\" = changerecovery ]; then cat %2; fi\n")
                         .arg(Shell::quote(record), Shell::quote(fixturePath("changerecovery-output.plist"))))
                        .toUtf8());
        ::chmod(QFile::encodeName(path).constData(), 0755);
        return Shell::quote(path);
    }
    static QString fixturePath(const char* name) {
        return QStringLiteral(TESSELLON_TEST_DATA "/identity/") + QLatin1String(name);
    }
    QByteArray seen(const char* tool, const char* verb, const char* what) const {
        return readAll(scratch.filePath(QStringLiteral("seen-%1-%2.%3").arg(tool, verb, what)));
    }

    void expectRootTouchedNothingOfTheUsers() const {
        EXPECT_EQ(readAll(victim), precious) << "root's own file was written through a planted link";
        struct stat info {};
        ASSERT_EQ(::lstat(QFile::encodeName(victim).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0600u);
        EXPECT_EQ(user->swaps(), 0) << "no secret file was made for root to read or remove";
        EXPECT_TRUE(leftoverSecrets().isEmpty());
    }

    const QByteArray precious = QByteArrayLiteral("root's own bytes, 0600\n");
    QTemporaryDir scratch;
    QString victim;
    std::unique_ptr<HelperRunner> runner;
    std::unique_ptr<LinkPlanter> user;
};

std::optional<ConfigValue> plist(const QByteArray& bytes) {
    return FileVaultSupport::parsePropertyList(bytes);
}

ConfigDict credentials(const QString& user, const QString& password) {
    ConfigDict dict;
    dict.insert(QStringLiteral("Username"), user);
    dict.insert(QStringLiteral("Password"), password);
    return dict;
}

} // namespace

TEST_F(SecretsAtRoot, LocalUserPasswordsArriveOnStandardInputAndNamesStayAsTyped) {
    UsersActions actions(*runner);
    actions.setAdminUser(QStringLiteral("alice"));
    const QString full = QStringLiteral("Pat %PLIST% O'Brien");
    actions.setAction(UsersActions::Action::add);
    actions.setNewShort(QStringLiteral("pat"));
    actions.setNewFull(full);
    actions.setAdminPassword(QStringLiteral("a pw"));
    actions.setPassword(QStringLiteral("new 'pw' $(id)"));
    actions.setPasswordAgain(QStringLiteral("new 'pw' $(id)"));
    QCoro::waitFor(actions.run(UsersActions::Action::add));

    EXPECT_EQ(seen("sysadminctl", "-addUser", "args"),
              QByteArray("-addUser\npat\n-fullName\n") + full.toUtf8() +
                  QByteArray("\n-password\n-\n-adminUser\nalice\n-adminPassword\n-\n"));
    EXPECT_EQ(seen("sysadminctl", "-addUser", "in"), QByteArray("new 'pw' $(id)\na pw\n"));
    expectRootTouchedNothingOfTheUsers();
}

TEST_F(SecretsAtRoot, FileVaultSecretsArriveOnStandardInput) {
    FileVaultOperations ops(QStringLiteral("/nonexistent/kickstart"), *runner);
    ops.setAuthUser(QStringLiteral("alex"));
    ops.setAuthPassword(QStringLiteral("apw"));
    QCoro::waitFor(ops.authRestart());
    EXPECT_EQ(plist(seen("fdesetup", "authrestart", "in")), ConfigValue(credentials("alex", "apw")));

    ops.setAuthPassword(QStringLiteral("apw"));
    ops.setTargetUser(QStringLiteral("jo"));
    ops.setTargetPassword(QStringLiteral("jpw"));
    QCoro::waitFor(ops.addUser());
    ConfigDict adding = credentials("alex", "apw");
    adding.insert(QStringLiteral("AdditionalUsers"), ConfigValue::dicts({credentials("jo", "jpw")}));
    EXPECT_EQ(plist(seen("fdesetup", "add", "in")), ConfigValue(adding));
    EXPECT_EQ(ops.output(), QStringLiteral("== Enable FileVault user jo ==\nDone."));

    ops.setAuthPassword(QStringLiteral("apw"));
    QCoro::waitFor(ops.rotateKey());
    EXPECT_EQ(plist(seen("fdesetup", "changerecovery", "in")), ConfigValue(credentials("alex", "apw")));
    EXPECT_EQ(ops.recoveryKey(), QStringLiteral("ABCD-EFGH-IJKL-MNOP-QRST-UVWX"));
    expectRootTouchedNothingOfTheUsers();
}
