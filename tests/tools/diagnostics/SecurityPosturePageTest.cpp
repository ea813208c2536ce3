#include "DiagnosticsFixtures.h"
#include "support/FakeCommandRunner.h"
#include "support/PageTestKit.h"

#include "tools/diagnostics/CheckResults.h"
#include "tools/diagnostics/SecurityPosturePage.h"
#include "widgets/LookButton.h"
#include "widgets/OutputBox.h"

#include <QCheckBox>
#include <QCoroTask>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

using PageTestKit::waitUntil;

namespace {

// A Mac whose SIP is in a custom configuration, with the firewall blocking all.
class SecurityPostureTest : public ::testing::Test {
protected:
    void SetUp() override {
        runner.userHandler = [](const QString& path, const QStringList& args) -> ShellResult {
            if (path == QLatin1String("/usr/bin/fdesetup"))
                return {QStringLiteral("FileVault is On.\n"), {}, 0};
            if (path == QLatin1String("/usr/bin/csrutil") && args.first() == QLatin1String("status"))
                return {diagnosticsFixture("csrutil-custom.txt"), {}, 0};
            if (path == QLatin1String("/usr/bin/csrutil"))
                return {QStringLiteral("Authenticated Root status: enabled\n"), {}, 0};
            if (path == QLatin1String("/usr/sbin/spctl"))
                return {QStringLiteral("assessments disabled\n"), {}, 0};
            if (path.endsWith(QLatin1String("socketfilterfw")))
                return {QStringLiteral(
                            "Firewall is blocking all non-essential incoming connections. (State = 2)\n"),
                        {},
                        0};
            if (path == QLatin1String("/usr/sbin/system_profiler"))
                return {diagnosticsFixture("spibridge-full.json"), {}, 0};
            if (path == QLatin1String("/usr/sbin/sysadminctl"))
                return {{},
                        QStringLiteral("sysadminctl[1:2] Secure token is ENABLED for user ") + args.last(),
                        0};
            return {{}, QStringLiteral("not found"), -1};
        };
    }
    FakeCommandRunner runner;
};

TEST_F(SecurityPostureTest, RowsFollowTheOutputsAndSipNeedsItsOwnStatusLine) {
    bool posted = false;
    const QList<CheckRow> rows = QCoro::waitFor(SecurityPosture::check(
        false, runner, QStringLiteral("o'brien x"), [&](const QString&) { posted = true; }));
    QStringList lines;
    for (const CheckRow& r : rows)
        lines << r.label + " | " + r.value + " | " + (r.ok ? (*r.ok ? "ok" : "bad") : "info");
    EXPECT_EQ(lines, (QStringList{"FileVault | FileVault is On. | ok",
                                  "System Integrity Protection | Not enabled | bad",
                                  "Authenticated Root Volume | Enabled | ok", "Gatekeeper | Disabled | bad",
                                  "Application Firewall | On | ok", "Secure Boot | Full Security | ok",
                                  "Secure Token (o'brien x) | Enabled | ok"}));
    EXPECT_EQ(runner.userCalls().last().args, (QStringList{"-secureTokenStatus", "o'brien x"}));
    EXPECT_FALSE(posted);
    EXPECT_TRUE(runner.adminCalls().isEmpty());

    EXPECT_TRUE(
        SecurityPosture::sipEnabled(QStringLiteral("System Integrity Protection status: enabled.\n")));
    EXPECT_FALSE(
        SecurityPosture::sipEnabled(QStringLiteral("System Integrity Protection status: disabled.\n")));
    EXPECT_FALSE(SecurityPosture::secureBootLevel("{\"SPiBridgeDataType\": []}").has_value());
    EXPECT_FALSE(SecurityPosture::secureBootLevel("").has_value());
    EXPECT_EQ(SecurityPosture::secureBootLevel(
                  "{\"SPiBridgeDataType\": [{\"ibridge_secure_boot\": \"Reduced Security\"}]}"),
              QStringLiteral("Reduced Security"));
}

TEST_F(SecurityPostureTest, PageRunsWithTheBootstrapTokenAndShowsTheReport) {
    SecurityPosturePage page(
        PageTestKit::context(QStringLiteral("securityPosture"), QStringLiteral("Security Posture"), runner));
    EXPECT_FALSE(page.findChild<CheckResults*>()->isVisibleTo(&page));
    EXPECT_FALSE(page.findChild<OutputBox*>(QStringLiteral("posture.report"))->isVisibleTo(&page));
    runner.adminResults = {{QStringLiteral("Cancelled: the admin helper isn't turned on."), {}, -128}};
    page.findChild<QCheckBox*>(QStringLiteral("posture.bootstrap"))->setChecked(true);
    QSignalSpy checked(&page.posture(), &SecurityPosture::checked);
    QSignalSpy bootstrap(&page.posture(), &SecurityPosture::bootstrapRead);
    page.findChild<LookButton*>(QStringLiteral("posture.run"))->click();
    ASSERT_TRUE(waitUntil([&] { return checked.size() == 1; }));
    ASSERT_EQ(page.posture().rows().size(), 8);
    EXPECT_EQ(page.posture().rows().last().value, QStringLiteral("Cancelled"));
    EXPECT_FALSE(page.posture().rows().last().ok.has_value());
    EXPECT_EQ(bootstrap.size(), 0);
    EXPECT_TRUE(page.findChild<CheckResults*>()->isVisibleTo(&page));
    const QString report = page.findChild<OutputBox*>(QStringLiteral("posture.report"))->text();
    EXPECT_TRUE(report.startsWith(
        QLatin1String("FileVault: FileVault is On.\nSystem Integrity Protection: Not enabled")));
    EXPECT_TRUE(report.endsWith(QLatin1String("Bootstrap Token escrowed: Cancelled")));

    runner.adminResults = {{QStringLiteral("profiles: Bootstrap Token escrowed to server: YES\n"), {}, 0}};
    page.findChild<LookButton*>(QStringLiteral("posture.run"))->click();
    ASSERT_TRUE(waitUntil([&] { return checked.size() == 2; }));
    EXPECT_EQ(page.posture().rows().last().value, QStringLiteral("Yes"));
    EXPECT_EQ(bootstrap.size(), 1);
}

} // namespace
