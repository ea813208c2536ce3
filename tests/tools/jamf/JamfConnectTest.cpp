/*
 * Runs the Jamf Connect check and its page against a temporary folder tree and a scripted command
 * runner, so the results don't depend on the machine. The fixture answers commands from its own
 * fields, which a test sets before it runs the check. The check tests then compare the rows as
 * flattened text, while the page test clicks buttons and polls until the results are in.
 */
#include "support/AwaitTask.h"
#include "support/FakeCommandRunner.h"
#include "support/PageTestKit.h"

#include <gtest/gtest.h>

#include "look/LookButton.h"
#include "toolkit/OutputBox.h"
#include "tools/jamf/JamfConnectCheck.h"
#include "tools/jamf/pages/JamfConnectPage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Parent folders come first because opening a QFile creates no folders. The ASSERT returns from
// this helper alone, so after a failed open the test is marked failed but its body carries on.
void write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class JamfConnectTest : public ::testing::Test {
protected:
    void SetUp() override {
        places = {dir.filePath("mac"), dir.filePath("home"), "alex", 501};
        // The handler reads the fixture's fields at call time, so a test may change authorization
        // or logOutput after SetUp and the next command sees the new text.
        runner.userHandler = [this](const QString& path, const QStringList& args) {
            if (path == "/usr/bin/security")
                return ShellResult{authorization, {}, 0};
            // The target's last word decides: "gui/501/com.jamf.connect" gets status 0 and is
            // reported as loaded, while "gui/501/com.jamf.connect.unlock" gets 113 and is reported
            // as not loaded.
            if (path == "/bin/launchctl")
                return ShellResult{{}, {}, args.last().endsWith("unlock") ? 113 : 0};
            return ShellResult{logOutput, {}, 0};
        };
    }
    // `ok` is optional, so a row has three outcomes: true gives "pass", false "fail" and unset
    // "-", which marks a row that is information without a verdict.
    QStringList lines(const JamfConnectCheck& check) const {
        QStringList out;
        for (const CheckRow& row : check.rows())
            out << row.label + "|" + row.value + "|" +
                       (row.ok ? (*row.ok ? QStringLiteral("pass") : QStringLiteral("fail"))
                               : QStringLiteral("-"));
        return out;
    }

    QTemporaryDir dir;
    JamfConnectCheck::Places places;
    QString authorization = QStringLiteral(
        "<plist version=\"1.0\"><dict><key>mechanisms</key><array><string>builtin:policy-banner</string>"
        "<string>loginwindow:login</string></array></dict></plist>");
    QString logOutput;
    FakeCommandRunner runner;
};

TEST_F(JamfConnectTest, NothingInstalled) {
    JamfConnectCheck check(runner, places);
    await(check.run());
    EXPECT_EQ(lines(check),
              (QStringList{"Jamf Connect app|Not installed|fail", "Login window|macOS login window|-",
                           "com.jamf.connect|Not found|fail", "com.jamf.connect.login|Not found|fail",
                           "Launch agent|None found|-", "Signed-in state|No state for alex|-"}));
    EXPECT_EQ(runner.calls[0].args, (QStringList{"authorizationdb", "read", "system.login.console"}));
}

TEST_F(JamfConnectTest, InstalledWithAgentsSettingsAndState) {
    write(
        places.root + "/Applications/Jamf Connect.app/Contents/Info.plist",
        "<plist "
        "version=\"1.0\"><dict><key>CFBundleShortVersionString</key><string>2.38.0</string></dict></plist>");
    // The content "x" is no property list, so the rows expected for these files can rest on their
    // presence and place alone.
    write(places.root + "/Library/Managed Preferences/com.jamf.connect.login.plist", "x");
    write(places.root + "/Library/Preferences/com.jamf.connect.plist", "x");
    write(places.root + "/Library/LaunchAgents/com.jamf.connect.unlock.plist", "x");
    write(places.root + "/Library/LaunchAgents/com.jamf.connect.plist", "x");
    // Same name but not a .plist: no launch agent row and no launchctl call is expected for it.
    write(places.root + "/Library/LaunchAgents/com.jamf.connect.txt", "x");
    // Of the three keys only DisplayName may become a row. The full comparison below would fail if
    // the token were ever listed.
    write(places.home + "/Library/Preferences/com.jamf.connect.state.plist",
          "<plist version=\"1.0\"><dict><key>DisplayName</key><string>Alex Martin</string>"
          "<key>RefreshToken</key><string>r-123</string><key>PasswordCurrent</key><true/></dict></plist>");
    authorization.replace("<string>loginwindow:login</string>", "<string>JamfConnectLogin:LoginUI</string>");
    JamfConnectCheck check(runner, places);
    await(check.run());
    EXPECT_EQ(lines(check),
              (QStringList{"Jamf Connect app|Installed, 2.38.0|pass", "Login window|Jamf Connect|pass",
                           "com.jamf.connect|Local file, not managed|-",
                           "com.jamf.connect.login|Set by a configuration profile|pass",
                           "Launch agent com.jamf.connect|Loaded|pass",
                           "Launch agent com.jamf.connect.unlock|Not loaded|fail",
                           "Signed-in state|Found|pass", "  DisplayName|Alex Martin|-"}));
    EXPECT_EQ(runner.calls[1].args, (QStringList{"print", "gui/501/com.jamf.connect"}));
    EXPECT_EQ(runner.calls[2].args, (QStringList{"print", "gui/501/com.jamf.connect.unlock"}));
    // One authorization read plus one launchctl call for each of the two agent plists.
    EXPECT_EQ(runner.calls.size(), 3);
}

TEST_F(JamfConnectTest, PageShowsReportAndSearchableLogs) {
    auto check = std::make_shared<JamfConnectCheck>(runner, places);
    JamfConnectPage page(PageTestKit::context("jamfConnect", "Jamf Connect", runner), check);
    EXPECT_TRUE(page.findChild<OutputBox*>("jamfConnect.report")->isHidden());
    page.findChild<LookButton*>("jamfConnect.run")->click();
    // Both conditions are needed: before the run starts, running() may already be false while
    // there are no rows yet.
    ASSERT_TRUE(PageTestKit::waitUntil([&] { return !check->running() && !check->rows().isEmpty(); }));
    const QString report = page.findChild<OutputBox*>("jamfConnect.report")->text();
    EXPECT_EQ(report.split('\n').size(), 6);
    EXPECT_TRUE(report.startsWith("Jamf Connect app: Not installed\n"));

    // A header without entries: logs() is filled, yet the page has to say that there is nothing to
    // show.
    logOutput = "Timestamp               Ty Process[PID:TID]\n";
    page.findChild<LookButton*>("jamfConnect.logs")->click();
    ASSERT_TRUE(PageTestKit::waitUntil([&] { return !check->logs().isEmpty(); }));
    auto* logs = page.findChild<OutputBox*>("jamfConnect.recentLogs");
    EXPECT_EQ(logs->text(), "No Jamf Connect log entries in the last hour.");
    EXPECT_EQ(runner.calls.last().args.last(), "subsystem BEGINSWITH \"com.jamf.connect\"");
    logOutput +=
        "2026-12-31 06:00:01.000 Df Jamf Connect[512:1a2b] [com.jamf.connect:Auth] Token refreshed\n";
    page.findChild<LookButton*>("jamfConnect.logs")->click();
    // Waits for the page's text, because logs() was already filled by the first click and could
    // end the wait too early.
    ASSERT_TRUE(PageTestKit::waitUntil([&] { return logs->text() == logOutput; }));
}

} // namespace
