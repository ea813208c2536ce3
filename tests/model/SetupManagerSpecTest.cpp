#include "CatalogChecks.h"

#include "model/SetupManagerSpec.h"

using Case = KeySpec::Kind::Case;
using std::nullopt;

namespace {
const QString branding = "Branding & Messages";
const QString finish = "Finish, Help & Settings";
} // namespace

TEST(SetupManagerSpec, TopLevelKeysMatchTheDocumentedTable) {
    expectRows(
        SetupManagerSpec::keys(),
        {
            {"DEBUG", "Debug Mode", Case::boolean, false, nullopt, "", nullopt, nullopt},
            {"simulateMDM", "Simulate MDM", Case::enumeration, nullopt, nullopt, "", nullopt, nullopt},
            {"hideDebugLabel", "Hide Debug Label", Case::boolean, false, nullopt, "", nullopt, nullopt},
            {"title", "Title", Case::localizedString, "Welcome to Setup Manager", "Welcome to your new Mac!",
             "S", nullopt, branding},
            {"icon", "Icon", Case::iconSource, "name:AppIcon", nullopt, "", nullopt, branding},
            {"message", "Message", Case::localizedString, "Setup Manager is configuring your Mac…",
             "Preparing your new %model%. **Please be patient.**", "MS", nullopt, branding},
            {"banner", "Banner", Case::iconSource, nullopt,
             "https://… (800×233, replaces title/icon if they are unset)", "", "1.4", branding},
            {"background", "Background", Case::iconSource, nullopt, "https://… image URL or ##color", "",
             nullopt, branding},
            {"runAt", "Run At", Case::enumeration, "enrollment", nullopt, "", nullopt, finish},
            {"enrollmentActions", "Enrollment Actions", Case::dictArray, nullopt, nullopt, "R", nullopt,
             "Actions"},
            {"userEntry", "User Entry", Case::dict, nullopt, nullopt, "", nullopt, "User Entry"},
            {"help", "Help", Case::dict, nullopt, nullopt, "", nullopt, finish},
            {"accentColor", "Accent Color", Case::color, nullopt, "#007AFF · ##green", "", nullopt, branding},
            {"tileColor", "Tile Color", Case::color, "##background", "##background · #hex · ##automatic", "",
             "1.4", branding},
            {"finalCountdown", "Final Countdown", Case::integer, 60, nullopt, "", nullopt, finish},
            {"finalAction", "Final Action", Case::enumeration, "continue", nullopt, "", nullopt, finish},
            {"finishedScript", "Finished Script", Case::string, nullopt,
             "/Library/Management/finishedScript.sh", "", nullopt, nullopt},
            {"finishedTrigger", "Finished Trigger", Case::string, nullopt, "setup_manager_finished", "J",
             nullopt, nullopt},
            {"totalDownloadBytes", "Total Download Bytes", Case::integer, 1000000000, nullopt, "", "0.8",
             nullopt},
            {"computerID", "Computer ID", Case::string, nullopt, "$JSSID", "", nullopt, nullopt},
            {"enrollmentUserID", "Enrollment User ID", Case::string, nullopt, "$EMAIL", "J", nullopt,
             nullopt},
            {"computerNameTemplate", "Computer Name Template", Case::string, nullopt, "Mac-%serial:=6%", "JS",
             nullopt, finish},
            {"overrideSerialNumber", "Override Serial Number", Case::string, nullopt, "ABC1DEFABC", "",
             nullopt, nullopt},
            {"hideActionLabels", "Hide Action Labels", Case::boolean, false, nullopt, "", nullopt, nullopt},
            {"actionOutputLogging", "Action Output Logging", Case::enumeration, "error", nullopt, "", nullopt,
             nullopt},
            {"networkQualityCheck", "Network Quality Check", Case::boolean, true, nullopt, "", "1.4",
             nullopt},
            {"finishedMessage", "Finished Message", Case::localizedString, nullopt,
             "**Finished** – Enjoy your %model%!", "MS", "1.4", finish},
            {"startingMessage", "Starting Message", Case::localizedString, "Getting Ready…", nullopt, "MS",
             "1.4.3", nullopt},
            {"webhooks", "Webhooks", Case::dict, nullopt, nullopt, "", nullopt, nullopt},
            {"networkCheck", "Network Check", Case::dictArray, nullopt, nullopt, "", nullopt, nullopt},
            {"PLEASE_DO_NOT_TRACK", "Do Not Track", Case::boolean, false, nullopt, "", nullopt, nullopt},
        });
}

TEST(SetupManagerSpec, ActionKeysMatchTheDocumentedTable) {
    expectRows(
        SetupManagerSpec::actionSpec(),
        {
            {"label", "Label", Case::localizedString, nullopt, nullopt, "RS", nullopt, nullopt},
            {"icon", "Icon", Case::iconSource, nullopt, nullopt, "", nullopt, nullopt},
            {"tileColor", "Tile Color", Case::color, nullopt, nullopt, "", "1.4", nullopt},
            {"shell", "Shell: Command", Case::string, nullopt, "/usr/local/bin/script.sh", "", nullopt,
             nullopt},
            {"arguments", "Arguments", Case::stringArray, nullopt, nullopt, "", nullopt, nullopt},
            {"requiresRoot", "Shell: Requires Root", Case::boolean, false, nullopt, "", nullopt, nullopt},
            {"policy", "Jamf Pro Policy Trigger", Case::string, nullopt, "install_app", "J", nullopt,
             nullopt},
            {"watchPath", "Watch Path", Case::string, nullopt, "/Applications/App.app", "", nullopt, nullopt},
            {"wait", "Wait", Case::string, nullopt, nullopt, "", nullopt, nullopt},
            {"timeout", "Watch Path: Timeout", Case::integer, 600, nullopt, "", nullopt, nullopt},
            {"waitForUserEntry", "Wait for User Entry", Case::string, "", nullopt, "J", nullopt, nullopt},
            {"recon", "Jamf Inventory Update", Case::string, "", nullopt, "J", nullopt, nullopt},
            {"installomator", "Installomator Label", Case::string, nullopt, "googlechromepkg", "", nullopt,
             nullopt},
        });
    EXPECT_EQ(findKey(SetupManagerSpec::keys(), "enrollmentActions")->kind.itemSpec(),
              SetupManagerSpec::actionSpec());
}

TEST(SetupManagerSpec, NestedListsMatchTheDocumentation) {
    using namespace SetupManagerSpec;
    const auto help = helpSpec();
    expectRows(
        help,
        {
            {"title", "Help Title", Case::localizedString, nullopt, help[0].placeholder, "", nullopt,
             nullopt},
            {"message", "Help Message", Case::localizedString, nullopt, nullopt, "M", nullopt, nullopt},
            {"url", "Help URL", Case::localizedString, nullopt, help[2].placeholder, "", nullopt, nullopt},
        });
    EXPECT_TRUE(help[2].placeholder && help[2].placeholder->startsWith("https://"));
    expectRows(webhooksSpec(),
               {
                   {"started", "Started", Case::stringOrArray, nullopt, nullopt, "", nullopt, nullopt},
                   {"finished", "Finished", Case::stringOrArray, nullopt, nullopt, "", nullopt, nullopt},
                   {"DEBUG", "Send in Debug Mode", Case::boolean, false, nullopt, "", nullopt, nullopt},
               });
    const auto net = networkCheckSpec();
    expectRows(net, {
                        {"host", "Host", Case::string, nullopt, net[0].placeholder, "R", nullopt, nullopt},
                        {"port", "Port", Case::integer, 443, nullopt, "", nullopt, nullopt},
                        {"protocol", "Protocol", Case::enumeration, "tcp", nullopt, "", nullopt, nullopt},
                        {"label", "Label", Case::localizedString, nullopt, nullopt, "", nullopt, nullopt},
                    });
    EXPECT_TRUE(net[0].placeholder && !net[0].placeholder->isEmpty());
    EXPECT_EQ(net[2].kind.values(), (QStringList{"tcp", "udp"}));
    EXPECT_EQ(net[2].kind.titles(), (QStringList{"TCP", "UDP"}));

    const auto& top = keys();
    EXPECT_EQ(findKey(top, "userEntry")->kind.children(), userEntrySpec());
    EXPECT_EQ(findKey(top, "help")->kind.children(), helpSpec());
    EXPECT_EQ(findKey(top, "webhooks")->kind.children(), webhooksSpec());
    EXPECT_EQ(findKey(top, "networkCheck")->kind.itemSpec(), networkCheckSpec());
}

TEST(SetupManagerSpec, UserEntryHasOnePromptFieldPerPairInOrder) {
    const auto& spec = SetupManagerSpec::userEntrySpec();
    ASSERT_EQ(spec.size(), 12);
    EXPECT_EQ(spec[0].key, "showForUserIDs");
    EXPECT_EQ(spec[0].title, "Show for User IDs");
    EXPECT_EQ(spec[0].kind.kindCase(), Case::stringArray);
    EXPECT_EQ(spec[0].description, "When set together with the top-level enrollmentUserID, the user entry UI "
                                   "is only shown for the listed user emails.");

    const QList<std::pair<QString, QString>> fields{{"userID", "User ID"},
                                                    {"email", "Email"},
                                                    {"endUsername", "Account Name"},
                                                    {"realname", "Full Name"},
                                                    {"position", "Position"},
                                                    {"phone", "Phone"},
                                                    {"department", "Department"},
                                                    {"building", "Building"},
                                                    {"room", "Room"},
                                                    {"assetTag", "Asset Tag"},
                                                    {"computerName", "Computer Name"}};
    EXPECT_EQ(SetupManagerSpec::userEntryFields(), fields);
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const KeySpec& f = spec[i + 1];
        SCOPED_TRACE(f.key.toStdString());
        EXPECT_EQ(f.key, fields[i].first);
        EXPECT_EQ(f.title, fields[i].second);
        EXPECT_EQ(f.description, "Prompt for " + fields[i].second +
                                     ". Provide at least one of default, placeholder, or options.");
        EXPECT_EQ(f.docURL, spec[1].docURL);
        EXPECT_FALSE(f.required || f.jamfProOnly || f.supportsMarkdown || f.supportsSubstitutions);
        EXPECT_FALSE(f.defaultValue || f.placeholder || f.introducedIn || f.designedSection);
        EXPECT_TRUE(f.deprecatedAliases.isEmpty());
        expectRows(
            f.kind.children(),
            {
                {"default", "Default", Case::localizedString, nullopt, nullopt, "", nullopt, nullopt},
                {"placeholder", "Placeholder", Case::localizedString, nullopt, nullopt, "", nullopt, nullopt},
                {"options", "Options", Case::stringArray, nullopt, nullopt, "", nullopt, nullopt},
                {"validation", "Validation", Case::string, nullopt, "[A-Z]{3}\\d{5}", "", nullopt, nullopt},
                {"validationMessage", "Validation Message", Case::localizedString, nullopt, nullopt, "",
                 nullopt, nullopt},
                {"label", "Label", Case::localizedString, nullopt, nullopt, "", nullopt, nullopt},
            });
    }
    EXPECT_EQ(spec[10].description,
              "Prompt for Asset Tag. Provide at least one of default, placeholder, or options.");
    EXPECT_EQ(spec[1].kind.children()[3].placeholder->size(), 13);
}

TEST(SetupManagerSpec, EnumerationsAliasesAndInvariants) {
    const auto& top = SetupManagerSpec::keys();
    expectCatalogInvariants(top, "setupmanager");

    const struct {
        const char* key;
        QStringList values;
        QStringList titles;
    } enums[] = {
        {"simulateMDM", {"Jamf Pro", "Jamf School"}, {"Jamf Pro", "Jamf School"}},
        {"runAt", {"enrollment", "loginwindow"}, {"Enrollment", "Login Window"}},
        {"finalAction",
         {"continue", "restart", "shutdown", "none"},
         {"Continue", "Restart", "Shut Down", "None"}},
        {"actionOutputLogging", {"always", "error", "never"}, {"Always", "On Error", "Never"}},
    };
    for (const auto& e : enums) {
        SCOPED_TRACE(e.key);
        EXPECT_EQ(findKey(top, e.key)->kind.values(), e.values);
        EXPECT_EQ(findKey(top, e.key)->kind.titles(), e.titles);
    }

    // Only two keys were ever renamed.
    QStringList renamed;
    for (const KeySpec& k : top)
        if (!k.deprecatedAliases.isEmpty())
            renamed << k.key + "=" + k.deprecatedAliases.join(',');
    EXPECT_EQ(renamed, (QStringList{"computerID=jssID", "enrollmentUserID=userID"}));

    QStringList advanced;
    for (const KeySpec& k : top)
        if (!k.designedSection)
            advanced << k.key;
    EXPECT_EQ(advanced,
              (QStringList{"DEBUG", "simulateMDM", "hideDebugLabel", "finishedScript", "finishedTrigger",
                           "totalDownloadBytes", "computerID", "enrollmentUserID", "overrideSerialNumber",
                           "hideActionLabels", "actionOutputLogging", "networkQualityCheck",
                           "startingMessage", "webhooks", "networkCheck", "PLEASE_DO_NOT_TRACK"}));
}

TEST(SetupManagerSpec, QuotedHelpTexts) {
    using namespace SetupManagerSpec;
    const struct {
        const KeySpecList& list;
        const char* key;
        const char* text;
    } quoted[] = {
        {keys(), "enrollmentActions",
         "The list of actions to perform, in order. Each action has a label and icon plus exactly one kind: "
         "shell, policy, watchPath, wait, waitForUserEntry, recon, or installomator."},
        {keys(), "userEntry",
         "When present, Setup Manager prompts for user data while the actions run. Only fields whose key "
         "exists are shown; an empty dict shows an empty form with a Save button."},
        {keys(), "computerID",
         "Payload variable providing the computer's identifier: $JSSID for Jamf Pro, %udid% for Jamf School. "
         "Shown in the About this Mac popup when option-clicked. Called jssID before v1.4."},
        {keys(), "enrollmentUserID",
         "Set to $EMAIL to tell Setup Manager which user authenticated in enrollment customization. Used "
         "with userEntry.showForUserIDs. Called userID before v1.4."},
        {keys(), "tileColor",
         "Background color for all action tiles unless an action overrides it. ##automatic averages each "
         "tile's icon color."},
        {actionSpec(), "tileColor",
         "This action's background color, overriding the top-level tileColor. Use ##background for the "
         "window color, ##automatic to average the icon's color, or ##clear for no tile."},
        {keys(), "accentColor",
         "Accent color for buttons, progress bar, SF Symbol icons and other UI elements, as #hex or ##named "
         "color. Can be a light/dark dict."},
        {keys(), "finalCountdown",
         "Seconds before the final action is performed automatically. Set to -1 to disable the countdown."},
        {keys(), "finalAction",
         "The action and button label shown when Setup Manager has completed. restart and shutdown act "
         "immediately; none shows no button and relies on a finishedScript or finishedTrigger to end the "
         "session."},
        {actionSpec(), "wait",
         "For a watchPath action: untilExists or whileExists. For a wait action: the number of seconds to "
         "wait as an integer."},
        {actionSpec(), "waitForUserEntry",
         "Value is ignored. If this action is reached before the user entry is completed, Setup Manager "
         "waits until the user clicks Save, then sets the computer name and runs a recon so later policies "
         "can be scoped to the entered data."},
        {actionSpec(), "recon",
         "Value is ignored. Runs a Jamf inventory update. Mainly for troubleshooting; Setup Manager already "
         "runs recon before and after the actions."},
        {webhooksSpec(), "DEBUG",
         "Webhooks are not sent when the top-level DEBUG is true. Set this key inside the webhooks dict to "
         "send them anyway and to log full URLs."},
        {webhooksSpec(), "started",
         "Webhook URL, or an array of URLs, called when Setup Manager starts its workflow. An array item may "
         "also be a dict of kind (teams or slack) and url for services that need a specific payload."},
        {keys(), "PLEASE_DO_NOT_TRACK",
         "Suppresses the anonymous launch and completion tracking signal Setup Manager sends to "
         "TelemetryDeck."},
        {userEntrySpec()[1].kind.children(), "default",
         "A default value filled into the field. A bare string for the whole field is shorthand for this "
         "key."},
        {userEntrySpec()[1].kind.children(), "validation",
         "A regular expression that must match the entire entered string, e.g. [A-Z]{3}\\d{5}."},
    };
    for (const auto& q : quoted) {
        SCOPED_TRACE(q.key);
        const KeySpec* k = findKey(q.list, q.key);
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(k->description, QString::fromUtf8(q.text));
    }
}

TEST(SetupManagerSpec, DomainRecord) {
    const DomainSpec& spec = SetupManagerSpec::spec();
    EXPECT_EQ(spec.domain, Domain::setupManager);
    EXPECT_EQ(spec.title, "Jamf Setup Manager (com.jamf.setupmanager)");
    EXPECT_EQ(spec.description,
              "Preference settings for Jamf Setup Manager, the enrollment progress window that runs Jamf Pro "
              "policies, Installomator labels and shell commands during device setup.");
    EXPECT_TRUE(spec.docURL.startsWith("https://"));
    EXPECT_EQ(spec.keys, SetupManagerSpec::keys());
    EXPECT_EQ(spec.preferredOrder, (QStringList{"title",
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
                                                "enrollmentActions"}));
    EXPECT_EQ(spec.lastKeys, QStringList{"enrollmentActions"});
    // Repeated reads give the one list built on first use.
    EXPECT_EQ(&SetupManagerSpec::keys(), &SetupManagerSpec::keys());
}
