// The helper's building blocks on their own: wire form, UTF-8 repair, output cap, idle
// decisions and process trees.

#include "helper/Activity.h"
#include "helper/CappedOutput.h"
#include "helper/HelperProtocol.h"
#include "helper/ProcessTree.h"
#include "helper/Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// Alive and not merely a zombie waiting for its new parent to reap it.
bool isRunning(pid_t pid) {
    for (int i = 0; i < 200; ++i) {
        FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
        if (!f)
            return false;
        char line[512] = {};
        const bool read = std::fgets(line, sizeof line, f) != nullptr;
        std::fclose(f);
        const char* close = read ? std::strrchr(line, ')') : nullptr;
        if (!close || close[2] == 'Z' || close[2] == 'X')
            return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

} // namespace
using HelperProtocol::Message;
using HelperProtocol::Take;

TEST(HelperProtocol, RoundTripAndPartialFrames) {
    const Message sent{HelperProtocol::runMessage, 42, {"echo 'a\0b'", std::string("x\0y", 3), ""}};
    std::string wire =
        HelperProtocol::encode(sent) + HelperProtocol::encode({HelperProtocol::versionMessage, 43, {}});
    std::string partial = wire.substr(0, 10);
    Message got;
    EXPECT_EQ(HelperProtocol::take(partial, HelperProtocol::maxRequestFrame, got), Take::incomplete);
    EXPECT_EQ(partial.size(), 10u);

    ASSERT_EQ(HelperProtocol::take(wire, HelperProtocol::maxRequestFrame, got), Take::message);
    EXPECT_EQ(got.name, sent.name);
    EXPECT_EQ(got.request, 42u);
    EXPECT_EQ(got.args, sent.args);
    ASSERT_EQ(HelperProtocol::take(wire, HelperProtocol::maxRequestFrame, got), Take::message);
    EXPECT_EQ(got.name, HelperProtocol::versionMessage);
    EXPECT_TRUE(got.args.empty());
    EXPECT_TRUE(wire.empty());
}

TEST(HelperProtocol, RefusesBadFrames) {
    auto u32 = [](std::uint32_t v) {
        std::string s;
        HelperProtocol::detail::putU32(s, v);
        return s;
    };
    auto frame = [&](const std::string& body) { return u32(std::uint32_t(body.size())) + body; };
    const struct {
        const char* what;
        std::string bytes;
        Take expected;
    } cases[] = {
        {"length over the limit", u32(HelperProtocol::maxRequestFrame + 1), Take::tooLarge},
        {"huge length", u32(0xffffffffu) + "xx", Take::tooLarge},
        {"body shorter than a count", frame("ab"), Take::malformed},
        {"one field only", frame(u32(1) + u32(1) + "x"), Take::malformed},
        {"too many fields", frame(u32(1000)), Take::malformed},
        {"field longer than the body", frame(u32(2) + u32(50) + "x"), Take::malformed},
        {"bytes after the fields", frame(u32(2) + u32(1) + "x" + u32(1) + "1" + "junk"), Take::malformed},
        {"request not a number", frame(u32(2) + u32(1) + "x" + u32(2) + "1a"), Take::malformed},
        {"empty name", frame(u32(2) + u32(0) + u32(1) + "1"), Take::malformed},
    };
    for (const auto& c : cases) {
        std::string buffer = c.bytes;
        Message m;
        EXPECT_EQ(HelperProtocol::take(buffer, HelperProtocol::maxRequestFrame, m), c.expected) << c.what;
    }
}

TEST(HelperUtf8, ReplacesOnlyIllFormedSequences) {
    const std::string fffd = "\xEF\xBF\xBD";
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"plain", "plain"},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"a\xFF"
         "b",
         "a" + fffd + "b"},
        {"\xE2\x82", fffd}, // truncated at the end
        {"\xE2\x82"
         "A",
         fffd + "A"},                         // truncated before ASCII
        {"\xC0\xAF", fffd + fffd},            // overlong
        {"\xED\xA0\x80", fffd + fffd + fffd}, // surrogate
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8::sanitize(c.in), c.out);
}

TEST(HelperCappedOutput, KeepsHeadAndTailWithANote) {
    CappedOutput small(10);
    small.append("12345", 5);
    small.append("678", 3);
    EXPECT_EQ(small.bytes(), "12345678");

    CappedOutput capped(10);
    std::string all;
    for (int i = 0; i < 30; ++i) {
        const char c = char('a' + i % 26);
        capped.append(&c, 1);
        all += c;
    }
    EXPECT_EQ(capped.omitted(), 20u);
    EXPECT_EQ(capped.bytes(), all.substr(0, 5) + "\n[… 20 bytes of output left out …]\n" + all.substr(25));

    CappedOutput big(10);
    big.append(all.data(), all.size());
    EXPECT_EQ(big.bytes(), capped.bytes());
}

TEST(HelperActivity, ExitsOnlyAfterAQuietIdlePeriod) {
    using Clock = Activity::Clock;
    const Clock::time_point t0{};
    auto at = [t0](double seconds) { return t0 + std::chrono::milliseconds(long(seconds * 1000)); };

    { // No job at all: one idle period after start, whatever else was asked meanwhile.
        Activity a(60s, t0);
        EXPECT_FALSE(a.exitDue(at(59.9)));
        EXPECT_TRUE(a.exitDue(at(60)));
    }
    { // A ends at 0 while B runs; B ends at 100: no exit at 60, exit at 160.
        Activity a(60s, at(-10));
        a.jobStarted();
        a.jobStarted();
        a.jobEnded(at(0));
        EXPECT_FALSE(a.exitDue(at(60)));
        a.jobEnded(at(100));
        EXPECT_FALSE(a.exitDue(at(159.9)));
        EXPECT_TRUE(a.exitDue(at(160)));
    }
    { // Last job ends at 0, a new one runs from 59 to 70: no exit at 60, exit at 130.
        Activity a(60s, at(-10));
        a.jobStarted();
        a.jobEnded(at(0));
        a.jobStarted();
        EXPECT_FALSE(a.exitDue(at(60)));
        a.jobEnded(at(70));
        EXPECT_FALSE(a.exitDue(at(129)));
        EXPECT_EQ(a.nextCheck(), at(130));
        EXPECT_TRUE(a.exitDue(at(130)));
    }
}

TEST(HelperProcessTree, PostOrderAndPidfdsOfTheWholeTree) {
    // sh -> sh -> sleep, and a second sleep under the outer sh.
    char sh[] = "/bin/sh", c[] = "-c";
    char script[] = "/bin/sh -c '/bin/sleep 30' & /bin/sleep 31 & wait";
    char* argv[] = {sh, c, script, nullptr};
    pid_t root = -1;
    ASSERT_EQ(::posix_spawn(&root, "/bin/sh", nullptr, nullptr, argv, nullptr), 0);
    std::vector<pid_t> tree;
    for (int i = 0; i < 200 && tree.size() < 3; ++i) {
        std::this_thread::sleep_for(10ms);
        tree = ProcessTree::descendants(root);
    }
    ASSERT_EQ(tree.size(), 3u);
    // Every process comes after its own descendants.
    for (std::size_t i = 0; i < tree.size(); ++i) {
        const pid_t parent = ProcessTree::parentOf(tree[i]);
        if (parent != root) {
            const auto at = std::find(tree.begin(), tree.end(), parent);
            ASSERT_NE(at, tree.end());
            EXPECT_GT(at - tree.begin(), std::ptrdiff_t(i));
        }
    }
    EXPECT_TRUE(ProcessTree::descendants(tree.front()).empty());

    std::vector<int> fds = ProcessTree::capture(root);
    EXPECT_EQ(fds.size(), 3u) << "the root is not among its descendants";
    fds.push_back(int(::syscall(SYS_pidfd_open, root, 0u)));
    // Frozen first, as the helper does: killed children alone would let the shell's
    // wait return and the shell end by itself before its own SIGKILL arrives.
    ProcessTree::signal(fds, SIGSTOP);
    ProcessTree::signal(fds, SIGKILL);
    ProcessTree::close(fds);
    int status = 0;
    ASSERT_EQ(::waitpid(root, &status, 0), root);
    EXPECT_TRUE(WIFSIGNALED(status));
    for (pid_t p : tree)
        EXPECT_FALSE(isRunning(p)) << "process " << p << " survived";
}
