#include "Tool.h"

#include <QHash>

namespace {
struct ToolData {
    const char16_t* id;
    const char16_t* title;
    const char16_t* symbol;
    ToolGroup::Case group;
    const char16_t* shortLabel;
    const char16_t* blurb;
};

// In the order of Tool::Case.
constexpr ToolData tools[] = {
    {u"showMeYourID", u"Show Me Your ID", u"person.text.rectangle", ToolGroup::profileHelpers, u"Show ID",
     u"Drop an app to get its Bundle ID, Team ID and code signature."},
    {u"backgroundItems", u"Approved Background Items", u"gearshape.2", ToolGroup::profileHelpers,
     u"Bkgd Items", u"Approved background items for the current user, for config profiles."},
    {u"notifications", u"Approved Notifications", u"bell.badge", ToolGroup::profileHelpers, u"Notifs",
     u"Apps with notification settings, for pre-approving in config profiles."},
    {u"payloadBuilder", u"PPPC Payload Builder", u"doc.badge.gearshape", ToolGroup::profileHelpers,
     u"Payloads", u"Build PPPC, managed login item and notification profiles from dropped apps."},
    {u"psso", u"Platform SSO", u"person.badge.key", ToolGroup::identity, u"PSSO",
     u"Platform SSO registration state, recent logs and debug logging."},
    {u"tickets", u"SSO and Kerberos Tickets", u"ticket", ToolGroup::identity, u"Kerberos",
     u"Configured SSO realms and current Kerberos tickets."},
    {u"enrollment", u"Enrollment", u"checkmark.seal", ToolGroup::identity, u"Enrollment",
     u"Automated Device Enrollment, user approval and the management server."},
    {u"fileVault", u"FileVault Tools", u"lock.rotation", ToolGroup::fileVault, u"FileVault",
     u"Authenticated restart, FileVault users, recovery key and Remote Management."},
    {u"users", u"Users", u"person.2", ToolGroup::fileVault, u"Users",
     u"Add, delete and reset local accounts, admin rights and Secure Tokens."},
    {u"securityPosture", u"Security Posture", u"lock.shield", ToolGroup::diagnostics, u"Security",
     u"FileVault, SIP, Gatekeeper, firewall, Secure Boot and Secure Token in one report."},
    {u"verifiedTokens", u"Verified Tokens", u"key.viewfinder", ToolGroup::diagnostics, u"Tokens",
     u"Bootstrap Token status and Volume Ownership users."},
    {u"profileViewer", u"Profile Viewer", u"list.bullet.rectangle", ToolGroup::diagnostics, u"Profiles",
     u"Every installed configuration profile and its payloads, with secrets redacted."},
    {u"appInventory", u"App Inventory", u"square.grid.2x2", ToolGroup::diagnostics, u"Apps",
     u"Every installed app with version, Team ID, notarization and architecture."},
    {u"wifiRoamTest", u"Wi-Fi Debug Test", u"wifi.exclamationmark", ToolGroup::diagnostics, u"Wi-Fi Test",
     u"Walk a path with Wi-Fi 6E on, then off, with Wi-Fi logging, and zip it for the wireless team."},
    {u"macHealth", u"Mac Health", u"stethoscope", ToolGroup::maintenance, u"Health",
     u"Model, serial, macOS, uptime, disk and battery on one page for a ticket."},
    {u"networkCheck", u"Network Check", u"network", ToolGroup::maintenance, u"Network",
     u"Reachability of your device management server and Apple enrollment, update and push hosts."},
    {u"resets", u"Resets", u"arrow.counterclockwise", ToolGroup::maintenance, u"Resets",
     u"DNS, Launch Services, icon cache, Spotlight and Dock resets."},
    {u"logCollector", u"Log Collector", u"archivebox", ToolGroup::maintenance, u"Logs",
     u"Zip the logs support asks for, with an optional sysdiagnose, to the Desktop."},
    {u"scriptRunner", u"Script Runner", u"terminal", ToolGroup::maintenance, u"Scripts",
     u"Run a shell script as you or as root, with optional policy parameters and a saved library."},
    {u"jamfConnections", u"Jamf Pro Connections", u"server.rack", ToolGroup::jamf, u"Servers",
     u"Your Jamf Pro servers, saved once. Computer Lookup, Icon Uploader and Ondrel use the active one."},
    {u"computerLookup", u"Computer Lookup", u"magnifyingglass.circle", ToolGroup::jamf, u"Lookup",
     u"Find a Mac in Jamf Pro, see its state, LAPS password and FileVault key, and send a blank push."},
    {u"jamfConnect", u"Jamf Connect", u"person.badge.key.fill", ToolGroup::jamf, u"Connect",
     u"Is Jamf Connect installed, running the login window, managed by a profile, and who is signed in."},
    {u"jamfProtect", u"Jamf Protect", u"shield.lefthalf.filled", ToolGroup::jamf, u"Protect",
     u"Is Jamf Protect installed, its system extension active, and is the agent Protected."},
    {u"profileToBlueprint", u"Profile to Blueprint", u"arrow.triangle.branch", ToolGroup::jamf, u"Blueprint",
     u"Move a Jamf Pro profile or .mobileconfig to a blueprint: test it, deploy it, retire the old one."},
    {u"iconUploader", u"Icon Uploader", u"square.and.arrow.up.on.square", ToolGroup::jamf, u"Icons",
     u"Bulk-upload icons to Jamf Pro and export the icon URLs."},
};

static_assert(std::size(tools) == Tool::iconUploader + 1);

const ToolData& data(Tool tool) {
    return tools[tool.value()];
}
} // namespace

QString Tool::rawValue() const {
    return QString::fromUtf16(data(*this).id);
}

QString Tool::title() const {
    return QString::fromUtf16(data(*this).title);
}

QString Tool::symbol() const {
    return QString::fromUtf16(data(*this).symbol);
}

QString Tool::blurb() const {
    return QString::fromUtf16(data(*this).blurb);
}

ToolGroup Tool::group() const {
    return data(*this).group;
}

QString Tool::shortLabel() const {
    return QString::fromUtf16(data(*this).shortLabel);
}

ToolInfo Tool::info() const {
    ToolInfo info;
    info.id = rawValue();
    info.title = title();
    info.blurb = blurb();
    info.symbol = symbol();
    info.groupTitle = group().title();
    return info;
}

std::optional<Tool> Tool::fromRawValue(const QString& raw) {
    for (Tool tool : allCases())
        if (tool.rawValue() == raw)
            return tool;
    return std::nullopt;
}

const QList<Tool>& Tool::allCases() {
    static const QList<Tool> all = [] {
        QList<Tool> list;
        for (int i = 0; i <= iconUploader; ++i)
            list.append(Tool(static_cast<Case>(i)));
        return list;
    }();
    return all;
}

QList<Tool> Tool::tools(ToolGroup group) {
    QList<Tool> list;
    for (Tool tool : allCases())
        if (tool.group() == group)
            list.append(tool);
    return list;
}

size_t qHash(Tool tool, size_t seed) {
    return qHash(tool.rawValue(), seed);
}
