#include "tools/shell/Badges.h"

#include "MacOutput.h"
#include "ShellPrinters.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using Tone = ToolBadge::Tone;

CheckRow row(const char* label, const char* value, std::optional<bool> ok) {
    return CheckRow(QString::fromUtf8(label), QString::fromUtf8(value), ok);
}

TEST(BadgesTest, SecurityCountsOnlyFailedRows) {
    EXPECT_EQ(
        Badges::security({row("FileVault", "On", true), row("Secure Boot", "Not reported", std::nullopt)}),
        (ToolBadge{QStringLiteral("All checks pass"), Tone::ok}));
    EXPECT_EQ(Badges::security({}), (ToolBadge{QStringLiteral("All checks pass"), Tone::ok}));
    EXPECT_EQ(Badges::security({row("FileVault", "On", true), row("Application Firewall", "Off", false)}),
              (ToolBadge{QStringLiteral("Firewall off"), Tone::bad}));
    EXPECT_EQ(Badges::security({row("Secure Token (ada)", "Disabled", false)}),
              (ToolBadge{QStringLiteral("Secure Token disabled"), Tone::bad}));
    EXPECT_EQ(Badges::security({row("Gatekeeper", "Off", false), row("Application Firewall", "Off", false)}),
              (ToolBadge{QStringLiteral("2 need attention"), Tone::bad}));
}

TEST(BadgesTest, SecurityNeverCountsAnUncheckedRowAsPassed) {
    const CheckRow unread =
        CheckRow::unchecked(QStringLiteral("Gatekeeper"), QStringLiteral("exit status 1"));
    EXPECT_EQ(
        Badges::security({unread, CheckRow::unchecked(QStringLiteral("FileVault"), QStringLiteral("x"))}),
        (ToolBadge{QStringLiteral("Couldn't check"), Tone::info}));
    EXPECT_EQ(Badges::security({row("FileVault", "On", true), unread}),
              (ToolBadge{QStringLiteral("1 couldn't be checked"), Tone::info}));
    // A failed row still leads.
    EXPECT_EQ(Badges::security({unread, row("Application Firewall", "Off", false)}),
              (ToolBadge{QStringLiteral("Firewall off"), Tone::bad}));
}

TEST(BadgesTest, ShortNamesOfThePostureRows) {
    const struct {
        const char* label;
        const char* shortName;
    } cases[] = {
        {"Application Firewall", "Firewall"},
        {"System Integrity Protection", "SIP"},
        {"Authenticated Root Volume", "Root volume"},
        {"Secure Token (ada)", "Secure Token"},
        {"Gatekeeper", "Gatekeeper"},
        {"application firewall", "application firewall"},
        {"Application Firewall (socket)", "Application Firewall (socket)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Badges::shortName(QString::fromUtf8(c.label)), QString::fromUtf8(c.shortName)) << c.label;
}

TEST(BadgesTest, DiskRoundsHalvesAwayAndStaysBetweenEmptyAndFull) {
    const struct {
        qint64 free, total;
        const char* text; // nullptr: no badge
        Tone tone;
    } cases[] = {
        {206, 1000, "Disk 79% full", Tone::ok}, // 79.4 %
        {41, 200, "Disk 80% full", Tone::warn}, // 79.5 %, half rounds up
        {21, 200, "Disk 90% full", Tone::bad},  // 89.5 %
        {0, 200, "Disk 100% full", Tone::bad},
        {200, 200, "Disk 0% full", Tone::ok},
        {500, 200, "Disk 0% full", Tone::ok},     // more free than total
        {-100, 200, "Disk 100% full", Tone::bad}, // negative free space
        {0, 0, nullptr, Tone::ok},
        {10, -5, nullptr, Tone::ok},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.free << " of " << c.total);
        const std::optional<ToolBadge> badge = Badges::disk(c.free, c.total);
        if (!c.text) {
            EXPECT_FALSE(badge);
            continue;
        }
        ASSERT_TRUE(badge);
        EXPECT_EQ(*badge, (ToolBadge{QString::fromUtf8(c.text), c.tone}));
    }
}

TEST(BadgesTest, NetworkAndApps) {
    EXPECT_EQ(Badges::network(0, 8), (ToolBadge{QStringLiteral("All hosts reachable"), Tone::ok}));
    EXPECT_EQ(Badges::network(3, 8), (ToolBadge{QStringLiteral("3 of 8 unreachable"), Tone::bad}));
    EXPECT_EQ(Badges::apps(2, 140), (ToolBadge{QStringLiteral("2 not trusted"), Tone::warn}));
    EXPECT_EQ(Badges::apps(0, 140), (ToolBadge{QStringLiteral("140 apps, all trusted"), Tone::ok}));
}

TEST(BadgesTest, FileVaultLooksForProgressBeforeOn) {
    const struct {
        QString output;
        const char* text;
        Tone tone;
    } cases[] = {
        {macOutput("fdesetup-status-on.txt"), "FileVault On", Tone::ok},
        // An encrypting Mac prints "FileVault is On." first.
        {macOutput("fdesetup-status-encrypting.txt"), "Encrypting", Tone::info},
        {macOutput("fdesetup-status-decrypting.txt"), "Decrypting", Tone::info},
        {QStringLiteral("ENCRYPTION IN PROGRESS"), "Encrypting", Tone::info},
        {QStringLiteral("FileVault is Off."), "FileVault Off", Tone::bad},
        {QStringLiteral("filevault is on."), "FileVault Off", Tone::bad},
        {QString(), "FileVault Off", Tone::bad},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Badges::fileVault(c.output), (ToolBadge{QString::fromUtf8(c.text), c.tone}))
            << c.output.toStdString();
}

TEST(BadgesTest, EnrollmentFromProfilesStatus) {
    const struct {
        QString output;
        const char* text;
        Tone tone;
    } cases[] = {
        {macOutput("profiles-enrollment-ade.txt"), "ADE enrolled", Tone::ok},
        {macOutput("profiles-enrollment-none.txt"), "Not enrolled", Tone::warn},
        {QStringLiteral("Enrolled via DEP: No\nMDM enrollment: Yes (User Approved)\n"), "MDM, user approved",
         Tone::ok},
        {QStringLiteral("Enrolled via DEP: No\nMDM enrollment: Yes\n"), "MDM, not user approved", Tone::warn},
        {QString(), "Not enrolled", Tone::warn},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Badges::enrollment(c.output), (ToolBadge{QString::fromUtf8(c.text), c.tone}))
            << c.output.toStdString();
}

TEST(BadgesTest, PlatformSSOReadsTheLineAfterTheMarker) {
    const struct {
        QString output;
        const char* text;
        Tone tone;
    } cases[] = {
        {macOutput("app-sso-platform-null.txt"), "Not registered", Tone::info},
        {QStringLiteral("Login Configuration:\n (null)\n"), "Not set up", Tone::info},
        {QString(), "Not set up", Tone::info},
        {QStringLiteral("Device Configuration:"), "Not registered", Tone::info},
        {QStringLiteral("Device Configuration:   \n{ registered }"), "Not registered", Tone::info},
        {QStringLiteral("Device Configuration:\n\n\n  {\n  \"extensionIdentifier\" : \"com.example\"\n"),
         "Registered", Tone::ok},
        {QStringLiteral("Device Configuration: on"), "Registered", Tone::ok},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Badges::psso(c.output), (ToolBadge{QString::fromUtf8(c.text), c.tone}))
            << c.output.toStdString();
}

TEST(BadgesTest, BootstrapOnlyWhenTheOutputSays) {
    EXPECT_EQ(Badges::bootstrap(macOutput("profiles-bootstraptoken-yes.txt")),
              (ToolBadge{QStringLiteral("Bootstrap escrowed"), Tone::ok}));
    EXPECT_EQ(Badges::bootstrap(QStringLiteral("profiles: Bootstrap Token escrowed to server: NO")),
              (ToolBadge{QStringLiteral("Bootstrap not escrowed"), Tone::bad}));
    EXPECT_EQ(Badges::bootstrap(QStringLiteral("profiles: command not found")), std::nullopt);
}

} // namespace
