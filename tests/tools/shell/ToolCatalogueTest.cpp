#include "look/Symbols.h"
#include "tools/shell/BuiltInToolCatalogue.h"
#include "tools/shell/Tool.h"
#include "tools/shell/ToolGroup.h"

#include "ShellPrinters.h"

#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

namespace {

struct ToolRow {
    Tool tool;
    const char16_t* id;
    const char16_t* title;
    const char16_t* symbol;
    const char16_t* group;
    const char16_t* shortLabel;
    const char16_t* blurb;
};

// In catalogue order.
const ToolRow toolRows[] = {
    {Tool::showMeYourID, u"showMeYourID", u"Show Me Your ID", u"person.text.rectangle", u"Profile helpers",
     u"Show ID", u"Drop an app to get its Bundle ID, Team ID and code signature."},
    {Tool::backgroundItems, u"backgroundItems", u"Approved Background Items", u"gearshape.2",
     u"Profile helpers", u"Bkgd Items",
     u"Approved background items for the current user, for config profiles."},
    {Tool::notifications, u"notifications", u"Approved Notifications", u"bell.badge", u"Profile helpers",
     u"Notifs", u"Apps with notification settings, for pre-approving in config profiles."},
    {Tool::payloadBuilder, u"payloadBuilder", u"PPPC Payload Builder", u"doc.badge.gearshape",
     u"Profile helpers", u"Payloads",
     u"Build PPPC, managed login item and notification profiles from dropped apps."},
    {Tool::psso, u"psso", u"Platform SSO", u"person.badge.key", u"Identity", u"PSSO",
     u"Platform SSO registration state, recent logs and debug logging."},
    {Tool::tickets, u"tickets", u"SSO and Kerberos Tickets", u"ticket", u"Identity", u"Kerberos",
     u"Configured SSO realms and current Kerberos tickets."},
    {Tool::enrollment, u"enrollment", u"Enrollment", u"checkmark.seal", u"Identity", u"Enrollment",
     u"Automated Device Enrollment, user approval and the management server."},
    {Tool::fileVault, u"fileVault", u"FileVault Tools", u"lock.rotation", u"FileVault and Users",
     u"FileVault", u"Authenticated restart, FileVault users, recovery key and Remote Management."},
    {Tool::users, u"users", u"Users", u"person.2", u"FileVault and Users", u"Users",
     u"Add, delete and reset local accounts, admin rights and Secure Tokens."},
    {Tool::securityPosture, u"securityPosture", u"Security Posture", u"lock.shield", u"Diagnostics",
     u"Security", u"FileVault, SIP, Gatekeeper, firewall, Secure Boot and Secure Token in one report."},
    {Tool::verifiedTokens, u"verifiedTokens", u"Verified Tokens", u"key.viewfinder", u"Diagnostics",
     u"Tokens", u"Bootstrap Token status and Volume Ownership users."},
    {Tool::profileViewer, u"profileViewer", u"Profile Viewer", u"list.bullet.rectangle", u"Diagnostics",
     u"Profiles", u"Every installed configuration profile and its payloads, with secrets redacted."},
    {Tool::appInventory, u"appInventory", u"App Inventory", u"square.grid.2x2", u"Diagnostics", u"Apps",
     u"Every installed app with version, Team ID, notarization and architecture."},
    {Tool::wifiRoamTest, u"wifiRoamTest", u"Wi-Fi Debug Test", u"wifi.exclamationmark", u"Diagnostics",
     u"Wi-Fi Test",
     u"Walk a path with Wi-Fi 6E on, then off, with Wi-Fi logging, and zip it for the wireless team."},
    {Tool::macHealth, u"macHealth", u"Mac Health", u"stethoscope", u"Maintenance", u"Health",
     u"Model, serial, macOS, uptime, disk and battery on one page for a ticket."},
    {Tool::networkCheck, u"networkCheck", u"Network Check", u"network", u"Maintenance", u"Network",
     u"Reachability of your device management server and Apple enrollment, update and push hosts."},
    {Tool::resets, u"resets", u"Resets", u"arrow.counterclockwise", u"Maintenance", u"Resets",
     u"DNS, Launch Services, icon cache, Spotlight and Dock resets."},
    {Tool::logCollector, u"logCollector", u"Log Collector", u"archivebox", u"Maintenance", u"Logs",
     u"Zip the logs support asks for, with an optional sysdiagnose, to the Desktop."},
    {Tool::scriptRunner, u"scriptRunner", u"Script Runner", u"terminal", u"Maintenance", u"Scripts",
     u"Run a shell script as you or as root, with optional policy parameters and a saved library."},
    {Tool::jamfConnections, u"jamfConnections", u"Jamf Pro Connections", u"server.rack", u"Jamf", u"Servers",
     u"Your Jamf Pro servers, saved once. Computer Lookup, Icon Uploader and Ondrel use the active one."},
    {Tool::computerLookup, u"computerLookup", u"Computer Lookup", u"magnifyingglass.circle", u"Jamf",
     u"Lookup",
     u"Find a Mac in Jamf Pro, see its state, LAPS password and FileVault key, and send a blank push."},
    {Tool::jamfConnect, u"jamfConnect", u"Jamf Connect", u"person.badge.key.fill", u"Jamf", u"Connect",
     u"Is Jamf Connect installed, running the login window, managed by a profile, and who is signed in."},
    {Tool::jamfProtect, u"jamfProtect", u"Jamf Protect", u"shield.lefthalf.filled", u"Jamf", u"Protect",
     u"Is Jamf Protect installed, its system extension active, and is the agent Protected."},
    {Tool::profileToBlueprint, u"profileToBlueprint", u"Profile to Blueprint", u"arrow.triangle.branch",
     u"Jamf", u"Blueprint",
     u"Move a Jamf Pro profile or .mobileconfig to a blueprint: test it, deploy it, retire the old one."},
    {Tool::iconUploader, u"iconUploader", u"Icon Uploader", u"square.and.arrow.up.on.square", u"Jamf",
     u"Icons", u"Bulk-upload icons to Jamf Pro and export the icon URLs."},
};

QString text(const char16_t* s) {
    return QString::fromUtf16(s);
}

TEST(ToolCatalogueTest, EveryToolCarriesItsTextsInCatalogueOrder) {
    ASSERT_EQ(Tool::allCases().size(), std::ssize(toolRows));
    for (int i = 0; i < Tool::allCases().size(); ++i) {
        const ToolRow& row = toolRows[i];
        const Tool tool = Tool::allCases()[i];
        SCOPED_TRACE(text(row.id).toStdString());
        EXPECT_EQ(tool, row.tool);
        EXPECT_EQ(tool.rawValue(), text(row.id));
        EXPECT_EQ(tool.id(), text(row.id));
        EXPECT_EQ(tool.title(), text(row.title));
        EXPECT_EQ(tool.symbol(), text(row.symbol));
        EXPECT_EQ(tool.group().title(), text(row.group));
        EXPECT_EQ(tool.shortLabel(), text(row.shortLabel));
        EXPECT_EQ(tool.blurb(), text(row.blurb));
        EXPECT_EQ(Tool::fromRawValue(text(row.id)), tool);
    }
}

TEST(ToolCatalogueTest, IdentifiersAreUniqueAndFreeOfTheListSeparator) {
    QSet<QString> ids;
    QSet<Tool> tools;
    for (Tool tool : Tool::allCases()) {
        EXPECT_FALSE(tool.rawValue().contains(u'|')) << tool.rawValue().toStdString();
        ids.insert(tool.rawValue());
        tools.insert(tool);
    }
    EXPECT_EQ(ids.size(), 25);
    EXPECT_EQ(tools.size(), 25);
}

TEST(ToolCatalogueTest, EveryToolIconIsABundledDrawingNotThePlaceholder) {
    for (Tool tool : Tool::allCases()) {
        EXPECT_TRUE(Symbols::hasEntry(tool.symbol())) << tool.symbol().toStdString();
        EXPECT_TRUE(QFile::exists(Symbols::resourcePath(tool.symbol()))) << tool.symbol().toStdString();
    }
}

TEST(ToolCatalogueTest, OnlyTheExactIdentifierNamesATool) {
    EXPECT_EQ(Tool::fromRawValue(QStringLiteral("psso")), Tool(Tool::psso));
    for (const QString& other : {QStringLiteral("PSSO"), QString(), QStringLiteral("Platform SSO"),
                                 QStringLiteral(" psso"), QStringLiteral("psso ")})
        EXPECT_EQ(Tool::fromRawValue(other), std::nullopt) << other.toStdString();
}

TEST(ToolCatalogueTest, GroupsInOrderWithTitlesTintsAndTools) {
    struct GroupRow {
        ToolGroup group;
        const char16_t* title;
        QColor tint;
        QList<Tool> tools;
    };
    const GroupRow rows[] = {
        {ToolGroup::profileHelpers,
         u"Profile helpers",
         QColor(0x0A, 0x84, 0xFF),
         {Tool::showMeYourID, Tool::backgroundItems, Tool::notifications, Tool::payloadBuilder}},
        {ToolGroup::identity,
         u"Identity",
         QColor(0x58, 0x56, 0xD6),
         {Tool::psso, Tool::tickets, Tool::enrollment}},
        {ToolGroup::fileVault,
         u"FileVault and Users",
         QColor(0xFF, 0x95, 0x00),
         {Tool::fileVault, Tool::users}},
        {ToolGroup::diagnostics,
         u"Diagnostics",
         QColor(0x34, 0xC7, 0x59),
         {Tool::securityPosture, Tool::verifiedTokens, Tool::profileViewer, Tool::appInventory,
          Tool::wifiRoamTest}},
        {ToolGroup::maintenance,
         u"Maintenance",
         QColor(0x8E, 0x8E, 0x93),
         {Tool::macHealth, Tool::networkCheck, Tool::resets, Tool::logCollector, Tool::scriptRunner}},
        {ToolGroup::jamf,
         u"Jamf",
         QColor(0x30, 0xB0, 0xC7),
         {Tool::jamfConnections, Tool::computerLookup, Tool::jamfConnect, Tool::jamfProtect,
          Tool::profileToBlueprint, Tool::iconUploader}},
    };
    ASSERT_EQ(ToolGroup::allCases().size(), std::ssize(rows));
    QList<Tool> joined;
    for (int i = 0; i < ToolGroup::allCases().size(); ++i) {
        const GroupRow& row = rows[i];
        const ToolGroup group = ToolGroup::allCases()[i];
        SCOPED_TRACE(text(row.title).toStdString());
        EXPECT_EQ(group, row.group);
        EXPECT_EQ(group.rawValue(), text(row.title));
        EXPECT_EQ(ToolGroup::fromRawValue(text(row.title)), group);
        EXPECT_EQ(group.tint(), row.tint);
        EXPECT_EQ(Tool::tools(group), row.tools);
        for (Tool tool : row.tools)
            EXPECT_EQ(tool.group(), group);
        joined += Tool::tools(group);
    }
    EXPECT_EQ(joined, Tool::allCases());
}

TEST(ToolCatalogueTest, AGroupIsNamedByItsTitleNotItsCaseName) {
    EXPECT_EQ(ToolGroup::fromRawValue(QStringLiteral("fileVault")), std::nullopt);
    EXPECT_EQ(ToolGroup::fromRawValue(QStringLiteral("jamf")), std::nullopt);
    EXPECT_EQ(Tool::tools(ToolGroup::fileVault), (QList<Tool>{Tool::fileVault, Tool::users}));
    EXPECT_EQ(Tool(Tool::fileVault).title(), QStringLiteral("FileVault Tools"));
}

TEST(ToolCatalogueTest, InstalledCatalogueDescribesEveryToolToThePageKit) {
    BuiltInToolCatalogue::install();
    const ToolCatalogue& shared = ToolCatalogue::shared();
    for (Tool tool : Tool::allCases()) {
        const std::optional<ToolInfo> info = shared.tool(tool.rawValue());
        ASSERT_TRUE(info) << tool.rawValue().toStdString();
        EXPECT_EQ(info->id, tool.rawValue());
        EXPECT_EQ(info->title, tool.title());
        EXPECT_EQ(info->blurb, tool.blurb());
        EXPECT_EQ(info->symbol, tool.symbol());
        EXPECT_EQ(info->groupTitle, tool.group().title());
    }
    EXPECT_EQ(shared.tool(QStringLiteral("Platform SSO")), std::nullopt);
    ToolCatalogue::install(nullptr);
}

} // namespace
