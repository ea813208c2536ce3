/*
 * Checks how the output of the macOS security tools becomes rows of label, value and verdict, and
 * how the page shows them. Most of the checking runs against a fake runner that answers by tool
 * path, first through SecurityPosture::check directly and later through the page's button. One
 * test uses the real runner on a system without the tools, so that every command fails to start.
 * The verdict has three states, and the tests keep "could not be read" apart from a plain negative
 * answer.
 */
#include "DiagnosticsFixtures.h"
#include "support/FakeCommandRunner.h"
#include "support/PageTestKit.h"

#include "look/LookButton.h"
#include "toolkit/CheckResults.h"
#include "toolkit/OutputBox.h"
#include "tools/diagnostics/pages/SecurityPosturePage.h"

#include <QCheckBox>
#include <QCoroTask>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSignalSpy>

#include <gtest/gtest.h>

using PageTestKit::waitUntil;

namespace {

// A Mac whose SIP is in a custom configuration, with the firewall blocking all.
class SecurityPostureTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Answers by path instead of in a fixed order, so the tests don't depend on the order in
        // which the check runs its tools.
        runner.userHandler = [](const QString& path, const QStringList& args) -> ShellResult {
            if (path == QLatin1String("/usr/bin/fdesetup"))
                return {QStringLiteral("FileVault is On.\n"), {}, 0};
            // Has to come before the plain csrutil branch below, which takes any other arguments
            // and answers for the authenticated root.
            if (path == QLatin1String("/usr/bin/csrutil") && args.first() == QLatin1String("status"))
                return {diagnosticsFixture("csrutil-custom.txt"), {}, 0};
            if (path == QLatin1String("/usr/bin/csrutil"))
                return {QStringLiteral("Authenticated Root status: enabled\n"), {}, 0};
            if (path == QLatin1String("/usr/sbin/spctl"))
                return {QStringLiteral("assessments disabled\n"), {}, 0};
            // Matched by the end of the path, so the tool's folder is not pinned here.
            if (path.endsWith(QLatin1String("socketfilterfw")))
                return {QStringLiteral(
                            "Firewall is blocking all non-essential incoming connections. (State = 2)\n"),
                        {},
                        0};
            if (path == QLatin1String("/usr/sbin/system_profiler"))
                return {diagnosticsFixture("spibridge-full.json"), {}, 0};
            // The token status comes in the error text with an empty output, so the check has to
            // look there too. The last argument is the user name and is echoed back.
            if (path == QLatin1String("/usr/sbin/sysadminctl"))
                return {{},
                        QStringLiteral("sysadminctl[1:2] Secure token is ENABLED for user ") + args.last(),
                        0};
            return {{}, QStringLiteral("not found"), -1};
        };
    }
    // Tests may replace its handler; the next check then sees the new answers.
    FakeCommandRunner runner;
};

TEST_F(SecurityPostureTest, RowsFollowTheOutputsAndSipNeedsItsOwnStatusLine) {
    bool posted = false;
    // waitFor runs an event loop until the coroutine ends and hands back its rows. With the first
    // argument false the bootstrap token is left out, so the callback must stay silent and no
    // admin command may run.
    const QList<CheckRow> rows = QCoro::waitFor(SecurityPosture::check(
        false, runner, QStringLiteral("o'brien x"), [&](const QString&) { posted = true; }));
    QStringList lines;
    // The verdict is an optional bool: true gives "ok", false gives "bad", and no value at all
    // gives "info".
    for (const CheckRow& r : rows)
        lines << r.label + " | " + r.value + " | " + (r.ok ? (*r.ok ? "ok" : "bad") : "info");
    // A custom SIP configuration counts as not enabled even though the same tool reports the
    // authenticated root as enabled, and a firewall in state 2, blocking all, counts as on.
    EXPECT_EQ(lines, (QStringList{"FileVault | FileVault is On. | ok",
                                  "System Integrity Protection | Not enabled | bad",
                                  "Authenticated Root Volume | Enabled | ok", "Gatekeeper | Disabled | bad",
                                  "Application Firewall | On | ok", "Secure Boot | Full Security | ok",
                                  "Secure Token (o'brien x) | Enabled | ok"}));
    // The name travels as one argument with its quote and space untouched, since no shell splits
    // this command.
    EXPECT_EQ(runner.userCalls().last().args, (QStringList{"-secureTokenStatus", "o'brien x"}));
    EXPECT_FALSE(posted);
    EXPECT_TRUE(runner.adminCalls().isEmpty());

    EXPECT_TRUE(
        SecurityPosture::sipEnabled(QStringLiteral("System Integrity Protection status: enabled.\n")));
    EXPECT_FALSE(
        SecurityPosture::sipEnabled(QStringLiteral("System Integrity Protection status: disabled.\n")));
    // An empty list and empty input give no level at all, so a missing answer can't be taken for a
    // low one.
    EXPECT_FALSE(SecurityPosture::secureBootLevel("{\"SPiBridgeDataType\": []}").has_value());
    EXPECT_FALSE(SecurityPosture::secureBootLevel("").has_value());
    EXPECT_EQ(SecurityPosture::secureBootLevel(
                  "{\"SPiBridgeDataType\": [{\"ibridge_secure_boot\": \"Reduced Security\"}]}"),
              QStringLiteral("Reduced Security"));
}

// Writes each row as "label | value | verdict", so a failed comparison shows the whole table at
// once.
QStringList describe(const QList<CheckRow>& rows) {
    QStringList lines;
    for (const CheckRow& r : rows)
        lines << r.label + " | " + r.value + " | " + (r.ok ? (*r.ok ? "ok" : "bad") : "info");
    return lines;
}

TEST_F(SecurityPostureTest, AReadThatFailedIsSaidAsSuchNotAsANegativeAnswer) {
    // A Mac's real "off" answers stay red, spctl's status 1 for "disabled" included; a
    // tool that printed no answer and failed, or could not start, says why in blue.
    runner.userHandler = [](const QString& path, const QStringList& args) -> ShellResult {
        // The first line of the error text alone reaches the row; "more" is dropped.
        if (path == QLatin1String("/usr/bin/fdesetup"))
            return {{}, QStringLiteral("fdesetup: permission denied\nmore"), 1};
        if (path == QLatin1String("/usr/bin/csrutil") && args.first() == QLatin1String("status"))
            return {diagnosticsFixture("csrutil-disabled.txt"), {}, 0};
        // Neither output nor error text: the status is all there is to report, hence "exit status
        // 70" in the row.
        if (path == QLatin1String("/usr/bin/csrutil"))
            return {{}, {}, 70};
        if (path == QLatin1String("/usr/sbin/spctl"))
            return {QStringLiteral("assessments disabled\n"), {}, 1};
        if (path.endsWith(QLatin1String("socketfilterfw")))
            return {diagnosticsFixture("socketfilterfw-off.txt"), {}, 0};
        // Here the token answer is in the output, where SetUp has it in the error text; both
        // places must be understood.
        if (path == QLatin1String("/usr/sbin/sysadminctl"))
            return {diagnosticsFixture("sysadminctl-token-disabled.txt"), {}, 0};
        // Reached by system_profiler. The row swaps the leading "Could not run" for "Couldn't
        // check:" and keeps the rest, so the reason isn't introduced twice.
        return {{},
                QStringLiteral("Could not run “") + path + QStringLiteral("”: No such file or directory"),
                -1};
    };
    const QList<CheckRow> rows =
        QCoro::waitFor(SecurityPosture::check(false, runner, QStringLiteral("rynd-501")));
    EXPECT_EQ(describe(rows),
              (QStringList{"FileVault | Couldn't check: fdesetup: permission denied | info",
                           "System Integrity Protection | Not enabled | bad",
                           "Authenticated Root Volume | Couldn't check: exit status 70 | info",
                           "Gatekeeper | Disabled | bad", "Application Firewall | Off | bad",
                           "Secure Boot | Couldn't check: “/usr/sbin/system_profiler”: No such "
                           "file or directory | info",
                           "Secure Token (rynd-501) | Disabled | bad"}));

    // Everything but the SIP query fails to start. Row 1 must still read Enabled, so a failed read
    // stays within its own row.
    runner.userHandler = [](const QString& path, const QStringList& args) -> ShellResult {
        if (path == QLatin1String("/usr/bin/csrutil") && args.first() == QLatin1String("status"))
            return {diagnosticsFixture("csrutil-enabled.txt"), {}, 0};
        return {{},
                QStringLiteral("Could not run “") + path + QStringLiteral("”: No such file or directory"),
                -1};
    };
    const QList<CheckRow> someRead =
        QCoro::waitFor(SecurityPosture::check(false, runner, QStringLiteral("u")));
    EXPECT_EQ(someRead[1].value, QStringLiteral("Enabled"));
}

TEST(SecurityPostureRealRunner, CommandsThatCannotStartAreNotChecked) {
    // The expected texts hold only where the tools are missing; on a system that has them the test
    // is skipped.
    if (QFileInfo::exists(QStringLiteral("/usr/sbin/spctl")) ||
        QFileInfo::exists(QStringLiteral("/usr/bin/csrutil")))
        GTEST_SKIP() << "this system has the macOS tools";
    SecurityPosturePage page(PageTestKit::context(
        QStringLiteral("securityPosture"), QStringLiteral("Security Posture"), CommandRunner::shell()));
    // The page is really shown, because the values are later asked whether they are visible and
    // one of them is drawn into an image.
    page.resize(900, 900);
    page.show();
    QSignalSpy checked(&page.posture(), &SecurityPosture::checked);
    page.findChild<LookButton*>(QStringLiteral("posture.run"))->click();
    ASSERT_TRUE(waitUntil([&] { return checked.size() == 1; }));
    const QList<CheckRow>& rows = page.posture().rows();
    // Seven rows without the bootstrap token. This stops the test on a mismatch, as a row is
    // picked by its index further down.
    ASSERT_EQ(rows.size(), 7);
    for (const CheckRow& row : rows) {
        SCOPED_TRACE((row.label + " = " + row.value).toStdString());
        EXPECT_TRUE(row.value.startsWith(QStringLiteral("Couldn't check: “")));
        EXPECT_FALSE(row.ok.has_value());
    }
    EXPECT_EQ(rows[3].value, QStringLiteral("Couldn't check: “/usr/sbin/spctl”: No such file or directory"));
    // The page shows each in the neutral tint, and the report says the same words.
    const QList<QWidget*> values = page.findChildren<QWidget*>(QStringLiteral("checks.value"));
    ASSERT_EQ(values.size(), 7);
    for (QWidget* value : values) {
        EXPECT_TRUE(value->isVisible());
        EXPECT_TRUE(value->toolTip().startsWith(QLatin1String("Couldn't check: ")));
    }
    // Value 3 is Gatekeeper, whose "Disabled" answer would be a bad one; its picture must hold the
    // neutral tint and no red.
    const QImage shot = values[3]->grab().toImage();
    const QColor info = CheckResults::tint(std::nullopt);
    bool blue = false, red = false;
    for (int x = 0; x < shot.width(); ++x)
        for (int y = 0; y < shot.height(); ++y) {
            // Text edges blend with the background, so a pixel counts as blue when its red and
            // blue parts are each within 30 of the tint and blue leads red by more than 60. One
            // such pixel is enough.
            const QColor c = shot.pixelColor(x, y);
            blue = blue || (qAbs(c.red() - info.red()) < 30 && qAbs(c.blue() - info.blue()) < 30 &&
                            c.blue() > c.red() + 60);
            // Red must lead both other parts by more than 80, which leaves out greys and the blue
            // tint's edges.
            red = red || (c.red() > c.blue() + 80 && c.red() > c.green() + 80);
        }
    EXPECT_TRUE(blue);
    EXPECT_FALSE(red);
    const QString report = page.findChild<OutputBox*>(QStringLiteral("posture.report"))->text();
    EXPECT_TRUE(report.contains(
        QStringLiteral("Gatekeeper: Couldn't check: “/usr/sbin/spctl”: No such file or directory")));
    // The words for a negative answer must not slip into the report when nothing was read.
    EXPECT_FALSE(report.contains(QLatin1String("Disabled")));
    EXPECT_FALSE(report.contains(QLatin1String("Not enabled")));
}

TEST_F(SecurityPostureTest, PageRunsWithTheBootstrapTokenAndShowsTheReport) {
    SecurityPosturePage page(
        PageTestKit::context(QStringLiteral("securityPosture"), QStringLiteral("Security Posture"), runner));
    // Before the first run there is nothing to show, so results and report are both hidden.
    EXPECT_FALSE(page.findChild<CheckResults*>()->isVisibleTo(&page));
    EXPECT_FALSE(page.findChild<OutputBox*>(QStringLiteral("posture.report"))->isVisibleTo(&page));
    // Status -128 with a text that starts with "Cancelled:" is the refused admin helper; the row
    // shortens it to "Cancelled".
    runner.adminResults = {{QStringLiteral("Cancelled: the admin helper isn't turned on."), {}, -128}};
    page.findChild<QCheckBox*>(QStringLiteral("posture.bootstrap"))->setChecked(true);
    QSignalSpy checked(&page.posture(), &SecurityPosture::checked);
    QSignalSpy bootstrap(&page.posture(), &SecurityPosture::bootstrapRead);
    page.findChild<LookButton*>(QStringLiteral("posture.run"))->click();
    ASSERT_TRUE(waitUntil([&] { return checked.size() == 1; }));
    // The ticked box adds an eighth row, at the end.
    ASSERT_EQ(page.posture().rows().size(), 8);
    EXPECT_EQ(page.posture().rows().last().value, QStringLiteral("Cancelled"));
    EXPECT_FALSE(page.posture().rows().last().ok.has_value());
    // A cancelled read says nothing about the token, so the signal that reports one is not sent.
    EXPECT_EQ(bootstrap.size(), 0);
    EXPECT_TRUE(page.findChild<CheckResults*>()->isVisibleTo(&page));
    const QString report = page.findChild<OutputBox*>(QStringLiteral("posture.report"))->text();
    EXPECT_TRUE(report.startsWith(
        QLatin1String("FileVault: FileVault is On.\nSystem Integrity Protection: Not enabled")));
    EXPECT_TRUE(report.endsWith(QLatin1String("Bootstrap Token escrowed: Cancelled")));

    // The second run on the same page gets a real answer: "YES" becomes "Yes", and bootstrapRead
    // is sent for the first time. The spies keep counting across runs, so the wait is for two.
    runner.adminResults = {{QStringLiteral("profiles: Bootstrap Token escrowed to server: YES\n"), {}, 0}};
    page.findChild<LookButton*>(QStringLiteral("posture.run"))->click();
    ASSERT_TRUE(waitUntil([&] { return checked.size() == 2; }));
    EXPECT_EQ(page.posture().rows().last().value, QStringLiteral("Yes"));
    EXPECT_EQ(bootstrap.size(), 1);
}

} // namespace
