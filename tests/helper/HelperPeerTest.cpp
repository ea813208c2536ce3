// Who the helper serves: the check that stands in for the code signature.

#include "RawHelperClient.h"
#include "helper/PeerCheck.h"
#include "support/HelperLauncher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <set>
#include <spawn.h>
#include <sstream>
#include <sys/auxv.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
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

// Code this program can give itself before it connects, as foreign code brought in some
// other way would: TESSELLON_PEER_MAP names the kind, TESSELLON_PEER_FILE the file to map.
bool mapCode(const char* kind, const char* file) {
    constexpr int rx = PROT_READ | PROT_EXEC, rwx = PROT_READ | PROT_WRITE | PROT_EXEC;
    const std::string k = kind;
    if (k == "read-only-data-written") {
        // Written over in place (with what it held), as code changing what the program
        // will send would; then made read-only again.
        static const char text[] = "a text in this program's read-only data";
        const auto page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
        void* at = reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(text) & ~(page - 1));
        if (::mprotect(at, page, PROT_READ | PROT_WRITE) != 0)
            return false;
        const_cast<volatile char*>(text)[0] = text[0];
        return ::mprotect(at, page, PROT_READ) == 0;
    }
    if (k == "anonymous" || k == "anonymous-writable")
        return ::mmap(nullptr, 4096, k == "anonymous" ? rx : rwx, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0) !=
               MAP_FAILED;
    const int fd = file ? ::open(file, O_RDONLY | O_CLOEXEC) : -1;
    if (fd < 0)
        return false;
    const int protection = k == "file-writable" ? rwx : k == "file-readonly" ? PROT_READ : rx;
    const bool mapped = ::mmap(nullptr, 4096, protection, MAP_PRIVATE, fd, 0) != MAP_FAILED;
    ::close(fd);
    // Mapped, then removed: the name no longer leads to the code.
    return mapped && (k != "file-deleted" || ::unlink(file) == 0);
}

// Connects as this very program (the one the test helper serves) and asks for the
// version; the exit status tells whether the helper answered.
int actAsPeer(const std::string& socketPath) {
    if (const char* kind = std::getenv("TESSELLON_PEER_MAP");
        kind && !mapCode(kind, std::getenv("TESSELLON_PEER_FILE")))
        return peerCannotConnect;
    RawHelperClient client;
    if (!client.connect(socketPath))
        return peerCannotConnect;
    return client.version() ? peerServed : peerRefused;
}

// Started again by the tests below with TESSELLON_PEER_SOCKET in its environment, this
// program is only a peer: it acts before any test is set up, then leaves. With
// TESSELLON_PEER_IDLE it is only the program, untouched: it says it is up on its standard
// output and waits for the end of its standard input.
const bool startedAsPeer = [] {
    if (std::getenv("TESSELLON_PEER_IDLE")) {
        char byte = 'i';
        if (::write(STDOUT_FILENO, &byte, 1) == 1)
            while (::read(STDIN_FILENO, &byte, 1) > 0) {
            }
        ::_exit(0);
    }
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

// A 0755 copy of `source` at `target`, owned by `owner`.
bool copyOwnedBy(const std::string& source, const std::string& target, uid_t owner) {
    {
        std::ifstream in(source, std::ios::binary);
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out << in.rdbuf();
        if (!in || !out)
            return false;
    }
    return ::chmod(target.c_str(), 0755) == 0 && ::chown(target.c_str(), owner, owner) == 0;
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

// A new process numbered `pid` (which must be free), as only root can ask for.
pid_t forkNumbered(pid_t pid) {
    struct {
        std::uint64_t flags, pidfd, childTid, parentTid, exitSignal, stack, stackSize, tls, setTid,
            setTidSize, cgroup;
    } args{};
    args.exitSignal = SIGCHLD;
    args.setTid = std::uint64_t(reinterpret_cast<std::uintptr_t>(&pid));
    args.setTidSize = 1;
    return pid_t(::syscall(SYS_clone3, &args, sizeof args));
}

// CLOCK_BOOTTIME in the clock ticks /proc/<pid>/stat counts a process's start in.
unsigned long long bootTicks() {
    struct timespec now {};
    ::clock_gettime(CLOCK_BOOTTIME, &now);
    const auto hz = (unsigned long long)::sysconf(_SC_CLK_TCK);
    return (unsigned long long)now.tv_sec * hz + (unsigned long long)now.tv_nsec / (1000000000ull / hz);
}

// A test helper whose log is kept in a file of its own.
class LoggedHelper {
public:
    explicit LoggedHelper(std::vector<std::string> environment = {})
        : launcher(TEST_HELPER, HelperLauncher::freshSocketPath(TEST_HELPER_SOCKETS),
                   std::move(environment)) {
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

// Starts the helper and keeps it from leaving while idle with a running command; the
// version reply comes after the command has started, with every descriptor it needs.
void startBusy(LoggedHelper& helper, RawHelperClient& holder) {
    std::string error;
    ASSERT_TRUE(helper.launcher.start(&error)) << error;
    ASSERT_TRUE(holder.connect(helper.launcher.socketPath()));
    holder.startRun("sleep 30", "RUN-HOLD");
    ASSERT_EQ(holder.version(), "1.8.6");
}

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
        // Sent only when the helper still had the connection open: then it must hang up
        // with the request unread.
        const bool sent = client.send({HelperProtocol::runMessage, 1, {"touch " + marker, "RUN-X"}});
        std::vector<HelperProtocol::Message> seen;
        EXPECT_TRUE(client.hangsUp(5000, &seen));
        EXPECT_TRUE(seen.empty()) << "a refused peer gets nothing";
        EXPECT_TRUE(!sent || client.hungUpUnread()) << "the helper read the refused peer's request";
    }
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
        const bool sent = client.sendBytes(frame);
        std::vector<HelperProtocol::Message> seen;
        if (!client.hangsUp(5000, &seen) || !seen.empty())
            ::_exit(12);
        // The request, if it got there, was never read.
        ::_exit(!sent || client.hungUpUnread() ? 0 : 13);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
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

// The environment shows only what the peer left of it: a library preloaded from the
// user's folder that renames its own variable there passes that check. The kernel's map of
// the peer's memory cannot be rewritten so: code from a file the user owns, code in memory
// that maps no file, and writable code are refused, also once the file is removed; a
// trusted file removed after it was mapped (a library replaced by an update) is not.
TEST(HelperPeer, RefusesAPeerRunningCodeThatIsNotFromTrustedFiles) {
    if (const std::string why = HelperLauncher::unavailableReason(); !why.empty())
        GTEST_SKIP() << why;
    LoggedHelper helper;
    std::string error;
    ASSERT_TRUE(helper.launcher.start(&error)) << error;
    char folder[] = "/tmp/tessellon-peer-code-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string userFolder = std::string(folder) + "/user";
    ASSERT_EQ(::mkdir(userFolder.c_str(), 0755), 0);
    ASSERT_EQ(::chown(userFolder.c_str(), 65534, 65534), 0);
    const std::string preload = userFolder + "/libhidden.so", userRemoved = userFolder + "/removed.so";
    const std::string trusted = std::string(folder) + "/trusted.so",
                      trustedRemoved = std::string(folder) + "/gone.so";
    const std::string userObject = userFolder + "/object.so", userData = userFolder + "/font.ttf";
    const std::string codeless = userFolder + "/libcodeless.so";
    ASSERT_TRUE(copyOwnedBy(TEST_CODELESS_PRELOAD, codeless, 65534));
    for (const auto& [path, owner] :
         {std::pair{preload, 65534u}, std::pair{userRemoved, 65534u}, std::pair{trusted, 0u},
          std::pair{trustedRemoved, 0u}, std::pair{userObject, 65534u}})
        ASSERT_TRUE(copyOwnedBy(TEST_HIDDEN_PRELOAD, path, owner)) << path;
    {
        std::ofstream font(userData, std::ios::binary);
        font << std::string(4096, 'F');
    }
    ASSERT_EQ(::chown(userData.c_str(), 65534, 65534), 0);

    const struct {
        const char* what;
        std::vector<std::string> environment;
        int status;
        std::string logged;
    } cases[] = {
        {"clean", {}, peerServed, ""},
        // An address-sanitised build would refuse to run with a library loaded before its own.
        {"hidden preload",
         {"LD_PRELOAD=" + preload, "ASAN_OPTIONS=verify_asan_link_order=0"},
         peerRefused,
         preload + " is not owned by root\n"},
        // Mapped still, though none of it is executable any more.
        {"preload without code",
         {"LD_PRELOAD=" + codeless, "ASAN_OPTIONS=verify_asan_link_order=0"},
         peerRefused,
         " maps the ELF object " + codeless + " is not owned by root\n"},
        {"anonymous", {"TESSELLON_PEER_MAP=anonymous"}, peerRefused, " that maps no file\n"},
        {"anonymous writable",
         {"TESSELLON_PEER_MAP=anonymous-writable"},
         peerRefused,
         " that maps no file\n"},
        {"writable file",
         {"TESSELLON_PEER_MAP=file-writable", "TESSELLON_PEER_FILE=" + trusted},
         peerRefused,
         "runs untrusted code: writable executable memory at "},
        {"user's file removed",
         {"TESSELLON_PEER_MAP=file-deleted", "TESSELLON_PEER_FILE=" + userRemoved},
         peerRefused,
         " maps " + userRemoved + " (deleted) is not owned by root\n"},
        {"trusted file removed",
         {"TESSELLON_PEER_MAP=file-deleted", "TESSELLON_PEER_FILE=" + trustedRemoved},
         peerServed,
         ""},
        // An object is code also while it is not executable; data may be anyone's.
        {"user's object read-only",
         {"TESSELLON_PEER_MAP=file-readonly", "TESSELLON_PEER_FILE=" + userObject},
         peerRefused,
         " maps the ELF object " + userObject + " is not owned by root\n"},
        {"read-only data written",
         {"TESSELLON_PEER_MAP=read-only-data-written"},
         peerRefused,
         " kB written over what the object keeps read-only\n"},
        {"user's data read-only",
         {"TESSELLON_PEER_MAP=file-readonly", "TESSELLON_PEER_FILE=" + userData},
         peerServed,
         ""},
    };
    for (const auto& c : cases) {
        std::vector<std::string> environment{"PATH=/usr/bin:/bin"};
        environment.insert(environment.end(), c.environment.begin(), c.environment.end());
        EXPECT_EQ(peerStartedWith(helper.launcher.socketPath(), environment), c.status) << c.what;
        if (!c.logged.empty()) {
            EXPECT_NE(helper.logText().find(c.logged), std::string::npos) << c.what << "\n"
                                                                          << helper.logText();
        }
    }
    EXPECT_EQ(helper.logText().find("dynamic-loader variable"), std::string::npos)
        << "the preloaded library was found by its variable, not by its code";
    for (const std::string& path :
         {preload, userRemoved, trusted, trustedRemoved, userObject, userData, codeless})
        ::unlink(path.c_str());
    ::rmdir(userFolder.c_str());
    ::rmdir(folder);
}

// The user can start the application as its own traced child and write over its code at
// the stop after exec, then let it go: no longer traced when it connects, and its code
// still maps the trusted file. The page written holds a private copy, and that is refused,
// however little was written (here the entry point's own bytes, so the program runs on).
TEST(HelperPeer, RefusesAPeerWhoseCodeWasWrittenOver) {
    if (const std::string why = HelperLauncher::unavailableReason(); !why.empty())
        GTEST_SKIP() << why;
    LoggedHelper helper;
    std::string error;
    ASSERT_TRUE(helper.launcher.start(&error)) << error;
    for (const bool writeOver : {false, true}) {
        const pid_t child = ::fork();
        if (child == 0) {
            ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
            std::string variable = "TESSELLON_PEER_SOCKET=" + helper.launcher.socketPath();
            char path[] = "PATH=/usr/bin:/bin";
            char* envp[] = {variable.data(), path, nullptr};
            char self[] = "/proc/self/exe";
            char* argv[] = {self, nullptr};
            ::execve(self, argv, envp);
            ::_exit(peerCannotConnect);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSTOPPED(status) && WSTOPSIG(status) == SIGTRAP) << status;
        if (writeOver) {
            // The program's entry point, from the auxiliary vector the kernel gave it.
            const std::string auxv = fileText("/proc/" + std::to_string(child) + "/auxv");
            std::uint64_t entry = 0;
            for (std::size_t at = 0; at + 16 <= auxv.size(); at += 16) {
                std::uint64_t pair[2];
                std::memcpy(pair, auxv.data() + at, sizeof pair);
                if (pair[0] == AT_ENTRY)
                    entry = pair[1];
            }
            ASSERT_NE(entry, 0u);
            const int mem = ::open(("/proc/" + std::to_string(child) + "/mem").c_str(), O_RDWR | O_CLOEXEC);
            ASSERT_GE(mem, 0);
            char code[16];
            ASSERT_EQ(::pread(mem, code, sizeof code, off_t(entry)), ssize_t(sizeof code));
            ASSERT_EQ(::pwrite(mem, code, sizeof code, off_t(entry)), ssize_t(sizeof code));
            ::close(mem);
        }
        ASSERT_EQ(::ptrace(PTRACE_DETACH, child, nullptr, nullptr), 0);
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), writeOver ? peerRefused : peerServed) << "written over " << writeOver;
    }
    EXPECT_NE(helper.logText().find(" kB written since it was mapped, not its file's\n"), std::string::npos)
        << helper.logText();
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

// Where the kernel cannot name the connecting process, the helper finds it by the number
// the kernel recorded at connect. A peer that hands its connection to a child and leaves
// frees that number; here it is taken, while the helper is held up, by the untouched
// application: once started afresh (so it does not hold the connection), once as a child
// of the connection's holder (so it does, but started after the check began). Neither is
// the connecting process, and the child's request is never run. The application itself
// connecting is served all the same.
TEST(HelperPeer, WithoutThePeersPidfdRefusesAProcessThatTookThePeersNumber) {
    if (const std::string why = HelperLauncher::unavailableReason(); !why.empty())
        GTEST_SKIP() << why;
    const struct {
        bool inherits;
        std::string logged;
    } cases[] = {
        {false, " does not hold its end of the connection (socket "},
        {true, " started after the connection was made: the number was taken by another process\n"},
    };
    for (const auto& c : cases) {
        const std::string hold = HelperLauncher::freshSocketPath(TEST_HELPER_SOCKETS) + ".hold";
        LoggedHelper helper({"LD_PRELOAD=" TEST_OLD_KERNEL_PEERS, "ASAN_OPTIONS=verify_asan_link_order=0",
                             "TESSELLON_TEST_HOLD=" + hold});
        std::string error;
        ASSERT_TRUE(helper.launcher.start(&error)) << error;
        const std::string socketPath = helper.launcher.socketPath();
        const std::string marker = markerPath("number-taken");
        ::unlink(marker.c_str());
        const std::string frame =
            HelperProtocol::encode({HelperProtocol::runMessage, 1, {"touch " + marker, "RUN-T"}});
        int spawn[2], report[2], ready[2], idle[2];
        ASSERT_EQ(::pipe2(spawn, O_CLOEXEC), 0);
        ASSERT_EQ(::pipe2(report, O_CLOEXEC), 0);
        ASSERT_EQ(::pipe2(ready, O_CLOEXEC), 0);
        ASSERT_EQ(::pipe2(idle, O_CLOEXEC), 0);
        const pid_t connector = ::fork();
        if (connector == 0) {
            // Only system calls and the raw client from here on.
            RawHelperClient client;
            if (!client.connect(socketPath))
                ::_exit(1);
            const pid_t number = ::getpid();
            if (::fork() == 0) {
                // The holder: waits until the connector's number is free, has it taken,
                // then sends its request on the connection.
                char byte = 0;
                if (::read(spawn[0], &byte, 1) != 1)
                    ::_exit(2);
                pid_t taker = forkNumbered(number);
                if (taker == 0) {
                    ::dup2(idle[0], STDIN_FILENO);
                    ::dup2(ready[1], STDOUT_FILENO);
                    if (c.inherits)
                        ::fcntl(client.fd(), F_SETFD, 0);
                    char variable[] = "TESSELLON_PEER_IDLE=1", path[] = "PATH=/usr/bin:/bin";
                    char* envp[] = {variable, path, nullptr};
                    char self[] = "/proc/self/exe";
                    char* argv[] = {self, nullptr};
                    ::execve(self, argv, envp);
                    ::_exit(3);
                }
                if (taker < 0)
                    taker = -errno;
                if (::write(report[1], &taker, sizeof taker) != sizeof taker)
                    ::_exit(4);
                client.sendBytes(frame);
                std::vector<HelperProtocol::Message> seen;
                client.hangsUp(5000, &seen);
                byte = seen.empty() ? 'r' : 's';
                ::_exit(::write(report[1], &byte, 1) == 1 ? 0 : 5);
            }
            ::_exit(0); // the connection stays with the holder
        }
        for (int fd : {spawn[0], report[1], ready[1], idle[0]})
            ::close(fd);
        int status = 0;
        ASSERT_EQ(::waitpid(connector, &status, 0), connector);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        for (int i = 0; i < 2000 && ::access((hold + ".held").c_str(), F_OK) != 0; ++i)
            ::usleep(5000);
        ASSERT_EQ(::access((hold + ".held").c_str(), F_OK), 0) << "the helper was not held up";
        // The number is taken a clock tick after the check began, as it would be by a
        // process that cycles through the numbers.
        for (const unsigned long long held = bootTicks(); bootTicks() < held + 2;)
            ::usleep(2000);
        ASSERT_EQ(::write(spawn[1], "x", 1), 1);
        pid_t taker = -1;
        ASSERT_EQ(::read(report[0], &taker, sizeof taker), ssize_t(sizeof taker));
        EXPECT_EQ(taker, connector) << "the number was not taken: " << std::strerror(-taker);
        char up = 0;
        EXPECT_EQ(::read(ready[0], &up, 1), 1);
        EXPECT_EQ(up, 'i');
        std::ofstream(hold + ".go").put('x');
        char answer = 0;
        EXPECT_EQ(::read(report[0], &answer, 1), 1);
        EXPECT_EQ(answer, 'r') << "the holder's request was answered";
        EXPECT_NE(::access(marker.c_str(), F_OK), 0) << "the holder's command ran as root";
        const std::string log = helper.logText();
        EXPECT_NE(log.find("pid " + std::to_string(connector) + " uid 0" + c.logged), std::string::npos)
            << log;
        for (int fd : {spawn[1], report[0], ready[0], idle[1]})
            ::close(fd);
        // The application connecting by itself is served where the kernel cannot name it.
        EXPECT_EQ(peerStartedWith(socketPath, {"PATH=/usr/bin:/bin"}), peerServed) << helper.logText();
        ::unlink(marker.c_str());
        ::unlink((hold + ".held").c_str());
        ::unlink((hold + ".go").c_str());
    }
}

// Out of descriptors, the helper says so: neither "peer process … is gone" for a peer that
// is there, nor silence while a connection it cannot take waits forever. Once descriptors
// are free again it serves as before.
TEST(HelperPeer, ADescriptorShortageIsReportedAsTheHelpersOwn) {
    if (const std::string why = HelperLauncher::unavailableReason(); !why.empty())
        GTEST_SKIP() << why;
    LoggedHelper helper;
    RawHelperClient holder;
    ASSERT_NO_FATAL_FAILURE(startBusy(helper, holder));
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
    EXPECT_EQ(after.version(), "1.8.6") << helper.logText();
    EXPECT_NE(::access(marker.c_str(), F_OK), 0) << helper.logText();
    ::unlink(marker.c_str());

    const std::string log = helper.logText();
    EXPECT_EQ(log.find("is gone"), std::string::npos) << log;
    EXPECT_NE(log.find(" cannot be checked: Too many open files\n"), std::string::npos) << log;
    EXPECT_NE(log.find("cannot take a connection: Too many open files\n"), std::string::npos) << log;
}

// A shortage that ends while the helper makes room to hang up on a waiting connection: the
// connection is served, not refused on the word of the first try.
TEST(HelperPeer, AConnectionWaitingAsADescriptorShortageEndsIsServed) {
    if (const std::string why = HelperLauncher::unavailableReason(); !why.empty())
        GTEST_SKIP() << why;
    const std::string hold = markerPath("shortage");
    ::rmdir((hold + ".held").c_str());
    ::unlink((hold + ".go").c_str());
    LoggedHelper helper({"LD_PRELOAD=" TEST_HOLD_AFTER_SHORTAGE, "ASAN_OPTIONS=verify_asan_link_order=0",
                         "TESSELLON_TEST_HOLD=" + hold});
    RawHelperClient holder;
    ASSERT_NO_FATAL_FAILURE(startBusy(helper, holder));
    const pid_t pid = helper.launcher.pid();
    struct rlimit original {};
    ASSERT_EQ(::prlimit(pid, RLIMIT_NOFILE, nullptr, &original), 0);
    struct rlimit low = original;
    low.rlim_cur = rlim_t(lowestFreeDescriptor(pid));
    ASSERT_EQ(::prlimit(pid, RLIMIT_NOFILE, &low, nullptr), 0);
    RawHelperClient waiting;
    ASSERT_TRUE(waiting.connect(helper.launcher.socketPath()));
    for (int i = 0; i < 2000 && ::access((hold + ".held").c_str(), F_OK) != 0; ++i)
        ::usleep(5000);
    ASSERT_EQ(::access((hold + ".held").c_str(), F_OK), 0) << "the helper was never short of descriptors";
    ASSERT_EQ(::prlimit(pid, RLIMIT_NOFILE, &original, nullptr), 0);
    std::ofstream(hold + ".go").put('x');
    EXPECT_EQ(waiting.version(), "1.8.6") << helper.logText();
    EXPECT_EQ(helper.logText().find("cannot take a connection"), std::string::npos) << helper.logText();
    ::rmdir((hold + ".held").c_str());
    ::unlink((hold + ".go").c_str());
}

// The lines of a maps or smaps text, with the path as the kernel shows it (spaces and
// " (deleted)" included), the pages smaps counts as copies, and what the check makes of the
// lines that map no file.
TEST(HelperPeer, ReadsMappingsFromAMapsText) {
    const std::string maps = "00400000-00401000 r-xp 00000000 fe:00 12   /usr/libexec/old-style\n"
                             "55d0c0a00000-55d0c0a24000 r--p 00000000 fe:00 247476   /usr/bin/Plumora\n"
                             "55d0c0a24000-55d0c0a48000 r-xp 00024000 fe:00 247476   /usr/bin/Plumora\n"
                             "7f0000000000-7f0000001000 rwxp 00000000 00:00 0 \n"
                             "7f0000002000-7f0000003000 r-xp 00000000 103:1a 99   /opt/my lib.so (deleted)\n"
                             "7f0000004000-7f0000005000 r-xs 00000000 00:01 2049   /memfd:jit (deleted)\n"
                             "7ffd00000000-7ffd00002000 r-xp 00000000 00:00 0   [vdso]\n"
                             "7ffd00003000-7ffd00004000 rwxp 00000000 00:00 0   [stack]\n"
                             "ffffffffff600000-ffffffffff601000 --xp 00000000 00:00 0   [vsyscall]\n";
    auto all = PeerCheck::mappingsOf(maps);
    ASSERT_TRUE(all);
    ASSERT_EQ(all->size(), 9u);
    EXPECT_FALSE((*all)[1].executable);
    std::vector<PeerCheck::Mapping> mappings;
    for (const PeerCheck::Mapping& m : *all)
        if (m.executable)
            mappings.push_back(m);
    EXPECT_EQ(mappings.front().range, "400000-401000") << "named as in map_files";
    mappings.erase(mappings.begin());
    const PeerCheck::Mapping& app = mappings[0];
    EXPECT_EQ(app.range, "55d0c0a24000-55d0c0a48000");
    EXPECT_FALSE(app.writable);
    EXPECT_EQ(app.device, makedev(0xfe, 0));
    EXPECT_EQ(app.inode, ino_t(247476));
    EXPECT_EQ(app.path, "/usr/bin/Plumora");
    EXPECT_EQ(app.copiedKiB, 0u);
    EXPECT_EQ(mappings[2].path, "/opt/my lib.so (deleted)");
    EXPECT_EQ(mappings[2].device, makedev(0x103, 0x1a));

    // No process has these ranges, so what needs no file is all that can pass.
    const std::string nowhere = "/proc/self/nonexistent";
    const struct {
        std::size_t line;
        std::string verdict;
    } cases[] = {
        {1, "executable memory at 7f0000000000-7f0000001000 that maps no file"},
        {2, "executable memory at 7f0000002000-7f0000003000 maps /opt/my lib.so (deleted), which cannot be "
            "found to be checked"},
        {4, ""},
        {5, "executable memory at 7ffd00003000-7ffd00004000 that maps no file: [stack]"},
        {6, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PeerCheck::untrustedMapping(nowhere, mappings[c.line]), c.verdict) << c.line;

    // smaps: each mapping's lines follow it; its anonymous and swapped-out pages are copies.
    const std::string smaps = "7ffd00000000-7ffd00002000 r-xp 00000000 00:00 0   [vdso]\n"
                              "Size:                  8 kB\n"
                              "Private_Dirty:         4 kB\n"
                              "Anonymous:             4 kB\n"
                              "AnonHugePages:         0 kB\n"
                              "Swap:                  8 kB\n"
                              "VmFlags: rd ex mr mw me de sd\n"
                              "7f0000004000-7f0000005000 r--p 00000000 fe:00 12   /usr/lib/x.so\n"
                              "Private_Dirty:         4 kB\n"
                              "Anonymous:             0 kB\n";
    const auto parsed = PeerCheck::mappingsOf(smaps);
    ASSERT_TRUE(parsed);
    ASSERT_EQ(parsed->size(), 2u);
    EXPECT_EQ((*parsed)[0].copiedKiB, 12u);
    EXPECT_EQ((*parsed)[1].copiedKiB, 0u) << "a page of the file not yet written back is no copy";
    EXPECT_EQ(PeerCheck::untrustedMapping(nowhere, (*parsed)[0]),
              "executable memory at 7ffd00000000-7ffd00002000 ([vdso]) holds 12 kB written since it was "
              "mapped, not its file's");

    for (const char* bad : {"55d0c0a24000-55d0c0a48000 r-xp\n", "garbage\n", "1-2 r-xpq 0 0:0 0\n",
                            "Anonymous: 4 kB\n", "1-2 r-xp 0 0:0 0\nAnonymous: many\n"})
        EXPECT_EQ(PeerCheck::mappingsOf(bad), std::nullopt) << bad;
    // This program's own mappings, read through map_files, all pass.
    const auto own = PeerCheck::mappingsOf(fileText("/proc/self/smaps"));
    ASSERT_TRUE(own);
    EXPECT_FALSE(own->empty());
    // Also found by name where map_files cannot be read, but only as the very file mapped.
    if (::geteuid() == 0) {
        for (const PeerCheck::Mapping& m : *own) {
            EXPECT_EQ(PeerCheck::untrustedMapping("/proc/self", m), "") << m.path;
            if (m.executable && m.path[0] == '/') {
                EXPECT_EQ(PeerCheck::untrustedMapping(nowhere, m), "") << m.path;
            }
        }
    }
    const auto code = std::find_if(own->begin(), own->end(), [](const PeerCheck::Mapping& m) {
        return m.executable && m.path[0] == '/';
    });
    ASSERT_NE(code, own->end());
    PeerCheck::Mapping other = *code;
    other.inode += 1;
    EXPECT_NE(PeerCheck::untrustedMapping(nowhere, other).find(", which cannot be found to be checked"),
              std::string::npos);
}

// Between the helper's reading of the peer's mappings and its look at a mapped file, the
// user's other process moves the file away and puts at its name a pipe (which would hold an
// open for reading forever) or a link to a trusted object (which would pass for the user's
// own). Root judges the very file mapped, as map_files holds it; by its name only while the
// name still leads to it.
TEST(HelperPeer, JudgesTheMappedFileNotWhatTheUserPutAtItsName) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root";
    char folder[] = "/tmp/tessellon-peer-swap-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    ASSERT_EQ(::chmod(folder, 0755), 0);
    const std::string userFolder = std::string(folder) + "/user",
                      trusted = std::string(folder) + "/trusted.so";
    ASSERT_EQ(::mkdir(userFolder.c_str(), 0755), 0);
    ASSERT_EQ(::chown(userFolder.c_str(), 65534, 65534), 0);
    ASSERT_TRUE(copyOwnedBy(TEST_HIDDEN_PRELOAD, trusted, 0));
    const std::string userData = userFolder + "/font.ttf", userObject = userFolder + "/object.so";
    {
        std::ofstream font(userData, std::ios::binary);
        font << std::string(4096, 'F');
    }
    ASSERT_EQ(::chown(userData.c_str(), 65534, 65534), 0);
    ASSERT_TRUE(copyOwnedBy(TEST_HIDDEN_PRELOAD, userObject, 65534));
    const std::string cannotBeFound = ", which cannot be found to be checked";

    const struct {
        std::string file;
        bool pipe; // else a link to the trusted object
        std::string throughMapFiles;
    } cases[] = {
        {userData, true, ""},
        {userObject, false, " maps the ELF object " + userObject + " is not owned by root"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const int fd = ::open(c.file.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        void* at = ::mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE, fd, 0);
        ::close(fd);
        ASSERT_NE(at, MAP_FAILED);
        const auto own = PeerCheck::mappingsOf(fileText("/proc/self/smaps"));
        ASSERT_TRUE(own);
        const auto mapping = std::find_if(own->begin(), own->end(), [&](const PeerCheck::Mapping& m) {
            return m.start == std::uintptr_t(at);
        });
        ASSERT_NE(mapping, own->end());
        ASSERT_EQ(mapping->path, c.file);

        const pid_t user = ::fork();
        if (user == 0) {
            const std::string away = c.file + ".away";
            const bool swapped =
                ::setgid(65534) == 0 && ::setuid(65534) == 0 && ::rename(c.file.c_str(), away.c_str()) == 0 &&
                (c.pipe ? ::mkfifo(c.file.c_str(), 0644) : ::symlink(trusted.c_str(), c.file.c_str())) == 0;
            ::_exit(swapped ? 0 : 1);
        }
        int status = -1;
        ASSERT_EQ(::waitpid(user, &status, 0), user);
        ASSERT_EQ(status, 0);

        const std::string verdict = PeerCheck::untrustedMapping("/proc/self", *mapping);
        if (c.throughMapFiles.empty())
            EXPECT_EQ(verdict, "");
        else
            EXPECT_NE(verdict.find(c.throughMapFiles), std::string::npos) << verdict;
        EXPECT_NE(PeerCheck::untrustedMapping("/proc/self/nonexistent", *mapping).find(cannotBeFound),
                  std::string::npos);
        ::munmap(at, 4096);
        ::unlink(c.file.c_str());
        ::unlink((c.file + ".away").c_str());
    }
    ::unlink(trusted.c_str());
    ::rmdir(userFolder.c_str());
    ::rmdir(folder);
}

// What the check reads from /proc: the loader variables of a NUL-separated environment by
// name only, the tracer line of a status text, and the start time of a stat text.
TEST(HelperPeer, ReadsLoaderVariablesTheTracerAndTheStartFromProcTexts) {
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

    EXPECT_TRUE(PeerCheck::startTicksOf(fileText("/proc/self/stat")));
    // The name may hold ") " itself; the start time is counted from the last ")".
    EXPECT_EQ(
        PeerCheck::startTicksOf("77 (a) S 1 (b) S 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 4711 20 21\n"),
        4711ull);
    for (const char* bad :
         {"77 (a) S 1 2 3\n", "77 a S 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 4711 20\n",
          "77 (a) S 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 47x1 20\n"})
        EXPECT_EQ(PeerCheck::startTicksOf(bad), std::nullopt) << bad;
}

// The other end of a connection, as the kernel's socket table names it, and whether a
// process holds it.
TEST(HelperPeer, FindsTheOtherEndOfAConnectionAndWhoHoldsIt) {
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
    struct stat other {};
    ASSERT_EQ(::fstat(pair[1], &other), 0);
    std::string error;
    const std::optional<ino_t> peer = PeerCheck::peerSocketInode(pair[0], error);
    ASSERT_TRUE(peer) << error;
    EXPECT_EQ(*peer, other.st_ino);
    EXPECT_TRUE(PeerCheck::holdsSocket("/proc/self", *peer));
    ::close(pair[1]);
    EXPECT_FALSE(PeerCheck::holdsSocket("/proc/self", *peer));
    ::close(pair[0]);
    EXPECT_FALSE(PeerCheck::peerSocketInode(pair[0], error));
}
