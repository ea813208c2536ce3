#include "catalog_io/StepLibrary.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {
struct ExpectedItem {
    const char* id;
    const char* icon;
    ConfigDict dict;
};

void expectLibrary(const QList<LibraryCategory>& library, const QStringList& names,
                   const std::vector<ExpectedItem>& items) {
    QStringList actualNames;
    std::vector<const LibraryItem*> actual;
    for (const LibraryCategory& c : library) {
        actualNames << c.name;
        for (const LibraryItem& i : c.items)
            actual.push_back(&i);
    }
    EXPECT_EQ(actualNames, names);
    ASSERT_EQ(actual.size(), items.size());
    QSet<QString> ids;
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(items[i].id);
        const LibraryItem& item = *actual[i];
        EXPECT_EQ(item.id, QString::fromUtf8(items[i].id));
        EXPECT_EQ(item.id, item.id.section('/', 0, 0) + "/" + item.label);
        EXPECT_EQ(item.icon, items[i].icon);
        EXPECT_EQ(item.dict, items[i].dict);
        EXPECT_EQ(item.dict.keys(), items[i].dict.keys());
        EXPECT_FALSE(ids.contains(item.id));
        ids.insert(item.id);
    }
}

ConfigValue list(const QStringList& texts) {
    return ConfigValue::strings(texts);
}
} // namespace

TEST(StepLibrary, ActionLibraryContents) {
    expectLibrary(
        StepLibrary::actionLibrary(),
        {"Installomator", "Shell snippets", "Jamf policy triggers", "Watch path", "Flow"},
        {
            {"Installomator/Google Chrome",
             "/Applications/Google Chrome.app",
             {{"label", "Google Chrome"},
              {"installomator", "googlechromepkg"},
              {"icon", "/Applications/Google Chrome.app"}}},
            {"Installomator/Firefox",
             "/Applications/Firefox.app",
             {{"label", "Firefox"}, {"installomator", "firefoxpkg"}, {"icon", "/Applications/Firefox.app"}}},
            {"Installomator/Slack",
             "/Applications/Slack.app",
             {{"label", "Slack"}, {"installomator", "slack"}, {"icon", "/Applications/Slack.app"}}},
            {"Installomator/Zoom",
             "/Applications/zoom.us.app",
             {{"label", "Zoom"}, {"installomator", "zoom"}, {"icon", "/Applications/zoom.us.app"}}},
            {"Installomator/Microsoft Teams",
             "/Applications/Microsoft Teams.app",
             {{"label", "Microsoft Teams"},
              {"installomator", "microsoftteams"},
              {"icon", "/Applications/Microsoft Teams.app"}}},
            {"Installomator/1Password",
             "/Applications/1Password.app",
             {{"label", "1Password"},
              {"installomator", "1password8"},
              {"icon", "/Applications/1Password.app"}}},
            {"Shell snippets/Set Time Zone",
             "symbol:clock",
             {{"label", "Set Time Zone"},
              {"icon", "symbol:clock"},
              {"shell", "/usr/sbin/systemsetup"},
              {"arguments", list({"-setTimeZone", "America/Chicago"})},
              {"requiresRoot", true}}},
            {"Shell snippets/Configure Dock",
             "symbol:dock.rectangle",
             {{"label", "Configure Dock"},
              {"icon", "symbol:dock.rectangle"},
              {"shell", "/usr/local/bin/dockutil"},
              {"arguments", list({"--remove", "all", "--no-restart"})},
              {"requiresRoot", false}}},
            {"Shell snippets/Rename Mac",
             "symbol:wrench.and.screwdriver",
             {{"label", "Rename Mac"},
              {"icon", "symbol:wrench.and.screwdriver"},
              {"shell", "/usr/sbin/scutil"},
              {"arguments", list({"--set", "ComputerName", "Mac-%serial:=6%"})},
              {"requiresRoot", true}}},
            {"Jamf policy triggers/Blank policy",
             "symbol:arrow.triangle.2.circlepath",
             {{"label", "Jamf Policy"}, {"policy", ""}, {"icon", "symbol:arrow.triangle.2.circlepath"}}},
            {"Jamf policy triggers/Microsoft Office",
             "symbol:doc.text",
             {{"label", "Microsoft Office"}, {"policy", "install_office"}, {"icon", "symbol:doc.text"}}},
            {"Jamf policy triggers/Security Baseline",
             "symbol:shield",
             {{"label", "Security Baseline"}, {"policy", "security_baseline"}, {"icon", "symbol:shield"}}},
            {"Jamf policy triggers/Check-in",
             "symbol:arrow.triangle.2.circlepath",
             {{"label", "Check-in"}, {"policy", ""}, {"icon", "symbol:arrow.triangle.2.circlepath"}}},
            {"Watch path/Jamf Protect",
             "/Applications/JamfProtect.app",
             {{"label", "Jamf Protect"},
              {"watchPath", "/Applications/JamfProtect.app"},
              {"timeout", 300},
              {"icon", "/Applications/JamfProtect.app"}}},
            {"Watch path/Self Service",
             "/Applications/Self Service.app",
             {{"label", "Self Service"},
              {"watchPath", "/Applications/Self Service.app"},
              {"timeout", 600},
              {"icon", "/Applications/Self Service.app"}}},
            {"Watch path/Xcode",
             "/Applications/Xcode.app",
             {{"label", "Xcode"},
              {"watchPath", "/Applications/Xcode.app"},
              {"timeout", 3600},
              {"icon", "/Applications/Xcode.app"}}},
            {"Flow/Wait 20s",
             "symbol:hourglass",
             {{"label", "Wait 20s"}, {"wait", 20}, {"icon", "symbol:hourglass"}}},
            {"Flow/Submit User Entry",
             "symbol:person.crop.circle",
             {{"label", "Submit User Entry"},
              {"waitForUserEntry", ""},
              {"icon", "symbol:person.crop.circle"}}},
            {"Flow/Inventory Update",
             "symbol:doc.text",
             {{"label", "Inventory Update"}, {"recon", ""}, {"icon", "symbol:doc.text"}}},
        });
    // Seconds are integers, never texts.
    EXPECT_TRUE(StepLibrary::actionLibrary()[3].items[2].dict.value("timeout")->isInt());
    EXPECT_TRUE(StepLibrary::actionLibrary()[4].items[0].dict.value("wait")->isInt());
}

TEST(StepLibrary, StepLibraryContents) {
    const QString statusScript =
        "#!/bin/sh\ntest -d \"$HOME/Library/Application Support/Slack/storage\" && exit 0\nexit 1";
    const QString continueScript = "#!/bin/sh\nosascript -e 'tell application \"Slack\" to activate'";
    expectLibrary(
        StepLibrary::stepLibrary(),
        {"Messages", "Policies", "Default apps", "Permissions", "Desktop", "Open & sign in"},
        {
            {"Messages/Welcome message",
             "symbol:sparkles",
             {{"kind", "message"},
              {"identifier", "welcome-message"},
              {"title", "Welcome"},
              {"message", "A few quick steps and your Mac is ready to go."},
              {"icon", "symbol:sparkles"},
              {"windowPosition", "focus"}}},
            {"Messages/Thank you",
             "symbol:checkmark.circle",
             {{"kind", "message"},
              {"identifier", "message-thankyou"},
              {"title", "Thank you"},
              {"message", "The configuration is complete. Enjoy your Mac!"},
              {"icon", "symbol:checkmark.circle"}}},
            {"Policies/Acceptable Use Policy",
             "symbol:doc.text",
             {{"kind", "agreement"},
              {"identifier", "acceptable-use"},
              {"title", "Acceptable Use Policy"},
              {"message", "Please read the policy and click 'I agree' to continue."},
              {"document", "/Library/Legal/AUP.pdf"},
              {"windowPosition", "focus"},
              {"icon", "symbol:doc.text"}}},
            {"Default apps/Browser → Chrome",
             "symbol:globe",
             {{"kind", "defaultApp"},
              {"identifier", "default-app-browser"},
              {"title", "Confirm Default Browser"},
              {"message", "Confirm Google Chrome as your default browser."},
              {"bundle-id", list({"com.google.Chrome"})},
              {"urlScheme", "http"},
              {"mayKeepCurrent", false},
              {"icon", "symbol:globe"}}},
            {"Default apps/Browser → Edge",
             "symbol:globe",
             {{"kind", "defaultApp"},
              {"identifier", "default-app-browser"},
              {"title", "Confirm Default Browser"},
              {"message", "Confirm Microsoft Edge as your default browser."},
              {"bundle-id", list({"com.microsoft.edgemac"})},
              {"urlScheme", "http"},
              {"mayKeepCurrent", false},
              {"icon", "symbol:globe"}}},
            {"Default apps/Mail → Outlook or keep",
             "symbol:envelope",
             {{"kind", "defaultApp"},
              {"identifier", "default-app-mail"},
              {"title", "Choose Mail App"},
              {"message", "Choose your preferred app for email."},
              {"bundle-id", list({"com.microsoft.Outlook"})},
              {"urlScheme", "mailto"},
              {"mayKeepCurrent", true},
              {"icon", "symbol:envelope"}}},
            {"Default apps/PDF → Preview or Acrobat",
             "symbol:doc.text",
             {{"kind", "defaultApp"},
              {"identifier", "default-app-pdf"},
              {"title", "Choose PDF App"},
              {"message", "Choose your preferred app for PDF."},
              {"bundle-id", list({"com.apple.Preview", "com.adobe.Acrobat.Pro"})},
              {"uniformTypeIdentifier", "com.adobe.pdf"},
              {"mayKeepCurrent", true},
              {"icon", "symbol:doc.text"}}},
            {"Permissions/Screen recording: Teams + Zoom",
             "symbol:dock.rectangle",
             {{"kind", "screensharing"},
              {"identifier", "screensharing"},
              {"title", "Configure Screen Sharing"},
              {"message", "Enable Screen & System Audio Recording for Microsoft Teams and Zoom."},
              {"bundle-id", list({"com.microsoft.teams2", "us.zoom.xos"})},
              {"openAutomatically", true},
              {"windowPosition", "right"},
              {"icon", "symbol:dock.rectangle"}}},
            {"Desktop/Recommended Dock",
             "symbol:dock.rectangle",
             {{"kind", "dock"},
              {"identifier", "dock"},
              {"title", "Set up your Dock"},
              {"message", "For convenient access, we recommend adding these apps to your Dock."},
              {"dockAction", list({"add", "replace"})},
              {"dockItems", list({"com.apple.systempreferences", "com.apple.apps.launcher",
                                  "com.jamf.selfserviceplus", "/Applications/Google Chrome.app",
                                  "com.microsoft.Outlook", "com.microsoft.teams2", "Downloads"})},
              {"mayKeepCurrent", true},
              {"icon", "symbol:dock.rectangle"}}},
            {"Desktop/Company wallpapers",
             "symbol:paintbrush",
             {{"kind", "wallpaper"},
              {"identifier", "wallpaper"},
              {"title", "Pick a wallpaper"},
              {"path", "/Library/Desktop Pictures/Company"},
              {"mayKeepCurrent", true},
              {"icon", "symbol:paintbrush"}}},
            {"Open & sign in/Open Company Portal",
             "symbol:app.badge",
             {{"kind", "open"},
              {"identifier", "open-company-portal"},
              {"title", "Sign in to Company Portal"},
              {"message", "Sign in with your work account to finish device registration."},
              {"item", "/Applications/Company Portal.app"},
              {"openAutomatically", true}}},
            {"Open & sign in/Open Self Service+",
             "symbol:app.badge",
             {{"kind", "open"},
              {"identifier", "open-self-service"},
              {"title", "Open Self Service+"},
              {"message", "Browse optional apps and tools."},
              {"item", "com.jamf.selfserviceplus"}}},
            {"Open & sign in/Sign in to Slack (script)",
             "symbol:terminal",
             {{"kind", "script"},
              {"identifier", "script-slack-signin"},
              {"title", "Sign in to Slack"},
              {"message", "Open Slack and sign in to your workspace. This step completes automatically."},
              {"item", "/Applications/Slack.app"},
              {"buttonLabel", "Open Slack"},
              {"updateStatusScript", statusScript},
              {"willContinueScript", continueScript}}},
        });
    EXPECT_EQ(StepLibrary::stepLibrary()[2].items[0].label.at(8), QChar(0x2192));
}

TEST(StepLibrary, ItemBuildersDeriveIdsAndIcons) {
    const struct {
        ConfigDict dict;
        const char* actionIcon;
        const char* stepIcon;
    } cases[] = {
        {{{"icon", ""}, {"shell", "/x"}, {"kind", "dock"}}, "", ""},
        {{{"icon", 3}, {"shell", "/x"}, {"kind", "dock"}}, "symbol:terminal", "symbol:dock.rectangle"},
        {{{"policy", ""}, {"kind", "screensharing"}},
         "symbol:arrow.triangle.2.circlepath",
         "symbol:dock.rectangle"},
        {{{"installomator", "x"}, {"kind", "defaultApp"}}, "symbol:arrow.down.circle", "symbol:globe"},
        {{{"watchPath", "/x"}, {"kind", "wallpaper"}}, "symbol:folder", "symbol:paintbrush"},
        {{{"wait", 1}, {"kind", "message"}}, "symbol:hourglass", "symbol:doc.text"},
        {{{"waitForUserEntry", ""}, {"kind", "agreement"}},
         "symbol:person.crop.circle",
         "symbol:checkmark.circle"},
        {{{"recon", ""}, {"kind", "open"}}, "symbol:doc.text", "symbol:app.badge"},
        {{{"label", "x"}, {"kind", "script"}}, "symbol:gearshape", "symbol:terminal"},
        {{{"kind", "browser"}}, "symbol:gearshape", "symbol:gearshape"},
        {{}, "symbol:gearshape", "symbol:gearshape"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dict.keys().join(',').toStdString());
        const LibraryItem a = StepLibrary::actionItem("A", c.dict);
        EXPECT_EQ(a.icon, c.actionIcon);
        EXPECT_EQ(a.id, "A");
        EXPECT_EQ(a.label, "A");
        EXPECT_EQ(a.dict, c.dict);
        EXPECT_EQ(StepLibrary::stepItem("S", c.dict).icon, c.stepIcon);
    }
    const LibraryCategory cat =
        StepLibrary::category("Flow", {StepLibrary::actionItem("Wait 20s", {{"wait", 20}})});
    EXPECT_EQ(cat.name, "Flow");
    EXPECT_EQ(cat.items[0].id, "Flow/Wait 20s");
    EXPECT_EQ(cat.items[0].label, "Wait 20s");
    EXPECT_EQ(StepLibrary::actionLibrary()[2].items[0].id, "Jamf policy triggers/Blank policy");
}

TEST(StepLibrary, StepLookup) {
    EXPECT_EQ(StepLibrary::step("Messages", 0), StepLibrary::stepLibrary()[0].items[0].dict);
    EXPECT_EQ(StepLibrary::step("Messages", 0).value("identifier"), ConfigValue("welcome-message"));
    EXPECT_EQ(StepLibrary::step("Open & sign in", 2).value("identifier"), ConfigValue("script-slack-signin"));
    EXPECT_TRUE(StepLibrary::step("Messages", 2).isEmpty());
    EXPECT_TRUE(StepLibrary::step("Messages", -1).isEmpty());
    EXPECT_TRUE(StepLibrary::step("messages", 0).isEmpty());
    EXPECT_TRUE(StepLibrary::step("Nope", 0).isEmpty());
}

TEST(StepLibrary, RandomBase36) {
    EXPECT_EQ(StepLibrary::randomBase36(0), "");
    QSet<QString> seen;
    for (int i = 0; i < 20; ++i) {
        const QString r = StepLibrary::randomBase36(4);
        ASSERT_EQ(r.size(), 4);
        for (QChar c : r)
            EXPECT_TRUE((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z')) << r.toStdString();
        seen.insert(r);
    }
    // 20 draws from 36^4 values collide with negligible probability.
    EXPECT_GT(seen.size(), 15);
}

TEST(StepLibrary, NewStepsOfEveryKind) {
    const QString script = "#!/bin/sh\n# exit 0 when done\ntest -d \"$HOME/Library/Application "
                           "Support/Slack/storage\" && exit 0\nexit 1";
    const struct {
        StepKind kind;
        ConfigDict rest; // everything after kind and identifier
    } cases[] = {
        {StepKind::message, {{"title", "Message"}}},
        {StepKind::agreement,
         {{"title", "Agreement"},
          {"document", "/Library/Legal/EULA.pdf"},
          {"message", "Please read the agreement and click 'I agree' to continue."}}},
        {StepKind::open, {{"title", "Open"}, {"item", "/Applications/Self Service+.app"}}},
        {StepKind::defaultApp,
         {{"title", "Confirm Default Browser"},
          {"bundle-id", ConfigValue::strings({"com.google.Chrome"})},
          {"urlScheme", "http"},
          {"mayKeepCurrent", false},
          {"message", "Confirm Google Chrome as your default browser."}}},
        {StepKind::screensharing,
         {{"title", "Screen Recording"},
          {"bundle-id", ConfigValue::strings({"com.microsoft.teams2", "us.zoom.xos"})},
          {"openAutomatically", true},
          {"windowPosition", "right"},
          {"message", "Enable Screen & System Audio Recording for your meeting apps."}}},
        {StepKind::dock,
         {{"title", "Dock"},
          {"dockAction", ConfigValue::strings({"add", "replace"})},
          {"dockItems", ConfigValue::strings({"com.apple.systempreferences", "com.jamf.selfserviceplus"})},
          {"mayKeepCurrent", true},
          {"message", "We recommend adding these apps to your Dock."}}},
        {StepKind::wallpaper,
         {{"title", "Wallpaper"}, {"path", "/Library/Desktop Pictures"}, {"mayKeepCurrent", true}}},
        {StepKind::script,
         {{"title", "Script"}, {"item", "/Applications/Slack.app"}, {"updateStatusScript", script}}},
    };
    for (const auto& c : cases) {
        const QString raw = rawValue(c.kind);
        SCOPED_TRACE(raw.toStdString());
        ConfigDict d = StepLibrary::newStep(c.kind);
        EXPECT_EQ(d.keys().mid(0, 2), (QStringList{"kind", "identifier"}));
        EXPECT_EQ(d.value("kind"), ConfigValue(raw));
        const QString id = d.value("identifier")->string();
        EXPECT_TRUE(id.startsWith(raw + "-"));
        EXPECT_EQ(id.size(), raw.size() + 5);
        EXPECT_EQ(detectStepKind(d), c.kind);
        d.remove("kind");
        d.remove("identifier");
        EXPECT_EQ(d, c.rest);
        EXPECT_EQ(d.keys(), c.rest.keys());
    }
}

TEST(StepLibrary, UniqueIdentifier) {
    auto steps = [](const QList<ConfigValue>& ids) {
        QList<ConfigDict> l;
        for (const ConfigValue& id : ids)
            l.append(ConfigDict{{"identifier", id}});
        return l;
    };
    const struct {
        const char* base;
        QList<ConfigDict> existing;
        const char* expected;
    } cases[] = {
        {"dock", steps({"dock"}), "dock-2"},
        {"dock", steps({"dock", "dock-2"}), "dock-3"},
        {"dock", steps({"dock-2"}), "dock"},
        {"dock-2", steps({"dock-2"}), "dock-2-2"},
        {"dock", steps({"Dock"}), "dock"},
        {"dock", steps({3, ConfigDict{{"identifier", "dock"}}}), "dock"},
        {"dock", {ConfigDict{{"title", "dock"}}}, "dock"},
        {"dock", {}, "dock"},
        {"", steps({""}), "-2"},
        {" dock", steps({"dock"}), " dock"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StepLibrary::uniqueIdentifier(c.base, c.existing), c.expected) << c.base;

    // Inserting both browser items in a row, as the sidebar does.
    QList<ConfigDict> checklist;
    for (const LibraryItem& item : StepLibrary::stepLibrary()[2].items.mid(0, 2)) {
        ConfigDict d = item.dict;
        d.set("identifier",
              ConfigValue(StepLibrary::uniqueIdentifier(d.value("identifier")->string(), checklist)));
        checklist.append(d);
    }
    EXPECT_EQ(checklist[0].value("identifier"), ConfigValue("default-app-browser"));
    EXPECT_EQ(checklist[1].value("identifier"), ConfigValue("default-app-browser-2"));
}
