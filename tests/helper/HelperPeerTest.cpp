// Who the helper serves: the check that stands in for the code signature.

#include "RawHelperClient.h"
#include "helper/PeerCheck.h"
#include "support/HelperLauncher.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

std::string markerPath(const char* what) {
    return std::string(TEST_HELPER_SOCKETS) + "/" + what + "-" + std::to_string(::getpid());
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
