#include "editor/pickers/InstallomatorPick.h"

#include "model/ActionKind.h"
#include "model/PlistCodec.h"
#include "support/ModelPrinters.h"

#include <gtest/gtest.h>

namespace {

using Titles = InstallomatorPick::Titles;

QString plist(const ConfigDict& d) {
    return PlistCodec::encodeString(ConfigValue(d));
}

const InstallomatorLabel chrome{"googlechrome", "Google Chrome"};
const InstallomatorLabel unhinted{"obscuretool", "Obscure Tool"};

ConfigValue lightDark() {
    return ConfigValue(ConfigDict{{"light", "symbol:a"}, {"dark", "symbol:b"}});
}

} // namespace

TEST(InstallomatorPickTest, WhatAPickFillsAndWhereTheKeysGo) {
    const Titles none;
    const Titles loaded = QList<AppInstallerTitle>{
        {"7", "Google Chrome", "com.google.Chrome", "Google", "https://icons.example.com/chrome.png"}};
    struct Case {
        const char* what;
        ConfigDict before;
        InstallomatorLabel label;
        Titles titles;
        ConfigDict after;
    };
    const QList<Case> cases{
        {"a new action takes the display name and the app path",
         blankAction(ActionKind::installomator),
         chrome,
         none,
         {{"label", "Google Chrome"},
          {"icon", "/Applications/Google Chrome.app"},
          {"installomator", "googlechrome"}}},
        {"an App Installers title gives its icon",
         blankAction(ActionKind::installomator),
         chrome,
         loaded,
         {{"label", "Google Chrome"},
          {"icon", "https://icons.example.com/chrome.png"},
          {"installomator", "googlechrome"}}},
        {"titles not loaded fall back to the catalogue",
         blankAction(ActionKind::installomator),
         chrome,
         Titles(QList<AppInstallerTitle>{}),
         {{"label", "Google Chrome"},
          {"icon", "/Applications/Google Chrome.app"},
          {"installomator", "googlechrome"}}},
        {"a label without a hint keeps the download symbol",
         {{"installomator", ""}},
         unhinted,
         none,
         {{"installomator", "obscuretool"}, {"label", "Obscure Tool"}, {"icon", "symbol:arrow.down.circle"}}},
        {"absent keys are appended in order",
         {},
         chrome,
         none,
         {{"installomator", "googlechrome"},
          {"label", "Google Chrome"},
          {"icon", "/Applications/Google Chrome.app"}}},
        {"the user's own label and icon stay",
         {{"label", "Browser"}, {"icon", "symbol:globe"}, {"installomator", "x"}},
         chrome,
         loaded,
         {{"label", "Browser"}, {"icon", "symbol:globe"}, {"installomator", "googlechrome"}}},
        {"an empty label and a light/dark icon are replaced",
         {{"label", ""}, {"icon", lightDark()}},
         chrome,
         none,
         {{"label", "Google Chrome"},
          {"icon", "/Applications/Google Chrome.app"},
          {"installomator", "googlechrome"}}},
        {"a localized label counts by its display text",
         {{"label", ConfigValue(ConfigDict{{"en", "Installomator"}, {"de", "Installomator"}})}},
         chrome,
         none,
         {{"label", "Google Chrome"},
          {"installomator", "googlechrome"},
          {"icon", "/Applications/Google Chrome.app"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plist(InstallomatorPick::picked(c.before, c.label, c.titles)), plist(c.after)) << c.what;
}

TEST(InstallomatorPickTest, AppInstallersIconOnlyFromALoadedMatchingTitle) {
    const ConfigDict action{{"label", "x"}, {"icon", "symbol:a"}, {"installomator", "zoom"}};
    const InstallomatorLabel zoom{"zoom", "Zoom"};
    EXPECT_EQ(InstallomatorPick::withAppInstallersIcon(action, zoom, std::nullopt), action);
    EXPECT_EQ(
        InstallomatorPick::withAppInstallersIcon(
            action, zoom, QList<AppInstallerTitle>{{"1", "Slack", "com.tinyspeck.slackmacgap", "", "x"}}),
        action);
    const ConfigDict matched = InstallomatorPick::withAppInstallersIcon(
        action, zoom, QList<AppInstallerTitle>{{"1", "zoom", "us.zoom.xos", "Zoom", "https://i/z.png"}});
    EXPECT_EQ(matched.keys(), action.keys());
    EXPECT_EQ(matched.value("icon"), ConfigValue("https://i/z.png"));
}
