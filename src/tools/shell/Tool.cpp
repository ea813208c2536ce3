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

struct GuideData {
    const char16_t* whenToUse;
    // Three or four; the unused last one is null.
    const char16_t* steps[4];
};

// In the order of Tool::Case.
constexpr GuideData guides[] = {
    {u"You need an app's Bundle ID or Team ID for a profile, a Jamf policy or an allow list.",
     {u"Drag an app from Applications onto the box.", u"Copy the Bundle ID or Team ID you need.",
      u"Optional: save the app's icon to the Desktop for Self Service."}},
    {u"A user sees \"Background item added\" alerts, or you're building a profile to approve login items.",
     {u"Click List Background Items and enter an admin password.",
      u"Read the list of approved items for this user.",
      u"Use the Team IDs or bundle IDs in a managed login items profile (PPPC Payload Builder > Login "
      u"Items)."}},
    {u"You want to see which apps on this Mac have notification settings before pre-approving them.",
     {u"Click Read Notification Settings.", u"Note the bundle IDs of apps you want to allow.",
      u"Build the profile in PPPC Payload Builder > Notifications."}},
    {u"An app needs privacy permissions (Full Disk Access, Accessibility and so on), managed login items or "
     u"notifications approved by profile.",
     {u"Pick what you're building: PPPC, Login Items or Notifications.",
      u"Drop the app (from Applications) into the Apps box.", u"Choose the settings for each app.",
      u"Save the profile to the Desktop, or send it straight to Jamf at the bottom."}},
    {u"Users can't sign in with Platform SSO, or you need to confirm a Mac registered correctly.",
     {u"Click PSSO Status and look at the Device and User sections. (null) means not registered.",
      u"If it's broken, open Users & Groups and use Repair under Network Account Server.",
      u"Still stuck? Turn on debug logging, reproduce the problem, then use Log Collector."}},
    {u"Single sign-on to internal sites or file shares isn't working and you suspect Kerberos.",
     {u"Click Check Tickets.", u"An empty realm list means no Kerberos SSO extension is set up on this Mac.",
      u"Use Realm Details for site and password-expiry information."}},
    {u"You need to know whether this Mac is enrolled, how it enrolled, and which server manages it.",
     {u"Click Enrollment Status.",
      u"Check \"Enrolled via DEP\" and \"MDM enrollment\". User Approved is required for most management.",
      u"To force a check-in, use Computer Lookup > Blank Push; a Mac can't trigger it itself."}},
    {u"You need to restart a FileVault Mac without someone at the keyboard, or fix who can unlock the disk.",
     {u"Check the status card: is FileVault on, and who can unlock the disk?",
      u"Under \"Who is doing this\", pick a FileVault user and type their password.",
      u"Choose the action. Anything destructive asks you to click twice."}},
    {u"You need to add, remove or fix a local account, or give someone a Secure Token.",
     {u"Click a user in the list to see what you can do to it.",
      u"Pick an action. A form opens with only what that action needs.",
      u"Actions that touch passwords need an admin with a Secure Token to approve them."}},
    {u"You want a quick yes or no on this Mac's core security settings, for a ticket or an audit.",
     {u"Click Run Checks.", u"Green is good, red needs attention.",
      u"Save the report to the Desktop and attach it to the ticket."}},
    {u"A FileVault, Secure Token or software update problem points at the Bootstrap Token or volume owners.",
     {u"Click Check This Mac and enter an admin password.",
      u"\"Escrowed to server: YES\" means the Bootstrap Token is with Jamf.",
      u"Volume owners are the accounts that can approve updates on Apple silicon."}},
    {u"You need to see exactly which profiles and settings are installed on this Mac.",
     {u"Click Load All Profiles and enter an admin password (or My Profiles Only, no password).",
      u"Search or click a profile to see its settings.", u"Passwords and secrets are always hidden."}},
    {u"You need a list of installed apps, or want to spot Intel-only, unsigned or untrusted apps.",
     {u"Click Scan Apps (about a minute).", u"Use the filters to find Intel-only, rejected or unsigned apps.",
      u"Right-click an app to copy its IDs, or save the list as a CSV."}},
    {u"A Mac drops or stalls on Wi-Fi as someone walks between access points, and the wireless team needs "
     u"logs from a controlled test.",
     {u"Set Wi-Fi 6E mode on the Mac (System Settings > Wi-Fi > Details), pick the same mode here, and fill "
      u"in the walking path and symptom.",
      u"Click Start Test, then walk the path while the wireless team watches.",
      u"Click Stop and Collect as soon as the problem happens. It takes a few minutes.",
      u"Repeat with the other 6E mode, then click Zip for the Wireless Team."}},
    {u"You're opening a ticket and need the Mac's basic facts in one place.",
     {u"It reads the Mac when you open the page.",
      u"Check disk space and battery first; they cause the most tickets.",
      u"Save the report to the Desktop for the ticket."}},
    {u"A Mac won't enroll, check in or get updates, and you suspect the network or a firewall.",
     {u"Type your device management server URL if it isn't filled in.", u"Click Run Check.",
      u"Red on port 5223 almost always means a firewall is blocking Apple push. Send the report to the "
      u"network team."}},
    {u"Something is stuck (wrong app opens files, missing icons, broken search, odd DNS) and a reset is the "
     u"usual fix.",
     {u"Find the problem you're seeing in the list.",
      u"Click its button. Some ask for an admin password; the risky ones ask you to click twice.",
      u"Restart the affected app afterwards."}},
    {u"Apple, your device management vendor or a senior engineer asked you for logs.",
     {u"Pick how many hours of logs (1 hour is usually enough).",
      u"Tick sysdiagnose only if Apple or your vendor asked for one; it takes several minutes.",
      u"Click Collect Logs. The zip appears on your Desktop."}},
    {u"You want to test a script before deploying it from your device management tool, or run a one-off fix.",
     {u"Paste a script, open a file, or pick one from the Library.",
      u"Leave Run as root off unless the script needs it. Turn on policy parameters only if your tool passes "
      u"them ($4 onward in Jamf Pro).",
      u"Click Run and read the output and exit code below."}},
    {u"You're setting up the Jamf Pro servers the other tools talk to, or switching between them.",
     {u"Add a server: its URL, an API client ID and the client secret (kept in your Keychain).",
      u"Test it, then make it the active connection.",
      u"Computer Lookup, Icon Uploader and Ondrel now use that server."}},
    {u"You need a computer's details, its local admin (LAPS) password or FileVault recovery key from Jamf "
     u"Pro, or want it to check in now.",
     {u"Type part of the computer's name or its serial number, then press Return.",
      u"Click a result to see its details.",
      u"Under Passwords and keys, click Show Password or Show Recovery Key twice. Jamf Pro records each "
      u"view.",
      u"Use Blank Push to make it check in now."}},
    {u"Someone can't sign in at the login window or the Jamf Connect menu bar app, or passwords aren't "
     u"syncing.",
     {u"Click Run Checks. No password needed.",
      u"Red rows need attention. A Mac on Platform SSO shows the macOS login window, which is expected.",
      u"Click Show Recent Logs for Jamf Connect's own log entries, or save the report for the ticket."}},
    {u"Jamf Protect shows this Mac as unhealthy or not checking in, or you need to confirm it's protected.",
     {u"Click Run Checks.", u"If agent status needs an admin, click Read Agent Status as Admin.",
      u"Status should read Protected. Save the report for the ticket."}},
    {u"You're moving a Jamf Pro configuration profile to a blueprint (Jamf's declarative management).",
     {u"Start with Check All Profiles to see which profiles can move as they are. Nothing deploys.",
      u"Click Convert… on a Ready row (or load a profile or drop a .mobileconfig below).",
      u"Read \"What converts\". Anything orange or red needs a decision.",
      u"Pick groups, start with \"Create only\" to test, then deploy when you're happy."}},
    {u"You have a folder of app icons for Self Service or Setup Manager and don't want to upload them one by "
     u"one.",
     {u"Add your Jamf Pro connection (one time).", u"Choose the folder of icons.",
      u"Click Upload Icons. A CSV of icon URLs lands on the Desktop (in your home folder when there "
      u"is no Desktop folder)."}},
};

static_assert(std::size(guides) == Tool::iconUploader + 1);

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

QString Tool::whenToUse() const {
    return QString::fromUtf16(guides[value()].whenToUse);
}

QStringList Tool::steps() const {
    QStringList list;
    for (const char16_t* step : guides[value()].steps)
        if (step)
            list.append(QString::fromUtf16(step));
    return list;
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
    info.whenToUse = whenToUse();
    info.steps = steps();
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
