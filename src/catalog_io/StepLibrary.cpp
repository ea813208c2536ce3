#include "StepLibrary.h"

#include "model/SetupChecklistSpec.h"

#include <QRandomGenerator>
#include <QSet>

namespace {
const QString kIcon = QStringLiteral("icon");
const QString kIdentifier = QStringLiteral("identifier");

std::optional<QString> iconText(const ConfigDict& dict) {
    const ConfigValue* icon = dict.find(kIcon);
    if (icon && icon->isString())
        return icon->string();
    return std::nullopt;
}

ConfigDict installomator(const char* label, const char* name, const char* icon) {
    return {{"label", label}, {"installomator", name}, {"icon", icon}};
}

ConfigDict shellSnippet(const char* label, const char* icon, const char* shell, const QStringList& arguments,
                        bool root) {
    return {{"label", label},
            {"icon", icon},
            {"shell", shell},
            {"arguments", ConfigValue::strings(arguments)},
            {"requiresRoot", root}};
}

ConfigDict policy(const char* label, const char* trigger, const char* icon) {
    return {{"label", label}, {"policy", trigger}, {"icon", icon}};
}

ConfigDict watchPath(const char* label, const char* path, int timeout) {
    return {{"label", label}, {"watchPath", path}, {"timeout", timeout}, {"icon", path}};
}

ConfigDict defaultApp(const char* identifier, const char* title, const char* message,
                      const QStringList& bundleIDs, const char* typeKey, const char* typeValue,
                      bool mayKeepCurrent, const char* icon) {
    return {{"kind", "defaultApp"},
            {"identifier", identifier},
            {"title", title},
            {"message", message},
            {"bundle-id", ConfigValue::strings(bundleIDs)},
            {typeKey, typeValue},
            {"mayKeepCurrent", mayKeepCurrent},
            {"icon", icon}};
}

LibraryItem actionFromLabel(const ConfigDict& dict) {
    return StepLibrary::actionItem(dict.value("label")->string(), dict);
}

const QString& slackSignInStatusScript() {
    static const QString script =
        QStringLiteral("#!/bin/sh\n"
                       "test -d \"$HOME/Library/Application Support/Slack/storage\" && exit 0\n"
                       "exit 1");
    return script;
}
} // namespace

namespace StepLibrary {

QString defaultActionIcon(ActionKind kind) {
    // A blank action carries its kind's default icon: one table serves both.
    return blankAction(kind).value(kIcon)->string();
}

QString defaultStepIcon(std::optional<StepKind> kind) {
    if (!kind)
        return QStringLiteral("symbol:gearshape");
    switch (*kind) {
    case StepKind::message:
        return QStringLiteral("symbol:doc.text");
    case StepKind::agreement:
        return QStringLiteral("symbol:checkmark.circle");
    case StepKind::open:
        return QStringLiteral("symbol:app.badge");
    case StepKind::defaultApp:
        return QStringLiteral("symbol:globe");
    case StepKind::screensharing:
        return QStringLiteral("symbol:dock.rectangle");
    case StepKind::dock:
        return QStringLiteral("symbol:dock.rectangle");
    case StepKind::wallpaper:
        return QStringLiteral("symbol:paintbrush");
    case StepKind::script:
        return QStringLiteral("symbol:terminal");
    }
    return QStringLiteral("symbol:gearshape");
}

LibraryItem actionItem(const QString& label, const ConfigDict& dict) {
    return {label, label, iconText(dict).value_or(defaultActionIcon(detectActionKind(dict))), dict};
}

LibraryItem stepItem(const QString& label, const ConfigDict& dict) {
    return {label, label, iconText(dict).value_or(defaultStepIcon(detectStepKind(dict))), dict};
}

LibraryCategory category(const QString& name, const QList<LibraryItem>& items) {
    LibraryCategory c{name, items};
    for (LibraryItem& item : c.items)
        item.id = name + u'/' + item.id;
    return c;
}

const QList<LibraryCategory>& actionLibrary() {
    static const QList<LibraryCategory> library{
        category("Installomator",
                 {
                     actionFromLabel(installomator("Google Chrome", "googlechromepkg",
                                                   "/Applications/Google Chrome.app")),
                     actionFromLabel(installomator("Firefox", "firefoxpkg", "/Applications/Firefox.app")),
                     actionFromLabel(installomator("Slack", "slack", "/Applications/Slack.app")),
                     actionFromLabel(installomator("Zoom", "zoom", "/Applications/zoom.us.app")),
                     actionFromLabel(installomator("Microsoft Teams", "microsoftteams",
                                                   "/Applications/Microsoft Teams.app")),
                     actionFromLabel(installomator("1Password", "1password8", "/Applications/1Password.app")),
                 }),
        category("Shell snippets",
                 {
                     actionFromLabel(shellSnippet("Set Time Zone", "symbol:clock", "/usr/sbin/systemsetup",
                                                  {"-setTimeZone", "America/Chicago"}, true)),
                     actionFromLabel(shellSnippet("Configure Dock", "symbol:dock.rectangle",
                                                  "/usr/local/bin/dockutil",
                                                  {"--remove", "all", "--no-restart"}, false)),
                     actionFromLabel(shellSnippet("Rename Mac", "symbol:wrench.and.screwdriver",
                                                  "/usr/sbin/scutil",
                                                  {"--set", "ComputerName", "Mac-%serial:=6%"}, true)),
                 }),
        category(
            "Jamf policy triggers",
            {
                actionItem("Blank policy", policy("Jamf Policy", "", "symbol:arrow.triangle.2.circlepath")),
                actionFromLabel(policy("Microsoft Office", "install_office", "symbol:doc.text")),
                actionFromLabel(policy("Security Baseline", "security_baseline", "symbol:shield")),
                actionFromLabel(policy("Check-in", "", "symbol:arrow.triangle.2.circlepath")),
            }),
        category("Watch path",
                 {
                     actionFromLabel(watchPath("Jamf Protect", "/Applications/JamfProtect.app", 300)),
                     actionFromLabel(watchPath("Self Service", "/Applications/Self Service.app", 600)),
                     actionFromLabel(watchPath("Xcode", "/Applications/Xcode.app", 3600)),
                 }),
        category(
            "Flow",
            {
                actionFromLabel({{"label", "Wait 20s"}, {"wait", 20}, {"icon", "symbol:hourglass"}}),
                actionFromLabel({{"label", "Submit User Entry"},
                                 {"waitForUserEntry", ""},
                                 {"icon", "symbol:person.crop.circle"}}),
                actionFromLabel({{"label", "Inventory Update"}, {"recon", ""}, {"icon", "symbol:doc.text"}}),
            }),
    };
    return library;
}

const QList<LibraryCategory>& stepLibrary() {
    static const QList<LibraryCategory> library{
        category(
            "Messages",
            {
                stepItem("Welcome message", {{"kind", "message"},
                                             {"identifier", "welcome-message"},
                                             {"title", "Welcome"},
                                             {"message", "A few quick steps and your Mac is ready to go."},
                                             {"icon", "symbol:sparkles"},
                                             {"windowPosition", "focus"}}),
                stepItem("Thank you", {{"kind", "message"},
                                       {"identifier", "message-thankyou"},
                                       {"title", "Thank you"},
                                       {"message", "The configuration is complete. Enjoy your Mac!"},
                                       {"icon", "symbol:checkmark.circle"}}),
            }),
        category("Policies",
                 {
                     stepItem("Acceptable Use Policy",
                              {{"kind", "agreement"},
                               {"identifier", "acceptable-use"},
                               {"title", "Acceptable Use Policy"},
                               {"message", "Please read the policy and click 'I agree' to continue."},
                               {"document", "/Library/Legal/AUP.pdf"},
                               {"windowPosition", "focus"},
                               {"icon", "symbol:doc.text"}}),
                 }),
        category(
            "Default apps",
            {
                stepItem("Browser → Chrome",
                         defaultApp("default-app-browser", "Confirm Default Browser",
                                    "Confirm Google Chrome as your default browser.", {"com.google.Chrome"},
                                    "urlScheme", "http", false, "symbol:globe")),
                stepItem("Browser → Edge",
                         defaultApp("default-app-browser", "Confirm Default Browser",
                                    "Confirm Microsoft Edge as your default browser.",
                                    {"com.microsoft.edgemac"}, "urlScheme", "http", false, "symbol:globe")),
                stepItem("Mail → Outlook or keep",
                         defaultApp("default-app-mail", "Choose Mail App",
                                    "Choose your preferred app for email.", {"com.microsoft.Outlook"},
                                    "urlScheme", "mailto", true, "symbol:envelope")),
                stepItem("PDF → Preview or Acrobat",
                         defaultApp("default-app-pdf", "Choose PDF App", "Choose your preferred app for PDF.",
                                    {"com.apple.Preview", "com.adobe.Acrobat.Pro"}, "uniformTypeIdentifier",
                                    "com.adobe.pdf", true, "symbol:doc.text")),
            }),
        category(
            "Permissions",
            {
                stepItem("Screen recording: Teams + Zoom",
                         {{"kind", "screensharing"},
                          {"identifier", "screensharing"},
                          {"title", "Configure Screen Sharing"},
                          {"message", "Enable Screen & System Audio Recording for Microsoft Teams and Zoom."},
                          {"bundle-id", ConfigValue::strings({"com.microsoft.teams2", "us.zoom.xos"})},
                          {"openAutomatically", true},
                          {"windowPosition", "right"},
                          {"icon", "symbol:dock.rectangle"}}),
            }),
        category(
            "Desktop",
            {
                stepItem("Recommended Dock",
                         {{"kind", "dock"},
                          {"identifier", "dock"},
                          {"title", "Set up your Dock"},
                          {"message", "For convenient access, we recommend adding these apps to your Dock."},
                          {"dockAction", ConfigValue::strings({"add", "replace"})},
                          {"dockItems", ConfigValue::strings(
                                            {"com.apple.systempreferences", "com.apple.apps.launcher",
                                             "com.jamf.selfserviceplus", "/Applications/Google Chrome.app",
                                             "com.microsoft.Outlook", "com.microsoft.teams2", "Downloads"})},
                          {"mayKeepCurrent", true},
                          {"icon", "symbol:dock.rectangle"}}),
                stepItem("Company wallpapers", {{"kind", "wallpaper"},
                                                {"identifier", "wallpaper"},
                                                {"title", "Pick a wallpaper"},
                                                {"path", "/Library/Desktop Pictures/Company"},
                                                {"mayKeepCurrent", true},
                                                {"icon", "symbol:paintbrush"}}),
            }),
        category(
            "Open & sign in",
            {
                stepItem("Open Company Portal",
                         {{"kind", "open"},
                          {"identifier", "open-company-portal"},
                          {"title", "Sign in to Company Portal"},
                          {"message", "Sign in with your work account to finish device registration."},
                          {"item", "/Applications/Company Portal.app"},
                          {"openAutomatically", true}}),
                stepItem("Open Self Service+", {{"kind", "open"},
                                                {"identifier", "open-self-service"},
                                                {"title", "Open Self Service+"},
                                                {"message", "Browse optional apps and tools."},
                                                {"item", "com.jamf.selfserviceplus"}}),
                stepItem("Sign in to Slack (script)",
                         {{"kind", "script"},
                          {"identifier", "script-slack-signin"},
                          {"title", "Sign in to Slack"},
                          {"message",
                           "Open Slack and sign in to your workspace. This step completes automatically."},
                          {"item", "/Applications/Slack.app"},
                          {"buttonLabel", "Open Slack"},
                          {"updateStatusScript", slackSignInStatusScript()},
                          {"willContinueScript",
                           "#!/bin/sh\nosascript -e 'tell application \"Slack\" to activate'"}}),
            }),
    };
    return library;
}

ConfigDict step(const QString& categoryName, qsizetype index) {
    for (const LibraryCategory& c : stepLibrary()) {
        if (c.name != categoryName)
            continue;
        if (index < 0 || index >= c.items.size())
            return {};
        return c.items.at(index).dict;
    }
    return {};
}

QString randomBase36(int length) {
    static const QString alphabet = QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyz");
    QString text;
    text.reserve(qMax(length, 0));
    for (int i = 0; i < length; ++i)
        text.append(alphabet.at(QRandomGenerator::system()->bounded(int(alphabet.size()))));
    return text;
}

ConfigDict newStep(StepKind kind) {
    const QString raw = rawValue(kind);
    // A new step starts with its kind's display title.
    const QString title = SetupChecklistSpec::stepKindTitles().at(allStepKinds().indexOf(kind));
    ConfigDict d{{"kind", raw}, {"identifier", raw + u'-' + randomBase36(4)}, {"title", title}};
    switch (kind) {
    case StepKind::message:
        break;
    case StepKind::agreement:
        d.set("document", ConfigValue("/Library/Legal/EULA.pdf"));
        d.set("message", ConfigValue("Please read the agreement and click 'I agree' to continue."));
        break;
    case StepKind::open:
        d.set("item", ConfigValue("/Applications/Self Service+.app"));
        break;
    case StepKind::defaultApp:
        d.set("bundle-id", ConfigValue::strings({"com.google.Chrome"}));
        d.set("urlScheme", ConfigValue("http"));
        d.set("mayKeepCurrent", ConfigValue(false));
        d.set("title", ConfigValue("Confirm Default Browser"));
        d.set("message", ConfigValue("Confirm Google Chrome as your default browser."));
        break;
    case StepKind::screensharing:
        d.set("bundle-id", ConfigValue::strings({"com.microsoft.teams2", "us.zoom.xos"}));
        d.set("openAutomatically", ConfigValue(true));
        d.set("windowPosition", ConfigValue("right"));
        d.set("title", ConfigValue("Screen Recording"));
        d.set("message", ConfigValue("Enable Screen & System Audio Recording for your meeting apps."));
        break;
    case StepKind::dock:
        d.set("dockAction", ConfigValue::strings({"add", "replace"}));
        d.set("dockItems", ConfigValue::strings({"com.apple.systempreferences", "com.jamf.selfserviceplus"}));
        d.set("mayKeepCurrent", ConfigValue(true));
        d.set("message", ConfigValue("We recommend adding these apps to your Dock."));
        break;
    case StepKind::wallpaper:
        d.set("path", ConfigValue("/Library/Desktop Pictures"));
        d.set("mayKeepCurrent", ConfigValue(true));
        break;
    case StepKind::script:
        d.set("item", ConfigValue("/Applications/Slack.app"));
        d.set("updateStatusScript",
              ConfigValue(
                  QStringLiteral("#!/bin/sh\n"
                                 "# exit 0 when done\n"
                                 "test -d \"$HOME/Library/Application Support/Slack/storage\" && exit 0\n"
                                 "exit 1")));
        break;
    }
    return d;
}

QString uniqueIdentifier(const QString& base, const QList<ConfigDict>& existing) {
    QSet<QString> used;
    used.reserve(existing.size());
    for (const ConfigDict& step : existing) {
        const ConfigValue* id = step.find(kIdentifier);
        if (id && id->isString())
            used.insert(id->string());
    }
    if (!used.contains(base))
        return base;
    for (qint64 n = 2;; ++n) {
        const QString candidate = base + u'-' + QString::number(n);
        if (!used.contains(candidate))
            return candidate;
    }
}

} // namespace StepLibrary
