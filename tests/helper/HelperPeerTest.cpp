// Who the helper serves: the check that stands in for the code signature.

#include "RawHelperClient.h"
#include "helper/PeerCheck.h"
#include "support/HelperLauncher.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <set>
#include <spawn.h>
#include <sstream>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

std::string markerPath(const char* what) {
    return std::string(TEST_HELPER_SOCKETS) + "/" + what + "-" + std::to_string(::getpid());
}

// Exit statuses of this program when it runs as a peer of the helper.
constexpr int peerServed = 0;
constexpr int peerRefused = 20;
constexpr int peerCannotConnect = 21;

// Connects as this very program (the one the test helper serves) and asks for the
// version; the exit status tells whether the helper answered.
int actAsPeer(const std::string& socketPath) {
    RawHelperClient client;
    if (!client.connect(socketPath))
        return peerCannotConnect;
    return client.version() ? peerServed : peerRefused;
}

// Started again by the tests below with TESSELLON_PEER_SOCKET in its environment, this
// program is only a peer: it acts before any test is set up, then leaves.
const bool startedAsPeer = [] {
    if (const char* socket = std::getenv("TESSELLON_PEER_SOCKET"))
        ::_exit(actAsPeer(socket));
    return false;
}();

// This program started afresh with exactly `environment`, as a peer of the helper at
// `socketPath`; returns its exit status.
int peerStartedWith(const std::string& socketPath, std::vector<std::string> environment) {
    environment.push_back("TESSELLON_PEER_SOCKET=" + socketPath);
    std::vector<char*> envp;
    for (std::string& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    char self[] = "/proc/self/exe";
    char* argv[] = {self, nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The loader's complaints about the made-up libraries are of no interest here.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int rc = ::posix_spawn(&pid, self, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return -1;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string fileText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The lowest descriptor number `pid` does not use.
int lowestFreeDescriptor(pid_t pid) {
    std::set<int> used;
    if (DIR* d = ::opendir(("/proc/" + std::to_string(pid) + "/fd").c_str())) {
        while (dirent* e = ::readdir(d))
            if (e->d_name[0] != '.')
                used.insert(std::atoi(e->d_name));
        ::closedir(d);
    }
    int lowest = 0;
    while (used.count(lowest))
        ++lowest;
    return lowest;
}

// A test helper whose log is kept in a file of its own.
class LoggedHelper {
public:
    LoggedHelper() : launcher(TEST_HELPER, HelperLauncher::freshSocketPath(TEST_HELPER_SOCKETS)) {
        log = launcher.socketPath() + ".log";
        ::unlink(log.c_str());
        launcher.logTo(log);
    }
    ~LoggedHelper() {
        launcher.stop();
        ::unlink(log.c_str());
    }
    std::string logText() const { return fileText(log); }

    HelperLauncher launcher;
    std::string log;
};

} // namespace

TEST(HelperPeer, RefusesAProgramThatIsNotTheApplication) {
    if (const std::string why = HelperLauncher::unavailableReason(); !why.empty())
        GTEST_SKIP() << why;
    // This build of the helper serves only the client tests' program, not this one.
    HelperLauncher launcher(TEST_HELPER_FOR_ANOTHER_APP,
                            HelperLauncher::freshSocketPath(TEST_HELPER_SOCKETS));
    std::string error;
    ASSERT_TRUE(launcher.start(&error)) << error;
    const std::string marker = markerPath("wrong-app");
    for (int attempt = 0; attempt < 2; ++attempt) {
        RawHelperClient client;
        ASSERT_TRUE(client.connect(launcher.socketPath()));
        client.send({HelperProtocol::runMessage, 1, {"touch " + marker, "RUN-X"}});
        std::vector<HelperProtocol::Message> seen;
        EXPECT_TRUE(client.hangsUp(5000, &seen));
        EXPECT_TRUE(seen.empty()) << "a refused peer gets nothing";
    }
    std::this_thread::sleep_for(200ms);
    EXPECT_NE(::access(marker.c_str(), F_OK), 0) << "the refused peer's command ran";
    EXPECT_TRUE(launcher.running()) << "the helper stays up after refusing";
}

TEST(HelperPeer, RefusesAUserOutsideTheAdminGroup) {
    if (const std::string why = HelperLauncher::unavailableReason(); !why.empty())
        GTEST_SKIP() << why;
    HelperLauncher launcher(TEST_HELPER, HelperLauncher::freshSocketPath(TEST_HELPER_SOCKETS));
    std::string error;
    ASSERT_TRUE(launcher.start(&error)) << error;
    // Let the kernel pass the connection, so the helper's own check is what refuses it.
    ::chmod(launcher.socketPath().c_str(), 0666);
    const std::string marker = markerPath("nobody");
    const std::string frame =
        HelperProtocol::encode({HelperProtocol::runMessage, 1, {"touch " + marker, "RUN-N"}});

    const pid_t child = ::fork();
    if (child == 0) {
        // Same program, but the unprivileged "nobody" user. Only system calls from here on.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(10);
        RawHelperClient client;
        if (!client.connect(launcher.socketPath()))
            ::_exit(11);
        client.sendBytes(frame);
        std::vector<HelperProtocol::Message> seen;
        ::_exit(client.hangsUp(5000, &seen) && seen.empty() ? 0 : 12);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    std::this_thread::sleep_for(200ms);
    EXPECT_NE(::access(marker.c_str(), F_OK), 0);

    // Root running this very program is served.
    RawHelperClient root;
    ASSERT_TRUE(root.connect(launcher.socketPath()));
    EXPECT_EQ(root.version(), "1.8.6");
}

TEST(HelperPeer, RefusesToStartOnASocketOutsideItsFolder) {
    if (const std::string why = HelperLauncher::unavailableReason(); !why.empty())
        GTEST_SKIP() << why;
    char folder[] = "/tmp/tessellon-elsewhere-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    HelperLauncher launcher(TEST_HELPER, std::string(folder) + "/helper.sock");
    ASSERT_TRUE(launcher.start());
    RawHelperClient client;
    ASSERT_TRUE(client.connect(launcher.socketPath()));
    int status = 0;
    ASSERT_TRUE(launcher.waitForExit(5s, &status));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
    launcher.stop();
    ::rmdir(folder);
}

TEST(HelperPeer, TrustsOnlyRootOwnedFilesNobodyElseCanWrite) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to own the files";
    char folder[] = "/tmp/tessellon-trust-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string file = std::string(folder) + "/app";
    FILE* f = std::fopen(file.c_str(), "w");
    std::fclose(f);
    const struct {
        mode_t mode;
        uid_t owner;
        bool trusted;
    } cases[] = {{0755, 0, true}, {0775, 0, false}, {0757, 0, false}, {0755, 65534, false}};
    for (const auto& c : cases) {
        ::chmod(file.c_str(), c.mode);
        ::chown(file.c_str(), c.owner, 0);
        std::string why;
        EXPECT_EQ(PeerCheck::isTrustedExecutable(file, why), c.trusted)
            << std::oct << c.mode << " " << c.owner << ": " << why;
    }
    std::string why;
    EXPECT_FALSE(PeerCheck::isTrustedExecutable(folder, why));
    EXPECT_FALSE(PeerCheck::isTrustedExecutable(file + "-missing", why));
    ::chmod(folder, 0700);
    EXPECT_TRUE(PeerCheck::isTrustedDirectory(folder, why)) << why;
    ::chmod(folder, 0777);
    EXPECT_FALSE(PeerCheck::isTrustedDirectory(folder, why));
    EXPECT_TRUE(PeerCheck::uidInGroup(0, "root"));
    EXPECT_FALSE(PeerCheck::uidInGroup(65534, "root"));
    ::unlink(file.c_str());
    ::rmdir(folder);
}

// The application started with any variable of the dynamic loader may carry foreign code
// (a preloaded library, libraries from elsewhere, an audit module); it is refused, and the
// log names the variable. A variable that only contains the letters is no loader variable.
TEST(HelperPeer, RefusesTheApplicationStartedWithADynamicLoaderVariable) {
    if (const std::string why = HelperLauncher::unavailableReason(); !why.empty())
        GTEST_SKIP() << why;
    LoggedHelper helper;
    std::string error;
    ASSERT_TRUE(helper.launcher.start(&error)) << error;
    const struct {
        std::string variable;
        int status;
    } cases[] = {
        {"", peerServed},
        {"OLD_LD_PRELOAD=/nonexistent/libinject.so", peerServed},
        {"LD_PRELOAD=/nonexistent/libinject.so", peerRefused},
        {"LD_LIBRARY_PATH=/nonexistent", peerRefused},
        {"LD_AUDIT=/nonexistent/libaudit.so", peerRefused},
        {"LD_BIND_NOW=1", peerRefused},
    };
    for (const auto& c : cases) {
        std::vector<std::string> environment{"PATH=/usr/bin:/bin"};
        if (!c.variable.empty())
            environment.push_back(c.variable);
        EXPECT_EQ(peerStartedWith(helper.launcher.socketPath(), environment), c.status) << c.variable;
    }
    const std::string log = helper.logText();
    for (const char* name : {"LD_PRELOAD", "LD_LIBRARY_PATH", "LD_AUDIT", "LD_BIND_NOW"})
        EXPECT_NE(log.find(std::string("was started with the dynamic-loader variable ") + name + "\n"),
                  std::string::npos)
            << log;
    EXPECT_EQ(log.find("/nonexistent"), std::string::npos) << "the log shows a variable's value";
    EXPECT_TRUE(helper.launcher.running());
}

// A process being traced runs whatever its tracer puts into it: refused while traced. Not
// being dumpable (as the application makes itself) does not keep the root helper from
// checking it.
TEST(HelperPeer, RefusesATracedPeerAndServesANonDumpableOne) {
    if (const std::string why = HelperLauncher::unavailableReason(); !why.empty())
        GTEST_SKIP() << why;
    LoggedHelper helper;
    std::string error;
    ASSERT_TRUE(helper.launcher.start(&error)) << error;
    const std::string socketPath = helper.launcher.socketPath();
    for (const bool traced : {false, true}) {
        int go[2];
        ASSERT_EQ(::pipe(go), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            // Only system calls and the raw client from here on.
            ::close(go[1]);
            ::prctl(PR_SET_DUMPABLE, 0);
            char byte = 0;
            if (::read(go[0], &byte, 1) != 1)
                ::_exit(peerCannotConnect);
            ::_exit(actAsPeer(socketPath));
        }
        ::close(go[0]);
        if (traced) {
            ASSERT_EQ(::ptrace(PTRACE_SEIZE, child, nullptr, nullptr), 0) << std::strerror(errno);
        }
        ASSERT_EQ(::write(go[1], "x", 1), 1);
        ::close(go[1]);
        int status = 0;
        for (;;) {
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            if (!WIFSTOPPED(status))
                break;
            // A signal stop of the traced child: let it go on with its signal.
            ::ptrace(PTRACE_CONT, child, nullptr, reinterpret_cast<void*>(long(WSTOPSIG(status))));
        }
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), traced ? peerRefused : peerServed) << "traced " << traced;
    }
    EXPECT_NE(helper.logText().find(" is being traced by process " + std::to_string(::getpid())),
              std::string::npos)
        << helper.logText();
}

// Out of descriptors, the helper says so: neither "peer process … is gone" for a peer that
// is there, nor silence while a connection it cannot take waits forever. Once descriptors
// are free again it serves as before.
TEST(HelperPeer, ADescriptorShortageIsReportedAsTheHelpersOwn) {
    if (const std::string why = HelperLauncher::unavailableReason(); !why.empty())
        GTEST_SKIP() << why;
    LoggedHelper helper;
    std::string error;
    ASSERT_TRUE(helper.launcher.start(&error)) << error;
    // A running command keeps the helper from leaving while idle; the version reply comes
    // after the command has started, with every descriptor it needs.
    RawHelperClient holder;
    ASSERT_TRUE(holder.connect(helper.launcher.socketPath()));
    holder.startRun("sleep 30", "RUN-HOLD");
    ASSERT_EQ(holder.version(), "1.8.6");
    const pid_t pid = helper.launcher.pid();
    struct rlimit original {};
    ASSERT_EQ(::prlimit(pid, RLIMIT_NOFILE, nullptr, &original), 0);
    const int lowest = lowestFreeDescriptor(pid);
    const std::string marker = markerPath("no-descriptors");
    ::unlink(marker.c_str());
    // One number left: the connection is taken, its peer cannot be held for the check.
    // None left: the connection itself cannot be taken.
    for (const int left : {1, 0}) {
        struct rlimit low = original;
        low.rlim_cur = rlim_t(lowest + left);
        ASSERT_EQ(::prlimit(pid, RLIMIT_NOFILE, &low, nullptr), 0);
        RawHelperClient client;
        ASSERT_TRUE(client.connect(helper.launcher.socketPath()));
        client.send({HelperProtocol::runMessage, 1, {"touch " + marker, "RUN-D"}});
        std::vector<HelperProtocol::Message> seen;
        EXPECT_TRUE(client.hangsUp(5000, &seen)) << left << " left: the connection was left waiting";
        EXPECT_TRUE(seen.empty());
    }
    ASSERT_EQ(::prlimit(pid, RLIMIT_NOFILE, &original, nullptr), 0);
    RawHelperClient after;
    ASSERT_TRUE(after.connect(helper.launcher.socketPath()));
    EXPECT_EQ(after.version(), "1.8.6");
    EXPECT_NE(::access(marker.c_str(), F_OK), 0) << helper.logText();
    ::unlink(marker.c_str());

    const std::string log = helper.logText();
    EXPECT_EQ(log.find("is gone"), std::string::npos) << log;
    EXPECT_NE(log.find(" cannot be checked: Too many open files\n"), std::string::npos) << log;
    EXPECT_NE(log.find("cannot take a connection: Too many open files\n"), std::string::npos) << log;
}

// What the check reads from /proc: the loader variables of a NUL-separated environment by
// name only, and the tracer line of a status text.
TEST(HelperPeer, ReadsLoaderVariablesAndTheTracerFromProcTexts) {
    using namespace std::string_literals;
    EXPECT_EQ(PeerCheck::loaderVariable("HOME=/root\0PATH=/bin\0"s), "");
    EXPECT_EQ(PeerCheck::loaderVariable("HOME=/root\0LD_AUDIT=/x.so\0LD_PRELOAD=/y.so"s), "LD_AUDIT");
    EXPECT_EQ(PeerCheck::loaderVariable("LD_PRELOAD"s), "LD_PRELOAD");
    EXPECT_EQ(PeerCheck::loaderVariable("XLD_PRELOAD=/y.so\0"s), "");

    EXPECT_EQ(PeerCheck::tracerOf(fileText("/proc/self/status")), 0L);
    EXPECT_EQ(PeerCheck::tracerOf("Name:\tPlumora\nTracerPid:\t4711\nUid:\t0\n"), 4711L);
    for (const char* bad : {"Name:\tPlumora\n", "TracerPid:\n", "TracerPid:\tx\n", "TracerPid:\t-1\n",
                            "TracerPid:\t12 13\n", "NotTracerPid:\t0\n"})
        EXPECT_EQ(PeerCheck::tracerOf(bad), std::nullopt) << bad;
}
