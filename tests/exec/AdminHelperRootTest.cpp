// The client against the real helper binary (a test build that serves only this test
// program), and against stand-ins that misbehave.

#include "FakeHelperServer.h"
#include "exec/AdminHelper.h"
#include "exec/HelperConnection.h"
#include "exec/Shell.h"
#include "support/CommandGate.h"
#include "support/FakeServiceRegistrar.h"
#include "support/HelperLauncher.h"
#include "support/RealHelper.h"

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QTimer>

#include "support/ExecPrinters.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>

using namespace std::chrono_literals;
using HelperProtocol::Message;

namespace {

const QString didNotAnswer = QStringLiteral("The admin helper didn't answer: ");

ShellResult runAsRoot(AdminHelper& helper, const QString& command, QStringList* chunks = nullptr) {
    Shell::OutputHandler handler;
    if (chunks)
        handler = [chunks](const QString& c) { chunks->append(c); };
    return QCoro::waitFor(Shell::runAsAdmin(helper, command, handler));
}

int sleepsRunning(const QString& arg) {
    int found = 0;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile cmd(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (cmd.open(QIODevice::ReadOnly) &&
            cmd.readAll() == QByteArray("/bin/sleep\0", 11) + arg.toLatin1() + '\0')
            ++found;
    }
    return found;
}

class AdminHelperRoot : public WithRealHelper<> {
protected:
    void SetUp() override { startHelper(TEST_HELPER, TEST_HELPER_SOCKETS); }
    void TearDown() override { stopHelper(); }
};

} // namespace

TEST_F(AdminHelperRoot, RunsAsRootWithLiveOutput) {
    QStringList chunks;
    const ShellResult r =
        runAsRoot(*helper, QStringLiteral("id -u; echo oops | tr o 0 2>&1; echo err >&2; exit 4"), &chunks);
    EXPECT_EQ(r.status, 4);
    EXPECT_EQ(r.out, QStringLiteral("0\n00ps"));
    EXPECT_EQ(r.err, QStringLiteral("err"));
    EXPECT_EQ(chunks.join(QString()).split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), 3)
        << chunks.join("|").toStdString();

    // One final line feed is trimmed from each stream, no more.
    const ShellResult blank = runAsRoot(*helper, QStringLiteral("printf 'x\\n\\n'; printf 'e\\n\\n' >&2"));
    EXPECT_EQ(blank.out, QStringLiteral("x\n"));
    EXPECT_EQ(blank.err, QStringLiteral("e\n"));
    EXPECT_EQ(runAsRoot(*helper, QStringLiteral("printf x")).out, QStringLiteral("x"));
    // Values a caller puts into the line stay literal.
    EXPECT_EQ(
        runAsRoot(*helper, QStringLiteral("printf %s ") + Shell::quote(QStringLiteral("a'b $(id) ;c"))).out,
        QStringLiteral("a'b $(id) ;c"));
}

TEST_F(AdminHelperRoot, StandardInputReachesTheRootCommand) {
    const QByteArray secret = QByteArrayLiteral("pw with 'quotes' $(id)\nsecond\n");
    ShellResult r = QCoro::waitFor(
        Shell::runAsAdmin(*helper, QStringLiteral("id -u; cat"), {}, {}, StandardInput(secret)));
    EXPECT_EQ(r, (ShellResult{QStringLiteral("0\npw with 'quotes' $(id)\nsecond"), QString(), 0}));
    // Without one the command reads nothing, as before.
    EXPECT_EQ(runAsRoot(*helper, QStringLiteral("cat; echo none")).out, QStringLiteral("none"));

    // Too large for the helper to hand over whole: refused here, nothing is sent.
    const QString marker = QStringLiteral(TEST_HELPER_SOCKETS "/stdin-%1").arg(::getpid());
    r = QCoro::waitFor(
        Shell::runAsAdmin(*helper, QStringLiteral("touch ") + Shell::quote(marker), {}, {},
                          StandardInput(QByteArray(HelperProtocol::maxStandardInput + 1, 'x'))));
    EXPECT_EQ(
        r, (ShellResult{QString(),
                        QStringLiteral("Nothing was sent: the standard input is larger than the 65536 bytes "
                                       "the admin helper passes on."),
                        -1}));
    EXPECT_FALSE(QFile::exists(marker));
}

TEST(StandardInput, ZeroesWhatItHeldAndWhatItWasMovedFrom) {
    StandardInput none;
    EXPECT_FALSE(none);
    StandardInput empty{QByteArrayView()};
    EXPECT_TRUE(empty) << "zero bytes are still an input, and the end of it";

    StandardInput first(QByteArrayView("short"));
    const char* shortBuffer = first.bytes().data();
    StandardInput second(std::move(first));
    EXPECT_EQ(second.bytes(), "short");
    EXPECT_FALSE(first);
    // A short text is copied on a move: the old buffer is zeroed, not just let go.
    EXPECT_EQ(std::string(shortBuffer, 5), std::string(5, '\0'));

    QByteArray mine = QByteArray("a secret the caller owns");
    const char* data = mine.constData();
    const qsizetype size = mine.size();
    StandardInput::wipe(mine);
    EXPECT_TRUE(mine.isEmpty());
    // Still the caller's allocation, now all zeros.
    EXPECT_EQ(QByteArray(data, size), QByteArray(size, '\0'));
    QByteArray shared = QByteArrayLiteral("a literal");
    StandardInput::wipe(shared);
    EXPECT_EQ(QByteArrayLiteral("a literal"), QByteArray("a literal")) << "shared data is only let go";
}

TEST_F(AdminHelperRoot, EveryChunkArrivesBeforeTheResult) {
    // Each line is written only once the one before it has arrived, so each is a read of its own.
    CommandGate second(TEST_HELPER_SOCKETS), third(TEST_HELPER_SOCKETS);
    QStringList events;
    auto run = Shell::runAsAdmin(
        *helper,
        QString::fromStdString("echo 1; " + second.waitHere() + "; echo 2; " + third.waitHere() + "; echo 3"),
        [&](const QString& c) {
            events << QStringLiteral("chunk:") + c;
            if (c == QStringLiteral("1\n"))
                second.open();
            if (c == QStringLiteral("2\n"))
                third.open();
        });
    const ShellResult r = QCoro::waitFor(std::move(run));
    events << QStringLiteral("result");
    EXPECT_EQ(events, (QStringList{"chunk:1\n", "chunk:2\n", "chunk:3\n", "result"}));
    EXPECT_EQ(r.out, QStringLiteral("1\n2\n3"));
}

TEST_F(AdminHelperRoot, CancelAllStopsTheTreeAndLeavesNoSurvivor) {
    const QString a = QStringLiteral("120.%1").arg(::getpid()), b = QStringLiteral("121.%1").arg(::getpid());
    auto run = Shell::runAsAdmin(*helper, QStringLiteral("/bin/sleep %1 & /bin/sleep %2; wait").arg(a, b));
    for (int i = 0; i < 200 && sleepsRunning(b) == 0; ++i)
        QTest::qWait(10);
    ASSERT_EQ(sleepsRunning(a), 1);
    QElapsedTimer t;
    t.start();
    EXPECT_TRUE(QCoro::waitFor(helper->cancelAll()));
    const ShellResult r = QCoro::waitFor(std::move(run));
    EXPECT_EQ(r.status, 15);
    EXPECT_LT(t.elapsed(), 2000);
    EXPECT_EQ(sleepsRunning(a) + sleepsRunning(b), 0);
}

TEST_F(AdminHelperRoot, CancellingOneRunLeavesAnotherRunAlive) {
    const QString a = QStringLiteral("124.%1").arg(::getpid()), b = QStringLiteral("125.%1").arg(::getpid());
    const QString idA = QStringLiteral("AAAAAAAA-1111-4000-8000-000000000001");
    const QString idB = QStringLiteral("BBBBBBBB-2222-4000-8000-000000000002");
    auto runA = Shell::runAsAdmin(*helper, QStringLiteral("/bin/sleep %1 & wait").arg(a), {}, idA);
    auto runB = Shell::runAsAdmin(*helper, QStringLiteral("/bin/sleep %1 & wait").arg(b), {}, idB);
    for (int i = 0; i < 200 && (sleepsRunning(a) == 0 || sleepsRunning(b) == 0); ++i)
        QTest::qWait(10);
    ASSERT_EQ(sleepsRunning(a), 1);
    ASSERT_EQ(sleepsRunning(b), 1);
    // An identifier the helper doesn't run stops nothing.
    EXPECT_TRUE(QCoro::waitFor(helper->cancel(QStringLiteral("CCCCCCCC-3333-4000-8000-000000000003"))));
    EXPECT_TRUE(QCoro::waitFor(helper->cancel(idA)));
    EXPECT_EQ(QCoro::waitFor(std::move(runA)).status, 15);
    EXPECT_EQ(sleepsRunning(a), 0);
    EXPECT_EQ(sleepsRunning(b), 1) << "the other run goes on";
    EXPECT_TRUE(QCoro::waitFor(helper->cancel(idB)));
    EXPECT_EQ(QCoro::waitFor(std::move(runB)).status, 15);
    EXPECT_EQ(sleepsRunning(b), 0);
}

// The shell waits only for its first child, which is signalled long before the shell
// itself (forty siblings come between them): unless the tree holds still while it is
// signalled, the shell goes on to "exit 0" and a cancelled command reads as a success.
TEST_F(AdminHelperRoot, ACancelledCommandNeverEndsAsASuccess) {
    const QString first = QStringLiteral("122.%1").arg(::getpid()),
                  others = QStringLiteral("123.%1").arg(::getpid());
    auto run = Shell::runAsAdmin(
        *helper,
        QStringLiteral("/bin/sleep %1 & w=$!; for i in $(seq 40); do /bin/sleep %2 & done; wait $w; exit 0")
            .arg(first, others));
    for (int i = 0; i < 200 && sleepsRunning(others) < 40; ++i)
        QTest::qWait(10);
    ASSERT_EQ(sleepsRunning(first), 1);
    ASSERT_EQ(sleepsRunning(others), 40);
    EXPECT_TRUE(QCoro::waitFor(helper->cancelAll()));
    EXPECT_EQ(QCoro::waitFor(std::move(run)).status, 15);
    EXPECT_EQ(sleepsRunning(first) + sleepsRunning(others), 0);
}

TEST_F(AdminHelperRoot, FiftyRunsAtOnceAreAllAnswered) {
    CommandGate gate(TEST_HELPER_SOCKETS);
    std::vector<QCoro::Task<ShellResult>> runs;
    for (int i = 0; i < 50; ++i)
        runs.push_back(
            Shell::runAsAdmin(*helper, QString::fromStdString(gate.waitHere() + "; echo %1").arg(i)));
    // All of them wait at once: none waits for another to end.
    EXPECT_TRUE(QTest::qWaitFor([&] { return gate.waiting() == 50; }, 10000)) << gate.waiting() << " waiting";
    gate.open();
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(QCoro::waitFor(std::move(runs[std::size_t(i)])).out, QString::number(i));
}

// Past the runs one connection may have at once, a command is refused as the helper being
// busy, in those words, and is not run.
TEST_F(AdminHelperRoot, ARunPastTheCapIsRefusedAsBusy) {
    CommandGate gate(TEST_HELPER_SOCKETS);
    std::vector<QCoro::Task<ShellResult>> runs;
    for (int i = 0; i < 64; ++i)
        runs.push_back(Shell::runAsAdmin(*helper, QString::fromStdString(gate.waitHere() + "; echo ran")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return gate.waiting() == 64; }, 10000)) << gate.waiting() << " waiting";
    const QString marker = QStringLiteral(TEST_HELPER_SOCKETS "/busy-%1").arg(::getpid());
    const ShellResult refused = runAsRoot(*helper, QStringLiteral("touch ") + marker);
    EXPECT_EQ(
        refused,
        (ShellResult{QString(), QStringLiteral("The admin helper is busy: 64 commands are running."), -1}));
    EXPECT_FALSE(QFile::exists(marker));
    gate.open();
    for (auto& run : runs)
        EXPECT_EQ(QCoro::waitFor(std::move(run)).out, QStringLiteral("ran"));
    EXPECT_EQ(runAsRoot(*helper, QStringLiteral("echo again")).out, QStringLiteral("again"));
}

TEST_F(AdminHelperRoot, ThousandRunsLeakNoDescriptorOnEitherSide) {
    auto descriptors = [](const QString& pid) {
        return QDir(QStringLiteral("/proc/%1/fd").arg(pid))
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)
            .size();
    };
    ASSERT_EQ(runAsRoot(*helper, QStringLiteral("true")).status, 0);
    const QString helperPid = QString::number(launcher->pid());
    const auto ours = descriptors(QStringLiteral("self"));
    const auto theirs = descriptors(helperPid);
    QStringList chunks;
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(runAsRoot(*helper, QStringLiteral("echo %1").arg(i), &chunks).out, QString::number(i));
    EXPECT_EQ(chunks.size(), 1000);
    EXPECT_EQ(descriptors(QStringLiteral("self")), ours);
    EXPECT_EQ(descriptors(helperPid), theirs);
    EXPECT_TRUE(HelperLauncher::descendantsOf(launcher->pid()).empty());
}

TEST_F(AdminHelperRoot, HelperGoneMidCommandGivesAFailureResult) {
    bool started = false;
    auto run = Shell::runAsAdmin(*helper, QStringLiteral("echo started; sleep 5"),
                                 [&](const QString&) { started = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return started; }, 10000)) << "the command did not start";
    launcher->stop();
    const ShellResult r = QCoro::waitFor(std::move(run));
    EXPECT_EQ(r.status, -1);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(r.err.startsWith(didNotAnswer)) << r.err.toStdString();
    // With no helper listening at all, the next command fails the same way.
    const ShellResult next = runAsRoot(*helper, QStringLiteral("true"));
    EXPECT_EQ(next.status, -1);
    EXPECT_TRUE(next.err.startsWith(didNotAnswer)) << next.err.toStdString();
}

TEST_F(AdminHelperRoot, ReconnectsAfterTheHelperExitedWhileIdle) {
    EXPECT_EQ(runAsRoot(*helper, QStringLiteral("echo one")).out, QStringLiteral("one"));
    const auto first = helper->currentConnection();
    // The helper idles out; systemd would start it again on the next connection.
    ASSERT_TRUE(launcher->waitForExit(std::chrono::milliseconds(TEST_HELPER_IDLE_MS * 4)));
    std::string error;
    ASSERT_TRUE(launcher->start(&error)) << error;
    QTest::qWait(50);
    EXPECT_EQ(runAsRoot(*helper, QStringLiteral("echo two")).out, QStringLiteral("two"));
    EXPECT_NE(helper->currentConnection(), first);
}

TEST(AdminHelperPeer, RefusesAHelperSocketNotServedByRoot) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to start a server as another user";
    char folder[] = "/tmp/tessellon-impostor-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    ::chmod(folder, 0777);
    const std::string path = std::string(folder) + "/helper.sock";
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        // An impostor as "nobody": reports through its exit status whether a command
        // reached it. System calls only.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(10);
        const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.c_str(), path.size());
        if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(s, 1) != 0)
            ::_exit(11);
        ::write(ready[1], "r", 1);
        const int c = ::accept(s, nullptr, nullptr);
        char buffer[64];
        const ssize_t n = ::read(c, buffer, sizeof buffer);
        ::_exit(n > 0 ? 20 : 0);
    }
    ::close(ready[1]);
    char r;
    ASSERT_EQ(::read(ready[0], &r, 1), 1);
    ::close(ready[0]);
    auto helper = enabledAdminHelper(path);
    const ShellResult result = runAsRoot(*helper, QStringLiteral("echo secret"));
    EXPECT_EQ(result.status, -1);
    EXPECT_EQ(result.err,
              didNotAnswer +
                  QStringLiteral("the socket %1 is not served by root").arg(QString::fromStdString(path)));
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the impostor received the command (" << status << ")";
    ::unlink(path.c_str());
    ::rmdir(folder);
}

TEST(AdminHelperPeer, SurvivesAHelperThatMisbehaves) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "the client trusts only a root peer";
    const struct {
        const char* what;
        std::function<std::string(const Message&)> answer;
        QString expected;
    } cases[] = {
        {"oversized frame",
         [](const Message&) {
             std::string s;
             HelperProtocol::detail::putU32(s, HelperProtocol::maxReplyFrame + 1);
             return s + "xxxx";
         },
         didNotAnswer + QStringLiteral("the helper sent a message larger than %1 bytes")
                            .arg(HelperProtocol::maxReplyFrame)},
        {"garbage frame",
         [](const Message&) {
             std::string s;
             HelperProtocol::detail::putU32(s, 3);
             return s + "abc";
         },
         didNotAnswer + QStringLiteral("the helper sent a message that could not be read")},
        {"reply of the wrong shape",
         [](const Message& m) {
             return HelperProtocol::encode({HelperProtocol::replyMessage, m.request, {"x"}});
         },
         didNotAnswer + QStringLiteral("its reply could not be read")},
        {"error for the request",
         [](const Message& m) {
             return HelperProtocol::encode({HelperProtocol::errorMessage, m.request, {"no such thing"}});
         },
         didNotAnswer + QStringLiteral("no such thing")},
    };
    for (const auto& c : cases) {
        FakeHelperServer server(
            HelperLauncher::freshSocketPath(TEST_HELPER_SOCKETS),
            [&](const Message& m, const FakeHelperServer::Send& send) { send(c.answer(m)); });
        auto helper = enabledAdminHelper(server.socketPath());
        const ShellResult r = runAsRoot(*helper, QStringLiteral("true"));
        EXPECT_EQ(r.status, -1) << c.what;
        EXPECT_EQ(r.err, c.expected) << c.what;
    }
}

TEST(AdminHelperPeer, ChunksWithinTheGraceAfterTheReplyStillArrive) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "the client trusts only a root peer";
    // A helper that, unlike ours, sends output after the reply.
    FakeHelperServer server(
        HelperLauncher::freshSocketPath(TEST_HELPER_SOCKETS),
        [](const Message& m, const FakeHelperServer::Send& send) {
            const std::string runId = m.args.at(1);
            send(HelperProtocol::encode({HelperProtocol::replyMessage, m.request, {"0", "done\n", ""}}));
            std::this_thread::sleep_for(100ms);
            send(HelperProtocol::encode({HelperProtocol::outputMessage, m.request, {"soon", runId}}));
            std::this_thread::sleep_for(700ms);
            send(HelperProtocol::encode({HelperProtocol::outputMessage, m.request, {"late", runId}}));
        });
    auto helper = enabledAdminHelper(server.socketPath());
    QStringList chunks;
    const ShellResult r = runAsRoot(*helper, QStringLiteral("anything"), &chunks);
    EXPECT_EQ(r, (ShellResult{QStringLiteral("done"), QString(), 0}));
    QTest::qWait(1100);
    EXPECT_EQ(chunks, QStringList{QStringLiteral("soon")});
}
