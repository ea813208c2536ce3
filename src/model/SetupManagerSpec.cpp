#include "SetupManagerSpec.h"

namespace {
using Kind = KeySpec::Kind;

constexpr const char* kBranding = "Branding & Messages";
constexpr const char* kActions = "Actions";
constexpr const char* kUserEntry = "User Entry";
constexpr const char* kFinish = "Finish, Help & Settings";

QString doc(const char* anchor) {
    return QStringLiteral("https://github.com/jamf/Setup-Manager/blob/main/ConfigurationProfile.md#") +
           QLatin1String(anchor);
}

const QString& userEntryDoc() {
    static const QString link = doc("userentry");
    return link;
}

KeySpec userEntryField(const QString& key, const QString& title) {
    static const KeySpecList children{
        {.key = "default",
         .title = "Default",
         .kind = Kind::localizedString(),
         .description = "A default value filled into the field. A bare string for the whole field is "
                        "shorthand for this key.",
         .docURL = userEntryDoc()},
        {.key = "placeholder",
         .title = "Placeholder",
         .kind = Kind::localizedString(),
         .description = "Hint text shown in the field while it is empty.",
         .docURL = userEntryDoc()},
        {.key = "options",
         .title = "Options",
         .kind = Kind::stringArray(),
         .description = "A list of choices shown as a menu instead of a text field. The first option is "
                        "selected by default.",
         .docURL = userEntryDoc()},
        {.key = "validation",
         .title = "Validation",
         .kind = Kind::string(),
         .description =
             "A regular expression that must match the entire entered string, e.g. [A-Z]{3}\\d{5}.",
         .placeholder = "[A-Z]{3}\\d{5}",
         .docURL = userEntryDoc()},
        {.key = "validationMessage",
         .title = "Validation Message",
         .kind = Kind::localizedString(),
         .description = "The message shown when the entered text does not match the validation expression.",
         .docURL = userEntryDoc()},
        {.key = "label",
         .title = "Label",
         .kind = Kind::localizedString(),
         .description = "Overrides the label shown for the field. The key written to the user data file does "
                        "not change.",
         .docURL = userEntryDoc()},
    };
    return {.key = key,
            .title = title,
            .kind = Kind::dict(children),
            .description =
                "Prompt for " + title + ". Provide at least one of default, placeholder, or options.",
            .docURL = userEntryDoc()};
}
} // namespace

namespace SetupManagerSpec {

const QList<std::pair<QString, QString>>& userEntryFields() {
    static const QList<std::pair<QString, QString>> fields{
        {"userID", "User ID"},
        {"email", "Email"},
        {"endUsername", "Account Name"},
        {"realname", "Full Name"},
        {"position", "Position"},
        {"phone", "Phone"},
        {"department", "Department"},
        {"building", "Building"},
        {"room", "Room"},
        {"assetTag", "Asset Tag"},
        {"computerName", "Computer Name"},
    };
    return fields;
}

const KeySpecList& actionSpec() {
    static const KeySpecList list{
        {.key = "label",
         .title = "Label",
         .kind = Kind::localizedString(),
         .description = "The label shown with the action's tile.",
         .required = true,
         .docURL = doc("label"),
         .supportsSubstitutions = true},
        {.key = "icon",
         .title = "Icon",
         .kind = Kind::iconSource(),
         .description = "The icon of the action's tile: an image path or URL, an app path, name: and an "
                        "asset name, or symbol: and an SF Symbol name.",
         .docURL = doc("icon-1")},
        {.key = "tileColor",
         .title = "Tile Color",
         .kind = Kind::color(),
         .description =
             "This action's background color, overriding the top-level tileColor. Use ##background for the "
             "window color, ##automatic to average the icon's color, or ##clear for no tile.",
         .introducedIn = "1.4",
         .docURL = doc("tilecolor-1")},
        {.key = "shell",
         .title = "Shell: Command",
         .kind = Kind::string(),
         .description = "The command or script that a shell action runs, given by its full path.",
         .placeholder = "/usr/local/bin/script.sh",
         .docURL = doc("shell")},
        {.key = "arguments",
         .title = "Arguments",
         .kind = Kind::stringArray(),
         .description =
             "Arguments passed to the shell command, or to Installomator for an installomator action.",
         .docURL = doc("arguments")},
        {.key = "requiresRoot",
         .title = "Shell: Requires Root",
         .kind = Kind::boolean(),
         .description = "Runs the shell command as root. When false, the command runs as the current user.",
         .defaultValue = false,
         .docURL = doc("requiresroot")},
        {.key = "policy",
         .title = "Jamf Pro Policy Trigger",
         .kind = Kind::string(),
         .description = "The custom trigger of the Jamf Pro policy that this action runs.",
         .placeholder = "install_app",
         .jamfProOnly = true,
         .docURL = doc("policy")},
        {.key = "watchPath",
         .title = "Watch Path",
         .kind = Kind::string(),
         .description = "A path that Setup Manager watches. The action completes when the item appears, or "
                        "disappears when wait is whileExists.",
         .placeholder = "/Applications/App.app",
         .docURL = doc("watchpath")},
        {.key = "wait",
         .title = "Wait",
         .kind = Kind::string(),
         .description = "For a watchPath action: untilExists or whileExists. For a wait action: the number "
                        "of seconds to wait as an integer.",
         .docURL = doc("wait")},
        {.key = "timeout",
         .title = "Watch Path: Timeout",
         .kind = Kind::integer(),
         .description = "Seconds a watchPath action waits for its path before it gives up.",
         .defaultValue = 600,
         .docURL = doc("timeout")},
        {.key = "waitForUserEntry",
         .title = "Wait for User Entry",
         .kind = Kind::string(),
         .description = "Value is ignored. If this action is reached before the user entry is completed, "
                        "Setup Manager waits until the user clicks Save, then sets the computer name and "
                        "runs a recon so later policies can be scoped to the entered data.",
         .defaultValue = "",
         .jamfProOnly = true,
         .docURL = doc("waitforuserentry")},
        {.key = "recon",
         .title = "Jamf Inventory Update",
         .kind = Kind::string(),
         .description = "Value is ignored. Runs a Jamf inventory update. Mainly for troubleshooting; Setup "
                        "Manager already runs recon before and after the actions.",
         .defaultValue = "",
         .jamfProOnly = true,
         .docURL = doc("recon")},
        {.key = "installomator",
         .title = "Installomator Label",
         .kind = Kind::string(),
         .description = "The Installomator label to install. Setup Manager installs it through Installomator "
                        "and adds NOTIFY=silent unless the arguments override it.",
         .placeholder = "googlechromepkg",
         .docURL = doc("installomator")},
    };
    return list;
}

const KeySpecList& userEntrySpec() {
    static const KeySpecList list = [] {
        KeySpecList l{
            {.key = "showForUserIDs",
             .title = "Show for User IDs",
             .kind = Kind::stringArray(),
             .description = "When set together with the top-level enrollmentUserID, the user entry UI is "
                            "only shown for the listed user emails.",
             .docURL = doc("showforuserids")},
        };
        for (const auto& [key, title] : userEntryFields())
            l.append(userEntryField(key, title));
        return l;
    }();
    return list;
}

const KeySpecList& helpSpec() {
    static const KeySpecList list{
        {.key = "title",
         .title = "Help Title",
         .kind = Kind::localizedString(),
         .description = "The title of the help window.",
         .docURL = doc("help")},
        {.key = "message",
         .title = "Help Message",
         .kind = Kind::localizedString(),
         .description = "The text shown in the help window.",
         .docURL = doc("help"),
         .supportsMarkdown = true},
        {.key = "url",
         .title = "Help URL",
         .kind = Kind::localizedString(),
         .description = "A link shown in the help window, for example to a help-desk page; it is also "
                        "offered as a QR code.",
         .placeholder = "https://help.example.com/setup",
         .docURL = doc("help")},
    };
    return list;
}

const KeySpecList& webhooksSpec() {
    static const KeySpecList list{
        {.key = "started",
         .title = "Started",
         .kind = Kind::stringOrArray(),
         .description =
             "Webhook URL, or an array of URLs, called when Setup Manager starts its workflow. An array item "
             "may also be a dict of kind (teams or slack) and url for services that need a specific payload.",
         .docURL = doc("webhooks")},
        {.key = "finished",
         .title = "Finished",
         .kind = Kind::stringOrArray(),
         .description = "Webhook URL, or an array of URLs, called when Setup Manager finishes its workflow. "
                        "An array item may also be a dict of kind (teams or slack) and url for services that "
                        "need a specific payload.",
         .docURL = doc("webhooks")},
        {.key = "DEBUG",
         .title = "Send in Debug Mode",
         .kind = Kind::boolean(),
         .description = "Webhooks are not sent when the top-level DEBUG is true. Set this key inside the "
                        "webhooks dict to send them anyway and to log full URLs.",
         .defaultValue = false,
         .docURL = doc("webhooks-in-debug-mode")},
    };
    return list;
}

const KeySpecList& networkCheckSpec() {
    static const KeySpecList list{
        {.key = "host",
         .title = "Host",
         .kind = Kind::string(),
         .description = "The host name whose reachability Setup Manager checks.",
         .placeholder = "jamf.example.com",
         .required = true,
         .docURL = doc("networkcheck")},
        {.key = "port",
         .title = "Port",
         .kind = Kind::integer(),
         .description = "The port of the host to connect to.",
         .defaultValue = 443,
         .docURL = doc("networkcheck")},
        {.key = "protocol",
         .title = "Protocol",
         .kind = Kind::enumeration({"tcp", "udp"}, {"TCP", "UDP"}),
         .description = "The protocol used to reach the host.",
         .defaultValue = "tcp",
         .docURL = doc("networkcheck")},
        {.key = "label",
         .title = "Label",
         .kind = Kind::localizedString(),
         .description = "The name shown for this check in place of the host name.",
         .docURL = doc("networkcheck")},
    };
    return list;
}

const KeySpecList& keys() {
    static const KeySpecList list{
        {.key = "DEBUG",
         .title = "Debug Mode",
         .kind = Kind::boolean(),
         .description = "When true, Setup Manager skips the actions that change software or settings, and "
                        "the user can start it by hand to test a configuration.",
         .defaultValue = false,
         .docURL = doc("debug")},
        {.key = "simulateMDM",
         .title = "Simulate MDM",
         .kind = Kind::enumeration({"Jamf Pro", "Jamf School"}, {"Jamf Pro", "Jamf School"}),
         .description =
             "In debug mode, the management service Setup Manager pretends the Mac is enrolled in.",
         .docURL = doc("simulatemdm")},
        {.key = "hideDebugLabel",
         .title = "Hide Debug Label",
         .kind = Kind::boolean(),
         .description = "Hides the label that marks the window while Setup Manager runs in debug mode.",
         .defaultValue = false,
         .docURL = doc("hidedebuglabel")},
        {.key = "title",
         .title = "Title",
         .kind = Kind::localizedString(),
         .description = "The title shown at the top of the Setup Manager window.",
         .defaultValue = "Welcome to Setup Manager",
         .placeholder = "Welcome to your new Mac!",
         .docURL = doc("title"),
         .supportsSubstitutions = true,
         .designedSection = kBranding},
        {.key = "icon",
         .title = "Icon",
         .kind = Kind::iconSource(),
         .description = "The icon shown at the top of the window, at most 700x128 pixels.",
         .defaultValue = "name:AppIcon",
         .docURL = doc("icon"),
         .designedSection = kBranding},
        {.key = "message",
         .title = "Message",
         .kind = Kind::localizedString(),
         .description = "The message shown under the title while the actions run.",
         .defaultValue = "Setup Manager is configuring your Mac…",
         .placeholder = "Preparing your new %model%. **Please be patient.**",
         .docURL = doc("message"),
         .supportsMarkdown = true,
         .supportsSubstitutions = true,
         .designedSection = kBranding},
        {.key = "banner",
         .title = "Banner",
         .kind = Kind::iconSource(),
         .description = "A banner image of 800x233 pixels at the top of the window. It replaces the title "
                        "and icon when those are unset.",
         .placeholder = "https://… (800×233, replaces title/icon if they are unset)",
         .introducedIn = "1.4",
         .docURL = doc("banner"),
         .designedSection = kBranding},
        {.key = "background",
         .title = "Background",
         .kind = Kind::iconSource(),
         .description = "An image or a color that covers the whole screen behind the Setup Manager window.",
         .placeholder = "https://… image URL or ##color",
         .docURL = doc("background"),
         .designedSection = kBranding},
        {.key = "runAt",
         .title = "Run At",
         .kind = Kind::enumeration({"enrollment", "loginwindow"}, {"Enrollment", "Login Window"}),
         .description = "When Setup Manager starts: right after its package is installed during enrollment, "
                        "or at the login window.",
         .defaultValue = "enrollment",
         .docURL = doc("runat"),
         .designedSection = kFinish},
        {.key = "enrollmentActions",
         .title = "Enrollment Actions",
         .kind = Kind::dictArray(actionSpec()),
         .description =
             "The list of actions to perform, in order. Each action has a label and icon plus exactly one "
             "kind: shell, policy, watchPath, wait, waitForUserEntry, recon, or installomator.",
         .required = true,
         .docURL = doc("enrollmentactions"),
         .designedSection = kActions},
        {.key = "userEntry",
         .title = "User Entry",
         .kind = Kind::dict(userEntrySpec()),
         .description =
             "When present, Setup Manager prompts for user data while the actions run. Only fields whose key "
             "exists are shown; an empty dict shows an empty form with a Save button.",
         .docURL = userEntryDoc(),
         .designedSection = kUserEntry},
        {.key = "help",
         .title = "Help",
         .kind = Kind::dict(helpSpec()),
         .description =
             "Adds a help button to the window that opens a help window with this title, message and link.",
         .docURL = doc("help"),
         .designedSection = kFinish},
        {.key = "accentColor",
         .title = "Accent Color",
         .kind = Kind::color(),
         .description = "Accent color for buttons, progress bar, SF Symbol icons and other UI elements, as "
                        "#hex or ##named color. Can be a light/dark dict.",
         .placeholder = "#007AFF · ##green",
         .docURL = doc("accentcolor"),
         .designedSection = kBranding},
        {.key = "tileColor",
         .title = "Tile Color",
         .kind = Kind::color(),
         .description = "Background color for all action tiles unless an action overrides it. ##automatic "
                        "averages each tile's icon color.",
         .defaultValue = "##background",
         .placeholder = "##background · #hex · ##automatic",
         .introducedIn = "1.4",
         .docURL = doc("tilecolor"),
         .designedSection = kBranding},
        {.key = "finalCountdown",
         .title = "Final Countdown",
         .kind = Kind::integer(),
         .description = "Seconds before the final action is performed automatically. Set to -1 to disable "
                        "the countdown.",
         .defaultValue = 60,
         .docURL = doc("finalcountdown"),
         .designedSection = kFinish},
        {.key = "finalAction",
         .title = "Final Action",
         .kind = Kind::enumeration({"continue", "restart", "shutdown", "none"},
                                   {"Continue", "Restart", "Shut Down", "None"}),
         .description = "The action and button label shown when Setup Manager has completed. restart and "
                        "shutdown act immediately; none shows no button and relies on a finishedScript or "
                        "finishedTrigger to end the session.",
         .defaultValue = "continue",
         .docURL = doc("finalaction"),
         .designedSection = kFinish},
        {.key = "finishedScript",
         .title = "Finished Script",
         .kind = Kind::string(),
         .description =
             "The path of a root-owned script that Setup Manager runs after the workflow has finished.",
         .placeholder = "/Library/Management/finishedScript.sh",
         .docURL = doc("finishedscript")},
        {.key = "finishedTrigger",
         .title = "Finished Trigger",
         .kind = Kind::string(),
         .description = "A Jamf Pro policy trigger that Setup Manager runs after the workflow has finished.",
         .placeholder = "setup_manager_finished",
         .jamfProOnly = true,
         .docURL = doc("finishedtrigger")},
        {.key = "totalDownloadBytes",
         .title = "Total Download Bytes",
         .kind = Kind::integer(),
         .description = "An estimate of the bytes the actions download in total, used to show the expected "
                        "download time.",
         .defaultValue = 1000000000,
         .introducedIn = "0.8",
         .docURL = doc("totaldownloadbytes")},
        {.key = "computerID",
         .title = "Computer ID",
         .kind = Kind::string(),
         .description =
             "Payload variable providing the computer's identifier: $JSSID for Jamf Pro, %udid% for Jamf "
             "School. Shown in the About this Mac popup when option-clicked. Called jssID before v1.4.",
         .placeholder = "$JSSID",
         .deprecatedAliases = {"jssID"},
         .docURL = doc("computerid")},
        {.key = "enrollmentUserID",
         .title = "Enrollment User ID",
         .kind = Kind::string(),
         .description = "Set to $EMAIL to tell Setup Manager which user authenticated in enrollment "
                        "customization. Used with userEntry.showForUserIDs. Called userID before v1.4.",
         .placeholder = "$EMAIL",
         .jamfProOnly = true,
         .deprecatedAliases = {"userID"},
         .docURL = doc("enrollmentuserid")},
        {.key = "computerNameTemplate",
         .title = "Computer Name Template",
         .kind = Kind::string(),
         .description = "A template from which Setup Manager sets the computer name, with substitutions such "
                        "as %serial%.",
         .placeholder = "Mac-%serial:=6%",
         .jamfProOnly = true,
         .docURL = doc("computernametemplate"),
         .supportsSubstitutions = true,
         .designedSection = kFinish},
        {.key = "overrideSerialNumber",
         .title = "Override Serial Number",
         .kind = Kind::string(),
         .description = "A serial number shown in place of the Mac's own. For display only, such as "
                        "screenshots; nothing else uses it.",
         .placeholder = "ABC1DEFABC",
         .docURL = doc("overrideserialnumber")},
        {.key = "hideActionLabels",
         .title = "Hide Action Labels",
         .kind = Kind::boolean(),
         .description = "Hides the labels of the action tiles.",
         .defaultValue = false,
         .docURL = doc("hideactionlabels")},
        {.key = "actionOutputLogging",
         .title = "Action Output Logging",
         .kind = Kind::enumeration({"always", "error", "never"}, {"Always", "On Error", "Never"}),
         .description = "When Setup Manager writes the output of an action to its log: always, only when the "
                        "action fails, or never.",
         .defaultValue = "error",
         .docURL = doc("actionoutputlogging")},
        {.key = "networkQualityCheck",
         .title = "Network Quality Check",
         .kind = Kind::boolean(),
         .description = "Measures the quality of the network connection and shows the result in the network "
                        "information.",
         .defaultValue = true,
         .introducedIn = "1.4",
         .docURL = doc("networkqualitycheck")},
        {.key = "finishedMessage",
         .title = "Finished Message",
         .kind = Kind::localizedString(),
         .description = "The message shown when all actions have finished.",
         .placeholder = "**Finished** – Enjoy your %model%!",
         .introducedIn = "1.4",
         .docURL = doc("finishedmessage"),
         .supportsMarkdown = true,
         .supportsSubstitutions = true,
         .designedSection = kFinish},
        {.key = "startingMessage",
         .title = "Starting Message",
         .kind = Kind::localizedString(),
         .description =
             "The message shown while Setup Manager prepares the workflow, before the first action starts.",
         .defaultValue = "Getting Ready…",
         .introducedIn = "1.4.3",
         .docURL = doc("startingmessage"),
         .supportsMarkdown = true,
         .supportsSubstitutions = true},
        {.key = "webhooks",
         .title = "Webhooks",
         .kind = Kind::dict(webhooksSpec()),
         .description =
             "Web addresses that Setup Manager calls when its workflow starts and when it finishes.",
         .docURL = doc("webhooks")},
        {.key = "networkCheck",
         .title = "Network Check",
         .kind = Kind::dictArray(networkCheckSpec()),
         .description = "Hosts whose reachability Setup Manager checks and shows in the network information.",
         .docURL = doc("networkcheck")},
        {.key = "PLEASE_DO_NOT_TRACK",
         .title = "Do Not Track",
         .kind = Kind::boolean(),
         .description = "Suppresses the anonymous launch and completion tracking signal Setup Manager sends "
                        "to TelemetryDeck.",
         .defaultValue = false,
         .docURL = QStringLiteral("https://github.com/jamf/Setup-Manager/blob/main/Docs/Tracking.md")},
    };
    return list;
}

const DomainSpec& spec() {
    static const DomainSpec record{
        .domain = Domain::setupManager,
        .title = "Jamf Setup Manager (com.jamf.setupmanager)",
        .description = "Preference settings for Jamf Setup Manager, the enrollment progress window that runs "
                       "Jamf Pro policies, Installomator labels and shell commands during device setup.",
        .docURL = "https://github.com/jamf/Setup-Manager/blob/main/ConfigurationProfile.md",
        .keys = keys(),
        .preferredOrder = {"title",
                           "message",
                           "icon",
                           "banner",
                           "background",
                           "accentColor",
                           "tileColor",
                           "runAt",
                           "finalAction",
                           "finalCountdown",
                           "finishedMessage",
                           "startingMessage",
                           "computerNameTemplate",
                           "computerID",
                           "enrollmentUserID",
                           "totalDownloadBytes",
                           "hideActionLabels",
                           "networkQualityCheck",
                           "finishedScript",
                           "finishedTrigger",
                           "help",
                           "userEntry",
                           "enrollmentActions"},
        .lastKeys = {"enrollmentActions"},
    };
    return record;
}

} // namespace SetupManagerSpec
