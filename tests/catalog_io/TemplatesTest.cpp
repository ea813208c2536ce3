#include "catalog_io/Templates.h"
#include "catalog_io/StepLibrary.h"

#include "model/ProjectModel.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {
// Equal values and the same key order, all the way down.
void expectSameOrdered(const ConfigDict& actual, const ConfigDict& expected) {
    EXPECT_EQ(actual, expected);
    ASSERT_EQ(actual.keys(), expected.keys());
    for (const auto& [key, value] : expected) {
        const ConfigValue& a = *actual.find(key);
        EXPECT_EQ(a.kind(), value.kind()) << key.toStdString();
        if (value.isDict())
            expectSameOrdered(a.dict(), value.dict());
        if (value.isArray())
            for (qsizetype i = 0; i < value.array().size() && i < a.array().size(); ++i)
                if (value.array()[i].isDict())
                    expectSameOrdered(a.array()[i].dict(), value.array()[i].dict());
    }
}
} // namespace

TEST(Templates, BlankConfigurations) {
    expectSameOrdered(Templates::blankSetupManager(), {{"title", "Welcome to Setup Manager"},
                                                       {"message", "Setup Manager is configuring your Mac…"},
                                                       {"icon", "name:AppIcon"},
                                                       {"accentColor", "#007AFF"},
                                                       {"finalAction", "continue"},
                                                       {"finalCountdown", 60},
                                                       {"enrollmentActions", ConfigArray{}}});
    EXPECT_FALSE(Templates::blankSetupManager().contains("computerID"));
    EXPECT_TRUE(Templates::blankSetupManager().value("message")->string().endsWith(QChar(0x2026)));
    expectSameOrdered(Templates::blankChecklist(), {{"title", "Setup Checklist"},
                                                    {"message", "Start here to set up your Mac."},
                                                    {"steps", ConfigArray{}}});
    expectSameOrdered(Templates::blankWelcome(), {{"showWelcome", true}, {"title", "Welcome"}});
}

TEST(Templates, SampleSetupManager) {
    const ConfigDict pro = Templates::sampleSetupManager(MDMTarget::jamfPro);
    const ConfigDict school = Templates::sampleSetupManager(MDMTarget::jamfSchool);
    const QString url = pro.path("help.url")->string();
    EXPECT_TRUE(url.startsWith("https://") && url.endsWith("/help")) << url.toStdString();

    const ConfigDict expected{
        {"title", "Welcome to your new Mac!"},
        {"message",
         "We are preparing your new %model%. This usually takes 15\u201320 minutes \u2014 grab a coffee."},
        {"icon", "name:AppIcon"},
        {"accentColor", "#0A84FF"},
        {"tileColor", "##background"},
        {"finalAction", "continue"},
        {"finalCountdown", 60},
        {"computerNameTemplate", "ACME-%serial:=6%"},
        {"computerID", "$JSSID"},
        {"help", ConfigDict{{"title", "Need a hand?"},
                            {"message", "Contact the IT help desk at ext. 4357 or scan the code."},
                            {"url", url}}},
        {"userEntry",
         ConfigDict{
             {"realname", ConfigDict{{"placeholder", "Jane Appleseed"}}},
             {"department",
              ConfigDict{{"options", ConfigValue::strings({"IT", "Engineering", "Sales", "Marketing"})}}},
             {"assetTag", ConfigDict{{"default", "ACME12345"},
                                     {"placeholder", "ACME12345"},
                                     {"validation", "[A-Z]{4}\\d{5}"},
                                     {"validationMessage", "Asset tag looks like 'ACME12345'"}}},
         }},
        {"enrollmentActions",
         ConfigValue::dicts({
             {{"label", "Submit User Entry"},
              {"icon", "symbol:person.crop.circle"},
              {"waitForUserEntry", ""}},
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
         })},
    };
    expectSameOrdered(pro, expected);
    EXPECT_EQ(pro.path("userEntry.assetTag.validation")->string().size(), 13);

    ConfigDict schoolExpected = expected;
    schoolExpected.set("computerID", ConfigValue("%udid%"));
    expectSameOrdered(school, schoolExpected);
    // Two calls give equal, independent values.
    EXPECT_EQ(Templates::sampleSetupManager(MDMTarget::jamfPro), pro);
}

TEST(Templates, SampleChecklistTakesTenLibrarySteps) {
    const ConfigDict c = Templates::sampleChecklist();
    EXPECT_EQ(c.keys(), (QStringList{"icon", "title", "message", "accentColor", "hideOtherApps", "allowQuit",
                                     "showIconInDock", "openWhenFinished", "background", "blur", "steps"}));
    ConfigDict scalars = c;
    scalars.remove("steps");
    expectSameOrdered(scalars, {{"icon", "name:Checklist"},
                                {"title", "Acme Setup"},
                                {"message", "A few last steps before you start."},
                                {"accentColor", "#0A84FF"},
                                {"hideOtherApps", true},
                                {"allowQuit", false},
                                {"showIconInDock", true},
                                {"openWhenFinished", "com.jamf.selfserviceplus"},
                                {"background", "/Library/Branding/Wallpaper.png"},
                                {"blur", true}});

    const struct {
        const char* category;
        int index;
        const char* label;
        const char* identifier;
    } picks[] = {
        {"Messages", 0, "Welcome message", "welcome-message"},
        {"Policies", 0, "Acceptable Use Policy", "acceptable-use"},
        {"Default apps", 0, "Browser → Chrome", "default-app-browser"},
        {"Default apps", 2, "Mail → Outlook or keep", "default-app-mail"},
        {"Permissions", 0, "Screen recording: Teams + Zoom", "screensharing"},
        {"Desktop", 0, "Recommended Dock", "dock"},
        {"Desktop", 1, "Company wallpapers", "wallpaper"},
        {"Open & sign in", 0, "Open Company Portal", "open-company-portal"},
        {"Open & sign in", 2, "Sign in to Slack (script)", "script-slack-signin"},
        {"Messages", 1, "Thank you", "message-thankyou"},
    };
    const ConfigArray& steps = c.value("steps")->array();
    ASSERT_EQ(steps.size(), qsizetype(std::size(picks)));
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const auto& p = picks[i];
        SCOPED_TRACE(p.label);
        const LibraryItem* item = nullptr;
        for (const LibraryCategory& cat : StepLibrary::stepLibrary())
            if (cat.name == p.category)
                item = &cat.items.at(p.index);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->label, QString::fromUtf8(p.label));
        expectSameOrdered(steps[i].dict(), item->dict);
        EXPECT_EQ(steps[i].dict().value("identifier"), ConfigValue(p.identifier));
    }
}

TEST(Templates, SampleWelcome) {
    expectSameOrdered(Templates::sampleWelcome(),
                      {{"showWelcome", true},
                       {"title", "Welcome to Acme"},
                       {"background", "/Library/Branding/Wallpaper.png"},
                       {"blur", true},
                       {"titleFont", "SF Pro Rounded"},
                       {"titleFontSize", 96},
                       {"titleFontStyle", "semibold"},
                       {"showLanguages", true},
                       {"languages", ConfigValue::strings({"en-US", "es", "fr", "de"})},
                       {"secondaryLanguageCode", "en-US"},
                       {"excludedAccounts", ConfigValue::strings({"localadmin"})}});
}

TEST(Templates, ApplyTargetSetsOnlyTheComputerID) {
    ProjectModel model;
    model.setSetupManager({{"title", "T"}, {"computerID", "$JSSID"}, {"finalCountdown", 60}});
    model.setSetupChecklist(Templates::sampleChecklist());
    model.setWelcome(Templates::sampleWelcome());
    QSignalSpy managerSpy(&model, &ProjectModel::setupManagerChanged);
    QSignalSpy otherSpy(&model, &ProjectModel::setupChecklistChanged);
    QSignalSpy targetSpy(&model, &ProjectModel::targetChanged);

    Templates::applyTarget(MDMTarget::jamfSchool, model);
    expectSameOrdered(model.setupManager(),
                      {{"title", "T"}, {"computerID", "%udid%"}, {"finalCountdown", 60}});
    EXPECT_EQ(managerSpy.count(), 1);
    // Applying the same target again changes nothing and tells nobody.
    Templates::applyTarget(MDMTarget::jamfSchool, model);
    EXPECT_EQ(managerSpy.count(), 1);

    model.setSetupManager(Templates::blankSetupManager());
    Templates::applyTarget(MDMTarget::jamfPro, model);
    EXPECT_EQ(model.setupManager().keys().last(), "computerID");
    EXPECT_EQ(model.setupManager().value("computerID"), ConfigValue("$JSSID"));
    EXPECT_EQ(model.setupManager().size(), 8);

    EXPECT_EQ(model.setupChecklist(), Templates::sampleChecklist());
    EXPECT_EQ(model.welcome(), Templates::sampleWelcome());
    EXPECT_EQ(otherSpy.count(), 0);
    EXPECT_EQ(targetSpy.count(), 0);
    EXPECT_EQ(model.target(), MDMTarget::jamfPro);
}
