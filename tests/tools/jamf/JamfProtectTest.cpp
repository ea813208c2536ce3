/*
 * Checks how Jamf Protect's app, system extension, daemon and agent tool are reported, and which
 * tool paths may be run as root. The fixture builds an installation in a temporary folder and
 * answers commands from two strings that tests fill from templates. The page test follows the
 * whole path: a normal run gets no agent status, the admin button appears, and the click leads to
 * a single admin command. The tests that need files owned by root skip themselves for other users.
 */
#include "support/AwaitTask.h"
#include "support/FakeCommandRunner.h"
#include "support/PageTestKit.h"

#include <gtest/gtest.h>

#include "look/LookButton.h"
#include "toolkit/OutputBox.h"
#include "tools/jamf/JamfProtectCheck.h"
#include "tools/jamf/RootSafePath.h"
#include "tools/jamf/pages/JamfProtectPage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// %1 takes the team and %2 the bracketed state, filled together by one arg() call. The columns are
// separated by real tabs.
const QString listing =
    QStringLiteral("1 extension(s)\n--- com.apple.system_extension.endpoint_security\n"
                   "enabled\tactive\tteamID\tbundleID (version)\tname\t[state]\n"
                   "*\t*\t%1\tcom.jamf.protect.security-extension (5.0.1/5010)\tJamfProtect\t%2\n");

const QString protectInfo = QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>Version</key><string>5.0.1.10</string>
<key>Status</key><string>%1</string>
<key>Plan</key><dict><key>ID</key><string>7</string></dict>
</dict></plist>
)");

class JamfProtectTest : public ::testing::Test {
protected:
    void SetUp() override {
        paths.app = dir.filePath("JamfProtect.app");
        paths.launchDaemon = dir.filePath("com.jamf.protect.daemon.plist");
        paths.agentTool = dir.filePath("bin/protectctl");
        // The extension listing has its own answer, and every other user command gets agentAnswer.
        // Both strings start out empty with status 0, which is a command that succeeds and prints
        // nothing.
        runner.userHandler = [this](const QString& path, const QStringList&) {
            if (path == "/usr/bin/systemextensionsctl")
                return ShellResult{extensions, {}, 0};
            return ShellResult{agentAnswer, {}, 0};
        };
    }
    // Writes the app's Info.plist and an executable agent tool, but no launch daemon. The modes
    // are set by chmod so that the umask has no say: neither the tool nor its folders may be
    // writable by group or others, or the admin read would be refused.
    void install() {
        QDir().mkpath(paths.app + "/Contents");
        QFile info(paths.app + "/Contents/Info.plist");
        ASSERT_TRUE(info.open(QIODevice::WriteOnly));
        info.write("<plist version=\"1.0\"><dict><key>CFBundleShortVersionString</key><string>5.0.1</string>"
                   "</dict></plist>");
        info.close();
        QDir().mkpath(dir.filePath("bin"));
        QFile tool(paths.agentTool);
        ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
        tool.write("#!/bin/sh\n");
        tool.close();
        ::chmod(QFile::encodeName(paths.agentTool).constData(), 0755);
        ::chmod(QFile::encodeName(dir.filePath("bin")).constData(), 0755);
        ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    }
    QStringList lines(const JamfProtectCheck& check) const {
        QStringList out;
        for (const CheckRow& row : check.rows())
            out << row.label + "|" + row.value + "|" +
                       (row.ok ? (*row.ok ? QStringLiteral("pass") : QStringLiteral("fail"))
                               : QStringLiteral("-"));
        return out;
    }

    QTemporaryDir dir;
    JamfProtectCheck::Paths paths;
    QString extensions, agentAnswer;
    FakeCommandRunner runner;
};

TEST_F(JamfProtectTest, NothingInstalled) {
    JamfProtectCheck check(runner, paths);
    await(check.run(false));
    EXPECT_EQ(lines(check),
              (QStringList{"Jamf Protect app|Not installed|fail", "System extension|Not found|-",
                           "Launch daemon|Not installed (normal once the extension is approved)|-",
                           "protectctl|Not installed|-"}));
    EXPECT_FALSE(check.needsAdmin());
    // Without a protectctl file there is no agent to ask, so a single user command remains.
    EXPECT_EQ(runner.userCalls().size(), 1);
}

TEST_F(JamfProtectTest, HealthyAgentAndOtherTeamsAndStates) {
    install();
    extensions = listing.arg("483DWKW443", "[activated enabled]");
    agentAnswer = protectInfo.arg("Protected");
    JamfProtectCheck check(runner, paths);
    await(check.run(false));
    EXPECT_EQ(
        lines(check),
        (QStringList{"Jamf Protect app|Installed, 5.0.1|pass", "System extension|Activated and enabled|pass",
                     "Launch daemon|Not installed (normal once the extension is approved)|-",
                     "Status|Protected|pass", "Version|5.0.1.10|-"}));
    EXPECT_EQ(runner.userCalls().last().args, (QStringList{"info", "--plist"}));

    // The same check runs again and its rows are replaced, not appended. The foreign team adds a
    // row at index 2, which moves the status from index 3 to index 4.
    extensions = listing.arg("ABCDE12345", "[activated waiting for user]");
    agentAnswer = protectInfo.arg("Disconnected");
    await(check.run(false));
    const QStringList second = lines(check);
    EXPECT_EQ(second[1], "System extension|Present, [activated waiting for user]|fail");
    EXPECT_EQ(second[2], "System extension team|ABCDE12345, expected 483DWKW443|fail");
    EXPECT_EQ(second[4], "Status|Disconnected|fail");
}

TEST_F(JamfProtectTest, NoAnswerOffersTheAdminReadWhichRunsOnlyASafeTool) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "a root-owned agent tool can only be set up as root";
    install();
    // A valid property list without any keys: the tool answered, but gave no status, and that is
    // what leads to the offer of an admin read.
    agentAnswer = "<plist version=\"1.0\"><dict/></plist>";
    auto check = std::make_shared<JamfProtectCheck>(runner, paths);
    JamfProtectPage page(PageTestKit::context("jamfProtect", "Jamf Protect", runner), check);
    auto* admin = page.findChild<LookButton*>("jamfProtect.admin");
    EXPECT_TRUE(admin->isHidden());
    page.findChild<LookButton*>("jamfProtect.run")->click();
    ASSERT_TRUE(PageTestKit::waitUntil([&] { return !check->running() && !check->rows().isEmpty(); }));
    EXPECT_EQ(lines(*check).last(), "Agent status|Needs an admin; click Read Agent Status as Admin|-");
    EXPECT_FALSE(admin->isHidden());
    EXPECT_TRUE(page.findChild<OutputBox*>("jamfProtect.report")
                    ->text()
                    .endsWith("Agent status: Needs an admin; click Read Agent Status as Admin"));

    // The answer the next admin command gets: no output, a message and a failing status, as when
    // the request is cancelled.
    runner.adminFallback = {{}, "Cancelled: the admin helper isn't turned on.", -128};
    admin->click();
    ASSERT_TRUE(PageTestKit::waitUntil([&] { return !check->running() && runner.adminCalls().size() == 1; }));
    // An admin command is one shell string rather than an argument list, so the path has to be
    // quoted.
    EXPECT_EQ(runner.adminCalls()[0].command, Shell::quote(paths.agentTool) + " info --plist");
    EXPECT_EQ(lines(*check).last(), "Agent status|Cancelled or no answer|-");
    EXPECT_TRUE(admin->isHidden());

    // A tool whose folder anyone may write is never run as root.
    ::chmod(QFile::encodeName(dir.filePath("bin")).constData(), 0777);
    // The tool itself still has mode 0755, so the refusal comes from its folder alone.
    EXPECT_FALSE(RootSafePath::isSafe(paths.agentTool));
    await(check->run(true));
    // Still the one call from the click above: the second admin read stopped before it ran
    // anything.
    EXPECT_EQ(runner.adminCalls().size(), 1);
    EXPECT_TRUE(
        lines(*check).last().startsWith("Agent status|Cancelled or no answer (protectctl or a folder"));
}

TEST(RootSafePathTest, OwnershipAndWritableFolders) {
    // Where /bin is itself a link, the path may be refused, so either outcome is accepted there.
    EXPECT_TRUE(RootSafePath::isSafe("/bin/sh") || QFileInfo("/bin").isSymLink());
    EXPECT_FALSE(RootSafePath::isSafe("/nonexistent/tool"));
    QTemporaryDir dir;
    const QString file = dir.filePath("tool");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    ::chmod(QFile::encodeName(file).constData(), 0755);
    // The skip stands here rather than at the top so that the expectations above also run for
    // ordinary users.
    if (::geteuid() != 0)
        GTEST_SKIP() << "ownership by root can only be set up as root";
    EXPECT_TRUE(RootSafePath::isSafe(file));
    ::chmod(QFile::encodeName(file).constData(), 0775);
    // 0775 differs from the accepted 0755 by the group's write bit, and that one bit is enough for
    // a refusal.
    EXPECT_FALSE(RootSafePath::isSafe(file));
    ::chmod(QFile::encodeName(file).constData(), 0755);
    ASSERT_TRUE(QFile::link(file, dir.filePath("link")));
    // The target has its accepted mode back, so the link is the only thing left to refuse.
    EXPECT_FALSE(RootSafePath::isSafe(dir.filePath("link")));
}

} // namespace
