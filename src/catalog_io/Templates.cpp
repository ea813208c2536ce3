#include "Templates.h"

#include "StepLibrary.h"

#include "model/ProjectModel.h"

namespace Templates {

QString computerIDVariable(MDMTarget target) {
    return target == MDMTarget::jamfSchool ? QStringLiteral("%udid%") : QStringLiteral("$JSSID");
}

void applyTarget(MDMTarget target, ProjectModel& to) {
    ConfigDict config = to.setupManager();
    config.set(QStringLiteral("computerID"), ConfigValue(computerIDVariable(target)));
    to.setSetupManager(config);
}

ConfigDict blankSetupManager() {
    return {
        {"title", "Welcome to Setup Manager"},
        {"message", "Setup Manager is configuring your Mac…"},
        {"icon", "name:AppIcon"},
        {"accentColor", "#007AFF"},
        {"finalAction", "continue"},
        {"finalCountdown", 60},
        {"enrollmentActions", ConfigArray{}},
    };
}

ConfigDict blankChecklist() {
    return {
        {"title", "Setup Checklist"},
        {"message", "Start here to set up your Mac."},
        {"steps", ConfigArray{}},
    };
}

ConfigDict blankWelcome() {
    return {
        {"showWelcome", true},
        {"title", "Welcome"},
    };
}

ConfigDict sampleSetupManager(MDMTarget target) {
    const ConfigDict help{
        {"title", "Need a hand?"},
        {"message", "Contact the IT help desk at ext. 4357 or scan the code."},
        {"url", "https://helpdesk.example.com/help"},
    };
    const ConfigDict userEntry{
        {"realname", ConfigDict{{"placeholder", "Jane Appleseed"}}},
        {"department",
         ConfigDict{{"options", ConfigValue::strings({"IT", "Engineering", "Sales", "Marketing"})}}},
        {"assetTag", ConfigDict{{"default", "ACME12345"},
                                {"placeholder", "ACME12345"},
                                {"validation", "[A-Z]{4}\\d{5}"},
                                {"validationMessage", "Asset tag looks like 'ACME12345'"}}},
    };
    const QList<ConfigDict> actions{
        {{"label", "Submit User Entry"}, {"icon", "symbol:person.crop.circle"}, {"waitForUserEntry", ""}},
        {{"label", "Set Time Zone"},
         {"icon", "symbol:clock"},
         {"shell", "/usr/sbin/systemsetup"},
         {"arguments", ConfigValue::strings({"-setTimeZone", "America/Chicago"})},
         {"requiresRoot", true}},
        {{"label", "Google Chrome"},
         {"icon", "/Applications/Google Chrome.app"},
         {"installomator", "googlechromepkg"}},
        {{"label", "Slack"}, {"icon", "/Applications/Slack.app"}, {"installomator", "slack"}},
        {{"label", "Zoom"}, {"icon", "/Applications/zoom.us.app"}, {"installomator", "zoom"}},
        {{"label", "Microsoft Office"}, {"icon", "symbol:doc.text"}, {"policy", "install_office"}},
        {{"label", "App Store apps"},
         {"icon", "/System/Applications/App Store.app"},
         {"watchPath", "/Applications/Numbers.app"},
         {"timeout", 600}},
    };
    return {
        {"title", "Welcome to your new Mac!"},
        {"message", "We are preparing your new %model%. This usually takes 15–20 minutes — grab a coffee."},
        {"icon", "name:AppIcon"},
        {"accentColor", "#0A84FF"},
        {"tileColor", "##background"},
        {"finalAction", "continue"},
        {"finalCountdown", 60},
        {"computerNameTemplate", "ACME-%serial:=6%"},
        {"computerID", computerIDVariable(target)},
        {"help", help},
        {"userEntry", userEntry},
        {"enrollmentActions", ConfigValue::dicts(actions)},
    };
}

ConfigDict sampleChecklist() {
    static const std::pair<const char*, int> picks[] = {
        {"Messages", 0}, {"Policies", 0}, {"Default apps", 0},   {"Default apps", 2},   {"Permissions", 0},
        {"Desktop", 0},  {"Desktop", 1},  {"Open & sign in", 0}, {"Open & sign in", 2}, {"Messages", 1},
    };
    QList<ConfigDict> steps;
    steps.reserve(std::size(picks));
    for (const auto& [category, index] : picks)
        steps.append(StepLibrary::step(QString::fromUtf8(category), index));
    return {
        {"icon", "name:Checklist"},
        {"title", "Acme Setup"},
        {"message", "A few last steps before you start."},
        {"accentColor", "#0A84FF"},
        {"hideOtherApps", true},
        {"allowQuit", false},
        {"showIconInDock", true},
        {"openWhenFinished", "com.jamf.selfserviceplus"},
        {"background", "/Library/Branding/Wallpaper.png"},
        {"blur", true},
        {"steps", ConfigValue::dicts(steps)},
    };
}

ConfigDict sampleWelcome() {
    return {
        {"showWelcome", true},
        {"title", "Welcome to Acme"},
        {"background", "/Library/Branding/Wallpaper.png"},
        {"blur", true},
        {"titleFont", "SF Pro Rounded"},
        {"titleFontSize", 96},
        {"titleFontStyle", "semibold"},
        {"showLanguages", true},
        {"languages", ConfigValue::strings({"en-US", "es", "fr", "de"})},
        {"secondaryLanguageCode", "en-US"},
        {"excludedAccounts", ConfigValue::strings({"localadmin"})},
    };
}

} // namespace Templates
