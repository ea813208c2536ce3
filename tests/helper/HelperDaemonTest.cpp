// The real helper binary (a test build), started the way systemd starts it.

#include "RawHelperClient.h"
#include "helper/RunGroup.h"
#include "support/CommandGate.h"
#include "support/HelperLauncher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;
using HelperProtocol::Message;
using Clock = std::chrono::steady_clock;

namespace {

const std::string fffd = "\xEF\xBF\xBD";

long long msSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

std::string uniqueTag() {
    static int n = 0;
    return std::to_string(::getpid()) + std::to_string(++n);
}

int processesRunning(const std::vector<std::string>& argv) {
    return HelperLauncher::processesRunning(argv);
}

int processesRunning(const std::string& argv0, const std::string& arg) {
    return processesRunning(std::vector<std::string>{argv0, arg});
}

// Shells of the helper still running `command`.
int shellsRunning(const std::string& command) {
    return processesRunning({"/bin/sh", "-c", command});
}

// The first writable region of `pid`'s memory (its maps line) that holds `needle`, or
// empty; `scanned` counts the bytes read.
std::string writableMemoryHolding(pid_t pid, const std::string& needle, std::size_t& scanned) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::ifstream mem("/proc/" + std::to_string(pid) + "/mem", std::ios::binary);
    for (std::string line; maps && mem && std::getline(maps, line);) {
        unsigned long from = 0, to = 0;
        char perms[5] = {};
        // Regions of a gigabyte and more are address space an address-sanitised build
        // reserves for itself, not what a test's helper holds.
        if (std::sscanf(line.c_str(), "%lx-%lx %4s", &from, &to, perms) != 3 || perms[0] != 'r' ||
            perms[1] != 'w' || to - from >= (1ul << 30))
            continue;
        std::string region(to - from, '\0');
        mem.clear();
        mem.seekg(std::streamoff(from));
        if (!mem.read(region.data(), std::streamsize(region.size())))
            continue;
        scanned += region.size();
        if (region.find(needle) != std::string::npos)
            return line;
    }
    return {};
}

int openDescriptors(pid_t pid) {
    int count = 0;
    DIR* d = ::opendir(("/proc/" + std::to_string(pid) + "/fd").c_str());
    if (!d)
        return -1;
    while (dirent* e = ::readdir(d))
        if (e->d_name[0] != '.')
            ++count;
    ::closedir(d);
    return count;
}

// Three processes that fork and let the parent exit, over and over, so that each has a new
// number by the time a scan of the processes could signal it; each gives up after a while,
// so a failing test leaves no fork bomb behind.
const std::string forkAway = "my $end = time + 30; while (time < $end) { exit 0 if fork }";

// Cancels a run of three of them, one in a session of its own; the run must end, be
// answered and leave nothing.
void expectCancelStopsForkers(RawHelperClient& client, pid_t helper) {
    const std::string tag = "fork-away-" + uniqueTag();
    const std::vector<std::string> forker{"perl", "-e", forkAway, tag};
    const std::string one = "perl -e '" + forkAway + "' " + tag;
    const auto request =
        client.startRun(one + " & " + one + " & setsid " + one + " & echo started", "RUN-FORKS");
    ASSERT_TRUE(client.receive()) << "the run did not start";
    // Until one is seen forking: counted in passing, most of them are between their fork
    // and their exit, and a slow build may see none for a while.
    for (int i = 0; i < 100 && processesRunning(forker) == 0; ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(client.cancel("RUN-FORKS"), 1) << "the run ended by itself";
    const auto r = client.finishRun(request, 15000);
    EXPECT_TRUE(r.replied) << "the run was never answered";
    EXPECT_EQ(processesRunning(forker), 0);
    EXPECT_TRUE(HelperLauncher::descendantsOf(helper).empty());
}

// Where the run's group lies in the file system, from a line of /proc/<pid>/cgroup.
std::string groupFolderOf(pid_t pid) {
    std::ifstream cgroups("/proc/" + std::to_string(pid) + "/cgroup");
    for (std::string line; std::getline(cgroups, line);)
        if (line.rfind("0::", 0) == 0)
            return line.substr(3);
    return {};
}

class HelperDaemon : public ::testing::Test {
protected:
    void SetUp() override {
        if (const std::string why = HelperLauncher::unavailableReason(); !why.empty())
            GTEST_SKIP() << why;
        launcher = std::make_unique<HelperLauncher>(TEST_HELPER,
                                                    HelperLauncher::freshSocketPath(TEST_HELPER_SOCKETS),
                                                    std::vector<std::string>{"HELPER_OWN_VARIABLE=leaks"});
        std::string error;
        ASSERT_TRUE(launcher->start(&error)) << error;
        ASSERT_TRUE(client.connect(launcher->socketPath()));
    }
    void TearDown() override {
        client.close();
        launcher.reset();
    }

    std::unique_ptr<HelperLauncher> launcher;
    RawHelperClient client;
};

} // namespace

TEST_F(HelperDaemon, AnswersVersionAndRunsCommands) {
    EXPECT_EQ(client.version(), "1.8.6");

    auto r = client.run("echo out; echo err >&2; exit 3");
    ASSERT_TRUE(r.replied);
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.out, "out\n");
    EXPECT_EQ(r.err, "err\n");

    r = client.run("true");
    ASSERT_TRUE(r.replied);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.chunks.empty()) << "a silent command sends no output";
    EXPECT_EQ(r.out, "");

    // No trimming and no line-ending rewriting in the helper; pipes and redirections work.
    r = client.run("printf 'a\\r\\nb' | cat 2>&1");
    EXPECT_EQ(r.out, "a\r\nb");

    // A command ended by a signal reports the signal's number.
    EXPECT_EQ(client.run("kill -9 $$").status, 9);
}

TEST_F(HelperDaemon, StreamsChunksBeforeTheReply) {
    CommandGate gate(TEST_HELPER_SOCKETS);
    const auto request =
        client.startRun("printf 'first\\n'; " + gate.waitHere() + "; printf 'second\\n' >&2", "RUN-A");
    auto first = client.receive();
    gate.open();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name, HelperProtocol::outputMessage);
    EXPECT_EQ(first->request, request);
    EXPECT_EQ(first->args, (std::vector<std::string>{"first\n", "RUN-A"}));
    const auto rest = client.finishRun(request);
    ASSERT_TRUE(rest.replied);
    EXPECT_EQ(rest.chunks, std::vector<std::string>{"second\n"});
    EXPECT_EQ(rest.out, "first\n");
    EXPECT_EQ(rest.err, "second\n");
}

TEST_F(HelperDaemon, SplitCharacterIsExactOnlyInTheReply) {
    // "€" is E2 82 AC; the first two bytes come in one read, the last in another.
    CommandGate gate(TEST_HELPER_SOCKETS);
    const auto request =
        client.startRun("printf '\\342\\202'; " + gate.waitHere() + "; printf '\\254\\n'", "RUN-S");
    const auto first = client.receive();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->args.at(0), fffd);
    gate.open();
    const auto r = client.finishRun(request);
    ASSERT_TRUE(r.replied);
    EXPECT_EQ(r.chunks, std::vector<std::string>{fffd + "\n"});
    EXPECT_EQ(r.out, "\xE2\x82\xAC\n");
    // Bad bytes in the collected output are replaced too.
    EXPECT_EQ(client.run("printf 'a\\377b'").out, "a" + fffd + "b");
}

TEST_F(HelperDaemon, CommandSeesExactlyTheFixedEnvironment) {
    const auto r = client.run("cat /proc/$$/environ");
    ASSERT_TRUE(r.replied);
    std::vector<std::string> vars;
    std::stringstream s(r.out);
    for (std::string v; std::getline(s, v, '\0');)
        vars.push_back(v);
    std::sort(vars.begin(), vars.end());
    EXPECT_EQ(vars, (std::vector<std::string>{"HOME=/root", "LANG=en_US.UTF-8",
                                              "PATH=/usr/bin:/bin:/usr/sbin:/sbin", "USER=root"}));
    // Standard input is the null device.
    EXPECT_EQ(client.run("cat; echo done").out, "done\n");
}

TEST_F(HelperDaemon, StandardInputReachesTheCommandWholeAndThenEnds) {
    // Any bytes, a NUL and a byte that is no UTF-8 included, exactly as sent.
    const std::string bytes = std::string("pw\n") + '\0' + "\xff" + "two\n";
    auto r = client.runWithInput("od -An -v -tx1 | tr -d ' \\n'", bytes);
    ASSERT_TRUE(r.replied);
    EXPECT_EQ(r.out, "70770a00ff74776f0a");
    // Read a line at a time, in order, the way sysadminctl takes "-password -" and
    // "-adminPassword -"; the end of the input comes right after, so nothing waits for more.
    EXPECT_EQ(client.runWithInput("read a; read b; printf '%s|%s' \"$a\" \"$b\"; cat", "one\ntwo\n").out,
              "one|two");
    EXPECT_EQ(client.runWithInput("cat; echo done", "").out, "done\n");
    const std::string full(HelperProtocol::maxStandardInput, 'x');
    EXPECT_EQ(client.runWithInput("wc -c | tr -d ' '", full).out,
              std::to_string(HelperProtocol::maxStandardInput) + "\n");

    // More than one pipe holds is refused with a reason; the command does not run.
    const std::string marker = std::string(TEST_HELPER_SOCKETS) + "/stdin-" + uniqueTag();
    r = client.runWithInput("touch " + marker, full + "x");
    EXPECT_EQ(r.status, -1);
    EXPECT_NE(r.err.find("standard input is larger than the 65536 bytes"), std::string::npos) << r.err;
    EXPECT_NE(::access(marker.c_str(), F_OK), 0);
    // A request without the field, as older clients send it, still reads the null device.
    EXPECT_EQ(client.run("cat; echo done").out, "done\n");
}

TEST_F(HelperDaemon, StandardInputLeavesNoCopyInTheHelpersMemory) {
    std::string secret = "Sx9-" + uniqueTag() + "-never-kept-by-the-helper-";
    for (int i = 0; i < 8; ++i)
        secret += std::to_string(1000003 * (i + 7) % 9973);
    ASSERT_EQ(client.runWithInput("cat > /dev/null; echo read", secret).out, "read\n");
    ASSERT_EQ(client.run("true").status, 0); // the helper has moved on past the request

    pid_t helperPid = -1;
    std::vector<pid_t> candidates = HelperLauncher::descendantsOf(launcher->pid());
    candidates.push_back(launcher->pid());
    for (pid_t pid : candidates) {
        char exe[4096] = {};
        const std::string link = "/proc/" + std::to_string(pid) + "/exe";
        if (::readlink(link.c_str(), exe, sizeof exe - 1) > 0 && std::string(exe) == TEST_HELPER)
            helperPid = pid;
    }
    ASSERT_GT(helperPid, 0);
    std::size_t scanned = 0;
    // The tail: freeing a block overwrites its first bytes, not the rest.
    EXPECT_EQ(writableMemoryHolding(helperPid, secret.substr(secret.size() - 24), scanned), "");
    EXPECT_GT(scanned, 0u);
}

// Nor does the run's keeper, a copy of the helper that lives as long as the command runs:
// the input is wiped before the keeper is made.
TEST_F(HelperDaemon, StandardInputLeavesNoCopyInTheRunsKeeper) {
    std::string secret = "Kx7-" + uniqueTag() + "-never-kept-by-the-keeper-";
    for (int i = 0; i < 8; ++i)
        secret += std::to_string(1000033 * (i + 5) % 9967);
    CommandGate gate(TEST_HELPER_SOCKETS);
    const auto request =
        client.startRun("cat > /dev/null; echo read; " + gate.waitHere(), "RUN-KEPT", secret);
    ASSERT_TRUE(client.receive()) << "the command did not read its input";
    pid_t keeper = -1;
    for (pid_t pid : HelperLauncher::descendantsOf(launcher->pid())) {
        char exe[4096] = {};
        const std::string link = "/proc/" + std::to_string(pid) + "/exe";
        if (::readlink(link.c_str(), exe, sizeof exe - 1) > 0 && std::string(exe) == TEST_HELPER)
            keeper = pid;
    }
    ASSERT_GT(keeper, 0) << "no keeper under the helper";
    std::size_t scanned = 0;
    EXPECT_EQ(writableMemoryHolding(keeper, secret.substr(secret.size() - 24), scanned), "");
    EXPECT_GT(scanned, 0u);
    gate.open();
    EXPECT_EQ(client.finishRun(request).out, "read\n");
}

TEST_F(HelperDaemon, ReplyWaitsForBackgroundChildrenHoldingTheOutput) {
    const auto start = Clock::now();
    const auto r = client.run("(sleep 0.5; echo late) & echo early");
    ASSERT_TRUE(r.replied);
    EXPECT_GE(msSince(start), 450);
    EXPECT_EQ(r.out, "early\nlate\n");
    // What arrives after the shell has ended is only in the reply.
    EXPECT_EQ(r.chunks, std::vector<std::string>{"early\n"});
}

TEST_F(HelperDaemon, CancelStopsTheWholeTreeAndLeavesNoSurvivor) {
    EXPECT_EQ(client.cancelAll(), 0) << "nothing running";

    const std::string a = "120." + uniqueTag(), b = "121." + uniqueTag();
    const auto request = client.startRun("/bin/sleep " + a + " & /bin/sleep " + b + "; wait", "RUN-LONG");
    for (int i = 0; i < 200 && processesRunning("/bin/sleep", b) == 0; ++i)
        std::this_thread::sleep_for(10ms);
    ASSERT_EQ(processesRunning("/bin/sleep", a), 1);
    const auto start = Clock::now();
    EXPECT_EQ(client.cancelAll(), 1);
    EXPECT_LT(msSince(start), 300) << "the count comes back at once";
    const auto r = client.finishRun(request);
    ASSERT_TRUE(r.replied);
    EXPECT_EQ(r.status, 15);
    EXPECT_LT(msSince(start), 2000);
    EXPECT_EQ(processesRunning("/bin/sleep", a), 0);
    EXPECT_EQ(processesRunning("/bin/sleep", b), 0);
}

TEST_F(HelperDaemon, CancelKillsWhatIgnoresTheTerminateSignal) {
    const std::string tag = "30." + uniqueTag();
    const auto request = client.startRun("trap '' TERM; /bin/sleep " + tag + "; echo after", "RUN-STUBBORN");
    for (int i = 0; i < 200 && processesRunning("/bin/sleep", tag) == 0; ++i)
        std::this_thread::sleep_for(10ms);
    const auto start = Clock::now();
    EXPECT_EQ(client.cancelAll(), 1);
    const auto r = client.finishRun(request);
    ASSERT_TRUE(r.replied);
    EXPECT_EQ(r.status, 9);
    EXPECT_GE(msSince(start), TEST_HELPER_KILL_GRACE_MS - 100);
    EXPECT_LT(msSince(start), TEST_HELPER_KILL_GRACE_MS + 2000);
    EXPECT_EQ(processesRunning("/bin/sleep", tag), 0);
}

TEST_F(HelperDaemon, CancelReachesBackgroundProcessesThatOutliveTheShell) {
    // The shell ends at once; the background sleep keeps the output open, so the command
    // is still unanswered and must still be stoppable.
    const std::string tag = "45." + uniqueTag();
    const std::string command = "/bin/sleep " + tag + " & echo started";
    const auto request = client.startRun(command, "RUN-BACKGROUND");
    for (int i = 0; i < 500 && (processesRunning("/bin/sleep", tag) == 0 || shellsRunning(command) > 0); ++i)
        std::this_thread::sleep_for(10ms);
    ASSERT_EQ(shellsRunning(command), 0);
    ASSERT_EQ(processesRunning("/bin/sleep", tag), 1);
    const auto start = Clock::now();
    EXPECT_EQ(client.cancelAll(), 1);
    const auto r = client.finishRun(request);
    ASSERT_TRUE(r.replied);
    EXPECT_LT(msSince(start), 2000);
    EXPECT_EQ(r.status, 0) << "the shell itself had ended normally";
    EXPECT_EQ(r.out, "started\n");
    EXPECT_EQ(processesRunning("/bin/sleep", tag), 0);
    EXPECT_TRUE(HelperLauncher::descendantsOf(launcher->pid()).empty())
        << "an adopted process was not reaped";
}

// A process that moved to a session of its own, also through a second fork, is still the
// run's after its shell has ended. Cancelled by the run's identifier or with all of the
// connection's runs, it is stopped, its run is answered once it is gone, and the count says
// how many runs were stopped.
TEST_F(HelperDaemon, CancelStopsProcessesThatLeftTheRunsSession) {
    const std::string a = "300." + uniqueTag(), b = "301." + uniqueTag();
    const std::string ownSession = "setsid /bin/sleep " + a + " & echo started";
    const std::string doubleFork = "(setsid /bin/sleep " + b + " &); echo started";
    const auto first = client.startRun(ownSession, "RUN-OWN-SESSION");
    const auto second = client.startRun(doubleFork, "RUN-DOUBLE-FORK");
    auto strayedAlone = [&] {
        return processesRunning("/bin/sleep", a) == 1 && processesRunning("/bin/sleep", b) == 1 &&
               shellsRunning(ownSession) == 0 && shellsRunning(doubleFork) == 0;
    };
    for (int i = 0; i < 500 && !strayedAlone(); ++i)
        std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(strayedAlone()) << "the shells did not end, leaving their sleeps";

    EXPECT_EQ(client.cancel("RUN-OWN-SESSION"), 1);
    auto r = client.finishRun(first);
    ASSERT_TRUE(r.replied) << "the run was left waiting for its stray process";
    EXPECT_EQ(r.status, 0) << "the shell itself had ended normally";
    EXPECT_EQ(r.out, "started\n");
    EXPECT_EQ(processesRunning("/bin/sleep", a), 0);
    EXPECT_EQ(processesRunning("/bin/sleep", b), 1) << "the other run goes on";
    EXPECT_EQ(client.cancel("RUN-OWN-SESSION"), 0) << "a stopped run is not counted again";

    EXPECT_EQ(client.cancelAll(), 1);
    r = client.finishRun(second);
    ASSERT_TRUE(r.replied);
    EXPECT_EQ(r.out, "started\n");
    EXPECT_EQ(processesRunning("/bin/sleep", b), 0);
    EXPECT_TRUE(HelperLauncher::descendantsOf(launcher->pid()).empty());
}

// What a run starts after the terminate signal, in a session of its own, is killed when the
// grace is over; the run is answered then.
TEST_F(HelperDaemon, CancelKillsWhatTheRunStartsAfterTheTerminateSignal) {
    const std::string late = "302." + uniqueTag(), first = "1000." + uniqueTag();
    const auto request = client.startRun(
        "trap 'setsid /bin/sleep " + late + " & exit 0' TERM; /bin/sleep " + first + " & wait", "RUN-LATE");
    for (int i = 0; i < 200 && processesRunning("/bin/sleep", first) == 0; ++i)
        std::this_thread::sleep_for(10ms);
    ASSERT_EQ(processesRunning("/bin/sleep", first), 1);
    EXPECT_EQ(client.cancelAll(), 1);
    const auto r = client.finishRun(request);
    ASSERT_TRUE(r.replied) << "the run was left waiting for what it started late";
    EXPECT_EQ(r.status, 0) << "the shell's trap ended it";
    EXPECT_EQ(processesRunning("/bin/sleep", late), 0);
    EXPECT_EQ(processesRunning("/bin/sleep", first), 0);
    EXPECT_TRUE(HelperLauncher::descendantsOf(launcher->pid()).empty());
}

TEST_F(HelperDaemon, CancelStopsARunThatKeepsForkingAwayFromItsNumber) {
    expectCancelStopsForkers(client, launcher->pid());
}

// Each run is in a control group of its own inside the helper's, where the helper can make
// one, and the group goes with the run.
TEST_F(HelperDaemon, EachRunHasAGroupOfItsOwnThatGoesWithIt) {
    const int own = RunGroup::openOwnFolder();
    if (own < 0)
        GTEST_SKIP() << "no cgroup v2 hierarchy this process can use";
    ::close(own);
    CommandGate gate(TEST_HELPER_SOCKETS);
    const auto request =
        client.startRun("sed -n 's/^0:://p' /proc/self/cgroup; " + gate.waitHere(), "RUN-GROUP");
    const auto first = client.receive();
    ASSERT_TRUE(first);
    const std::string runGroup = first->args.at(0).substr(0, first->args.at(0).size() - 1);
    const std::string helperGroup = groupFolderOf(launcher->pid());
    ASSERT_FALSE(helperGroup.empty());
    const std::string parent = helperGroup == "/" ? "" : helperGroup;
    EXPECT_EQ(runGroup.rfind(parent + "/run-", 0), 0u) << runGroup << " is not inside " << helperGroup;
    const int groupOfRun = [&] {
        const int ownFolder = RunGroup::openOwnFolder();
        const int fd =
            ::openat(ownFolder, runGroup.substr(runGroup.rfind('/') + 1).c_str(), O_RDONLY | O_DIRECTORY);
        ::close(ownFolder);
        return fd;
    }();
    ASSERT_GE(groupOfRun, 0);
    EXPECT_FALSE(RunGroup::members(groupOfRun).empty());
    ::close(groupOfRun);
    gate.open();
    ASSERT_TRUE(client.finishRun(request).replied);
    const int ownFolder = RunGroup::openOwnFolder();
    struct stat st {};
    EXPECT_NE(::fstatat(ownFolder, runGroup.substr(runGroup.rfind('/') + 1).c_str(), &st, 0), 0)
        << "the run's group was left behind";
    ::close(ownFolder);
}

// The number of a process that has ended.
pid_t goneProcess() {
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

bool writeIn(int dir, const char* file, const std::string& value) {
    const int fd = ::openat(dir, file, O_WRONLY);
    const bool ok = fd >= 0 && ::write(fd, value.data(), value.size()) == ssize_t(value.size());
    if (fd >= 0)
        ::close(fd);
    return ok;
}

// A helper moved, before its first connection (on which it becomes the helper), into the
// test's group `name` (`group` its folder) runs its commands in that group itself, and cancel
// stops them by their process tree.
void expectRunsInTheGroupStoppedByTheirTree(int group, const std::string& name) {
    HelperLauncher launcher(TEST_HELPER, HelperLauncher::freshSocketPath(TEST_HELPER_SOCKETS));
    std::string error;
    ASSERT_TRUE(launcher.start(&error)) << error;
    ASSERT_TRUE(writeIn(group, "cgroup.procs", std::to_string(launcher.pid()))) << std::strerror(errno);
    RawHelperClient client;
    ASSERT_TRUE(client.connect(launcher.socketPath()));
    const std::string ownGroup = groupFolderOf(::getpid());
    EXPECT_EQ(client.run("sed -n 's/^0:://p' /proc/self/cgroup").out,
              (ownGroup == "/" ? "" : ownGroup) + "/" + name + "\n")
        << "the run is not in the helper's own group";
    expectCancelStopsForkers(client, launcher.pid());
}

// Removes the test's group `name`, and whatever a failed run left in it.
void removeTestGroup(int own, int group, const std::string& name) {
    writeIn(group, "cgroup.kill", "1");
    ::close(group);
    for (int i = 0; i < 100 && ::unlinkat(own, name.c_str(), AT_REMOVEDIR) != 0; ++i)
        std::this_thread::sleep_for(10ms);
}

// Groups a helper that is gone left behind are removed when the next one starts; a group of
// a helper still running is not.
TEST(HelperDaemonGroups, LeftOverGroupsOfAGoneHelperAreRemoved) {
    if (const std::string why = HelperLauncher::unavailableReason(); !why.empty())
        GTEST_SKIP() << why;
    const int own = RunGroup::openOwnFolder();
    if (own < 0)
        GTEST_SKIP() << "no cgroup v2 hierarchy this process can use";
    const std::string left = "run-" + std::to_string(goneProcess()) + "-7",
                      inUse = "run-" + std::to_string(::getpid()) + "-7";
    ASSERT_EQ(::mkdirat(own, left.c_str(), 0755), 0) << std::strerror(errno);
    ASSERT_EQ(::mkdirat(own, inUse.c_str(), 0755), 0) << std::strerror(errno);
    {
        HelperLauncher launcher(TEST_HELPER, HelperLauncher::freshSocketPath(TEST_HELPER_SOCKETS));
        std::string error;
        ASSERT_TRUE(launcher.start(&error)) << error;
        RawHelperClient client;
        ASSERT_TRUE(client.connect(launcher.socketPath()));
        EXPECT_EQ(client.version(), "1.8.6");
    }
    struct stat st {};
    EXPECT_NE(::fstatat(own, left.c_str(), &st, 0), 0) << "the gone helper's group was left";
    EXPECT_EQ(::fstatat(own, inUse.c_str(), &st, 0), 0) << "a running helper's group was removed";
    ::unlinkat(own, left.c_str(), AT_REMOVEDIR);
    ::unlinkat(own, inUse.c_str(), AT_REMOVEDIR);
    ::close(own);
}

// Where the helper may make no group, runs are stopped by rounds over their process tree.
TEST(HelperDaemonWithoutGroups, CancelStopsARunThatKeepsForkingAwayFromItsNumber) {
    if (const std::string why = HelperLauncher::unavailableReason(); !why.empty())
        GTEST_SKIP() << why;
    const int own = RunGroup::openOwnFolder();
    if (own < 0)
        GTEST_SKIP() << "no cgroup v2 hierarchy to hold the helper in a group without children";
    const std::string name = "tessellon-test-childless-" + uniqueTag();
    ASSERT_EQ(::mkdirat(own, name.c_str(), 0755), 0) << std::strerror(errno);
    const int childless = ::openat(own, name.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_TRUE(writeIn(childless, "cgroup.max.descendants", "0"));
    expectRunsInTheGroupStoppedByTheirTree(childless, name);
    removeTestGroup(own, childless, name);
    ::close(own);
}

// A group handed to a user is the user's to change: a helper in one makes no groups in it and
// removes nothing the user's other process put there, a folder named as a gone helper's
// group included. Its runs are stopped by their process tree.
TEST(HelperDaemonWithoutGroups, MakesAndRemovesNothingInAGroupAUserMayChange) {
    if (const std::string why = HelperLauncher::unavailableReason(); !why.empty())
        GTEST_SKIP() << why;
    const int own = RunGroup::openOwnFolder();
    if (own < 0)
        GTEST_SKIP() << "no cgroup v2 hierarchy to hold the helper in a group of the user's";
    const std::string name = "tessellon-test-users-" + uniqueTag();
    ASSERT_EQ(::mkdirat(own, name.c_str(), 0755), 0) << std::strerror(errno);
    const int users = ::openat(own, name.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(::fchown(users, 65534, 65534), 0);
    ASSERT_EQ(::fchownat(users, "cgroup.procs", 65534, 65534, AT_SYMLINK_NOFOLLOW), 0);
    const std::string planted = "run-" + std::to_string(goneProcess()) + "-7";
    const pid_t user = ::fork();
    if (user == 0)
        ::_exit(::setgid(65534) == 0 && ::setuid(65534) == 0 && ::mkdirat(users, planted.c_str(), 0755) == 0
                    ? 0
                    : 1);
    int status = -1;
    ASSERT_EQ(::waitpid(user, &status, 0), user);
    ASSERT_EQ(status, 0) << "the user could not make a group in its own";
    expectRunsInTheGroupStoppedByTheirTree(users, name);
    struct stat st {};
    EXPECT_EQ(::fstatat(users, planted.c_str(), &st, 0), 0) << "root removed a folder of the user's";
    ::unlinkat(users, planted.c_str(), AT_REMOVEDIR);
    removeTestGroup(own, users, name);
    ::close(own);
}

TEST_F(HelperDaemon, CancelReachesOnlyItsOwnConnection) {
    RawHelperClient other;
    ASSERT_TRUE(other.connect(launcher->socketPath()));
    CommandGate gate(TEST_HELPER_SOCKETS);
    const auto request = other.startRun("echo started; " + gate.waitHere() + "; echo survived", "RUN-OTHER");
    ASSERT_TRUE(other.receive()) << "the other connection's run did not start";
    EXPECT_EQ(client.cancelAll(), 0);
    gate.open();
    EXPECT_EQ(other.finishRun(request).out, "started\nsurvived\n");
}

TEST_F(HelperDaemon, CancellingOneRunLeavesTheOthersRunning) {
    RawHelperClient other;
    ASSERT_TRUE(other.connect(launcher->socketPath()));
    const std::string a = "126." + uniqueTag(), b = "127." + uniqueTag(), c = "128." + uniqueTag();
    const auto first = client.startRun("/bin/sleep " + a + "; echo first", "RUN-FIRST");
    const auto second = client.startRun("/bin/sleep " + b + "; echo second", "RUN-SECOND");
    // Another connection that happens to use the same run identifier.
    const auto foreign = other.startRun("/bin/sleep " + c + "; echo foreign", "RUN-FIRST");
    for (int i = 0;
         i < 200 && (processesRunning("/bin/sleep", a) == 0 || processesRunning("/bin/sleep", b) == 0 ||
                     processesRunning("/bin/sleep", c) == 0);
         ++i)
        std::this_thread::sleep_for(10ms);
    ASSERT_EQ(processesRunning("/bin/sleep", b), 1);

    EXPECT_EQ(client.cancel("RUN-NONE"), 0) << "an identifier the helper doesn't run stops nothing";
    EXPECT_EQ(client.cancel("RUN-FIRST"), 1);
    const auto r = client.finishRun(first);
    ASSERT_TRUE(r.replied);
    EXPECT_EQ(r.status, 15);
    EXPECT_EQ(processesRunning("/bin/sleep", a), 0);
    EXPECT_EQ(processesRunning("/bin/sleep", b), 1) << "the same connection's other run goes on";
    EXPECT_EQ(processesRunning("/bin/sleep", c), 1) << "another connection's run of that name goes on";
    EXPECT_EQ(client.cancel("RUN-FIRST"), 0) << "an ended run is not counted again";

    EXPECT_EQ(client.cancelAll(), 1);
    EXPECT_EQ(client.finishRun(second).status, 15);
    EXPECT_EQ(other.cancel("RUN-FIRST"), 1);
    EXPECT_EQ(other.finishRun(foreign).status, 15);
    EXPECT_EQ(processesRunning("/bin/sleep", c), 0);
}

TEST_F(HelperDaemon, CapsCollectedOutputKeepingHeadAndTail) {
    const auto r = client.run("head -c 200000 /dev/zero | tr '\\0' x; printf END");
    ASSERT_TRUE(r.replied);
    const std::string note =
        "\n[… " + std::to_string(200003 - TEST_HELPER_OUTPUT_CAP) + " bytes of output left out …]\n";
    EXPECT_EQ(r.out.size(), std::size_t(TEST_HELPER_OUTPUT_CAP) + note.size());
    EXPECT_NE(r.out.find(note), std::string::npos);
    EXPECT_EQ(r.out.substr(r.out.size() - 3), "END");
}

TEST_F(HelperDaemon, RefusesACommandWithANul) {
    const std::string marker = std::string(TEST_HELPER_SOCKETS) + "/nul-" + uniqueTag();
    const auto r = client.run("touch " + marker + std::string(1, '\0') + "; echo more");
    EXPECT_EQ(r.status, -1);
    EXPECT_NE(r.err.find("NUL"), std::string::npos);
    EXPECT_NE(::access(marker.c_str(), F_OK), 0);
}

TEST_F(HelperDaemon, MalformedAndOversizedFramesCloseOnlyThatConnection) {
    auto u32 = [](std::uint32_t v) {
        std::string s;
        HelperProtocol::detail::putU32(s, v);
        return s;
    };
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"oversized", u32(HelperProtocol::maxRequestFrame + 1) + "xxxx"},
        {"huge", u32(0xffffffffu)},
        {"garbage body", u32(5) + "hello"},
        {"field count lies", u32(8) + u32(9) + u32(0)},
    };
    for (const auto& c : cases) {
        RawHelperClient bad;
        ASSERT_TRUE(bad.connect(launcher->socketPath()));
        ASSERT_TRUE(bad.sendBytes(c.bytes));
        std::vector<Message> seen;
        EXPECT_TRUE(bad.hangsUp(5000, &seen)) << c.what;
        ASSERT_EQ(seen.size(), 1u) << c.what;
        EXPECT_EQ(seen[0].name, HelperProtocol::errorMessage) << c.what;
        EXPECT_EQ(seen[0].request, 0u);
    }
    // An unknown message is answered with an error and the connection stays usable.
    ASSERT_TRUE(client.send({"rm:everything:", 7, {}}));
    const auto answer = client.receive();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->name, HelperProtocol::errorMessage);
    EXPECT_EQ(answer->request, 7u);
    EXPECT_EQ(client.version(), "1.8.6");
}

TEST_F(HelperDaemon, SurvivesGarbageOnItsSocket) {
    std::string noise;
    unsigned state = 12345;
    for (int i = 0; i < 4096; ++i) {
        state = state * 1103515245u + 12345u;
        noise.push_back(char(state >> 16));
    }
    for (int i = 0; i < 25; ++i) {
        RawHelperClient bad;
        ASSERT_TRUE(bad.connect(launcher->socketPath()));
        bad.sendBytes(noise.substr(std::size_t(i) * 97));
        bad.hangsUp(2000);
    }
    // Half a frame and a vanished client.
    {
        RawHelperClient gone;
        ASSERT_TRUE(gone.connect(launcher->socketPath()));
        gone.sendBytes(HelperProtocol::encode({HelperProtocol::versionMessage, 1, {}}).substr(0, 9));
    }
    EXPECT_TRUE(launcher->running());
    EXPECT_EQ(client.version(), "1.8.6");
    EXPECT_EQ(client.run("echo alive").out, "alive\n");
}

TEST_F(HelperDaemon, CommandOutlivesItsConnection) {
    const std::string marker = std::string(TEST_HELPER_SOCKETS) + "/outlive-" + uniqueTag();
    CommandGate gate(TEST_HELPER_SOCKETS);
    client.startRun("echo started; " + gate.waitHere() + "; touch " + marker, "RUN-ORPHAN");
    ASSERT_TRUE(client.receive()) << "the run did not start";
    client.close();
    gate.open();
    for (int i = 0; i < 300 && ::access(marker.c_str(), F_OK) != 0; ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(::access(marker.c_str(), F_OK), 0);
    ::unlink(marker.c_str());
}

TEST_F(HelperDaemon, ThousandRunsLeakNoDescriptorOrProcess) {
    ASSERT_EQ(client.run("true").status, 0);
    const int before = openDescriptors(launcher->pid());
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(client.run("true").status, 0) << i;
    EXPECT_EQ(openDescriptors(launcher->pid()), before);
    EXPECT_TRUE(HelperLauncher::descendantsOf(launcher->pid()).empty());
}

TEST_F(HelperDaemon, FiftyRunsAtOnceAreAllAnswered) {
    CommandGate gate(TEST_HELPER_SOCKETS);
    std::vector<std::uint64_t> requests;
    for (int i = 0; i < 50; ++i)
        requests.push_back(
            client.startRun(gate.waitHere() + "; echo " + std::to_string(i), "RUN-" + std::to_string(i)));
    // All of them wait at once: none waits for another to end.
    for (int i = 0; i < 1000 && gate.waiting() < 50; ++i)
        std::this_thread::sleep_for(10ms);
    ASSERT_EQ(gate.waiting(), 50) << "runs waited for each other";
    gate.open();
    for (int i = 0; i < 50; ++i) {
        const auto r = client.finishRun(requests[std::size_t(i)]);
        ASSERT_TRUE(r.replied) << i;
        EXPECT_EQ(r.out, std::to_string(i) + "\n");
    }
}

// One client can't take the helper from the others: runs past the caps of a connection and
// of the helper are refused with the number running, and taken again once runs have ended.
TEST_F(HelperDaemon, RefusesRunsPastItsCapsAsBusy) {
    CommandGate gate(TEST_HELPER_SOCKETS);
    auto fill = [&](RawHelperClient& c, const std::string& prefix) {
        std::vector<std::uint64_t> requests;
        for (int i = 0; i < 64; ++i)
            requests.push_back(c.startRun(gate.waitHere() + "; echo " + prefix, prefix + std::to_string(i)));
        return requests;
    };
    auto expectBusy = [](RawHelperClient& c, const std::string& count) {
        const auto request = c.startRun("echo never", "RUN-REFUSED");
        const auto answer = c.receive();
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->name, HelperProtocol::busyMessage);
        EXPECT_EQ(answer->request, request);
        EXPECT_EQ(answer->args, std::vector<std::string>{count});
    };
    RawHelperClient second, third;
    ASSERT_TRUE(second.connect(launcher->socketPath()));
    ASSERT_TRUE(third.connect(launcher->socketPath()));
    const auto first = fill(client, "a");
    expectBusy(client, "64");
    const auto other = fill(second, "b");
    expectBusy(third, "128");
    for (int i = 0; i < 1000 && gate.waiting() < 128; ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(gate.waiting(), 128) << "a refused run was started after all";
    gate.open();
    for (auto request : first)
        EXPECT_EQ(client.finishRun(request).out, "a\n");
    for (auto request : other)
        EXPECT_EQ(second.finishRun(request).out, "b\n");
    EXPECT_EQ(third.run("echo again").out, "again\n");
}

// A peer that sends part of a message and no more is dropped once the bound is over; one that
// sends nothing between whole messages is not.
TEST_F(HelperDaemon, DropsAConnectionWhoseMessageDoesNotArriveWhole) {
    const std::string frame = HelperProtocol::encode({HelperProtocol::versionMessage, 1, {}});
    // A run keeps the helper from its idle exit meanwhile.
    CommandGate gate(TEST_HELPER_SOCKETS);
    const auto held = client.startRun(gate.waitHere() + "; echo held", "RUN-HELD");
    RawHelperClient slow, trickle;
    ASSERT_TRUE(slow.connect(launcher->socketPath()));
    ASSERT_TRUE(trickle.connect(launcher->socketPath()));
    ASSERT_TRUE(slow.sendBytes(frame.substr(0, 9)));
    const auto start = Clock::now();
    EXPECT_TRUE(slow.hangsUp(TEST_HELPER_FRAME_MS * 3)) << "a half-sent message held its connection";
    EXPECT_GE(msSince(start), TEST_HELPER_FRAME_MS - 100);
    // A byte now and then doesn't start the clock again.
    bool trickleDropped = false;
    for (std::size_t i = 0; i < 8 && !trickleDropped; ++i) {
        trickleDropped = !trickle.sendBytes(frame.substr(i, 1));
        std::this_thread::sleep_for(std::chrono::milliseconds(TEST_HELPER_FRAME_MS / 4));
    }
    EXPECT_TRUE(trickleDropped || trickle.hangsUp(TEST_HELPER_FRAME_MS * 3));
    EXPECT_EQ(client.version(), "1.8.6") << "a connection that sent whole messages was dropped";
    gate.open();
    EXPECT_EQ(client.finishRun(held).out, "held\n");
}

TEST_F(HelperDaemon, CancelUnderLoadLeavesNoProcessBehind) {
    const std::string tag = "60." + uniqueTag();
    std::vector<std::uint64_t> requests;
    for (int i = 0; i < 20; ++i)
        requests.push_back(client.startRun("/bin/sleep " + tag + " & /bin/sleep " + tag + "; wait",
                                           "RUN-" + std::to_string(i)));
    for (int i = 0; i < 300 && processesRunning("/bin/sleep", tag) < 40; ++i)
        std::this_thread::sleep_for(10ms);
    ASSERT_EQ(processesRunning("/bin/sleep", tag), 40);
    EXPECT_EQ(client.cancelAll(), 20);
    for (auto request : requests)
        EXPECT_TRUE(client.finishRun(request).replied);
    EXPECT_EQ(processesRunning("/bin/sleep", tag), 0);
    EXPECT_TRUE(HelperLauncher::descendantsOf(launcher->pid()).empty());
}

TEST_F(HelperDaemon, ExitsWhenIdleButNeverDuringAJob) {
    // Only version requests: they are not jobs, so it exits one idle period after start.
    const auto start = Clock::now();
    EXPECT_EQ(client.version(), "1.8.6");
    std::this_thread::sleep_for(std::chrono::milliseconds(TEST_HELPER_IDLE_MS / 2));
    EXPECT_EQ(client.version(), "1.8.6");
    int status = -1;
    ASSERT_TRUE(launcher->waitForExit(std::chrono::milliseconds(TEST_HELPER_IDLE_MS * 3), &status));
    EXPECT_GE(msSince(start), TEST_HELPER_IDLE_MS - 100);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST_F(HelperDaemon, IdleTimeCountsFromTheLastJobsEnd) {
    // A job longer than the idle period keeps it alive; the exit comes one period after it.
    const auto request =
        client.startRun("sleep " + std::to_string(TEST_HELPER_IDLE_MS * 1.4 / 1000.0), "RUN-LONG");
    ASSERT_TRUE(client.finishRun(request).replied);
    const auto ended = Clock::now();
    EXPECT_TRUE(launcher->running());
    // A new job shortly before the period ends postpones the exit again.
    std::this_thread::sleep_for(std::chrono::milliseconds(TEST_HELPER_IDLE_MS * 3 / 4));
    ASSERT_EQ(client.run("sleep 0.2").status, 0);
    const auto second = Clock::now();
    EXPECT_FALSE(launcher->waitForExit(std::chrono::milliseconds(TEST_HELPER_IDLE_MS / 2)));
    ASSERT_TRUE(launcher->waitForExit(std::chrono::milliseconds(TEST_HELPER_IDLE_MS * 3)));
    EXPECT_GE(msSince(second), TEST_HELPER_IDLE_MS - 100);
    EXPECT_GE(msSince(ended), TEST_HELPER_IDLE_MS * 7 / 4);
}

TEST_F(HelperDaemon, LaunchFailureCountsAsAJob) {
    // A NUL line is refused before the shell starts; that is still a start and an end.
    std::this_thread::sleep_for(std::chrono::milliseconds(TEST_HELPER_IDLE_MS * 2 / 3));
    EXPECT_EQ(client.run(std::string("x\0y", 3)).status, -1);
    const auto failed = Clock::now();
    ASSERT_TRUE(launcher->waitForExit(std::chrono::milliseconds(TEST_HELPER_IDLE_MS * 3)));
    EXPECT_GE(msSince(failed), TEST_HELPER_IDLE_MS - 100);
}
