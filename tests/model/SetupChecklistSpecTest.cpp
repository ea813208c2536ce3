#include "CatalogChecks.h"

#include "model/SetupChecklistSpec.h"
#include "model/StepKind.h"

using Case = KeySpec::Kind::Case;
using std::nullopt;

namespace {
const QString window = "Checklist window & behavior";
}

TEST(SetupChecklistSpec, StepKindsPairWithTheirTitles) {
    QStringList raws;
    for (StepKind k : allStepKinds())
        raws << rawValue(k);
    EXPECT_EQ(SetupChecklistSpec::stepKinds(), raws);
    EXPECT_EQ(SetupChecklistSpec::stepKindTitles(),
              (QStringList{"Message", "Agreement", "Open", "Default App", "Screen Recording", "Dock",
                           "Wallpaper", "Script"}));
    const KeySpec& kind = SetupChecklistSpec::stepSpec()[0];
    EXPECT_EQ(kind.kind.values(), SetupChecklistSpec::stepKinds());
    EXPECT_EQ(kind.kind.titles(), SetupChecklistSpec::stepKindTitles());
}

TEST(SetupChecklistSpec, TopLevelKeysMatchTheDocumentedTable) {
    expectRows(
        SetupChecklistSpec::keys(),
        {
            {"DEBUG", "Debug Mode", Case::boolean, false, nullopt, "", nullopt, window},
            {"icon", "Icon", Case::iconSource, nullopt, "name:Checklist", "", nullopt, window},
            {"title", "Title", Case::localizedString, "Setup Checklist", nullopt, "", nullopt, window},
            {"message", "Message", Case::localizedString, "Start here to set up your Mac.", nullopt, "M",
             nullopt, window},
            {"accentColor", "Accent Color", Case::color, nullopt, "#FF0088 · ##red", "", nullopt, window},
            {"hideOtherApps", "Hide Other Apps", Case::boolean, true, nullopt, "", nullopt, window},
            {"finishedScript", "Finished Script", Case::multilineString, nullopt,
             "open -b \"com.jamf.selfserviceplus\"", "", "1.1", window},
            {"openWhenFinished", "Open When Finished", Case::string, nullopt,
             "com.jamf.selfserviceplus · /Applications/App.app · jamfselfservice:", "", nullopt, window},
            {"openWhenFinishedHide", "Open When Finished Hidden", Case::boolean, false, nullopt, "", "1.1",
             window},
            {"showIconInDock", "Show Icon in Dock", Case::boolean, true, nullopt, "", nullopt, window},
            {"allowQuit", "Allow Quit", Case::boolean, true, nullopt, "", "1.1", window},
            {"background", "Background", Case::iconSource, "wallpaper",
             "wallpaper · /Library/Branding/Wallpaper.png · https://", "", "1.1", window},
            {"blur", "Blur", Case::boolean, false, nullopt, "", "1.1", window},
            {"scriptLogging", "Script Logging", Case::boolean, false, nullopt, "", nullopt, window},
            {"steps", "Steps", Case::dictArray, nullopt, nullopt, "R", nullopt, "Steps"},
            {"PLEASE_DO_NOT_TRACK", "Do Not Track", Case::boolean, false, nullopt, "", nullopt, nullopt},
        });
    EXPECT_EQ(findKey(SetupChecklistSpec::keys(), "steps")->kind.itemSpec(), SetupChecklistSpec::stepSpec());
}

TEST(SetupChecklistSpec, StepKeysMatchTheDocumentedTable) {
    expectRows(
        SetupChecklistSpec::stepSpec(),
        {
            {"kind", "Kind", Case::enumeration, nullopt, nullopt, "R", nullopt, nullopt},
            {"identifier", "Identifier", Case::string, nullopt, "message-greeting", "R", nullopt, nullopt},
            {"title", "Title", Case::localizedString, nullopt, nullopt, "", nullopt, nullopt},
            {"message", "Message", Case::localizedString, nullopt, nullopt, "M", nullopt, nullopt},
            {"icon", "Icon", Case::iconSource, nullopt, "symbol:hand.thumbsup", "", nullopt, nullopt},
            {"image", "Image", Case::iconSource, nullopt, nullopt, "", nullopt, nullopt},
            {"iconColor", "Icon Color", Case::color, nullopt, "##teal · #hex", "", nullopt, nullopt},
            {"movie", "Movie", Case::localizedString, nullopt, "/Library/Branding/Intro.mov", "", nullopt,
             nullopt},
            {"autoplay", "Autoplay", Case::boolean, true, nullopt, "", "0.3.4", nullopt},
            {"loop", "Loop", Case::boolean, true, nullopt, "", "0.3.4", nullopt},
            {"mute", "Mute", Case::boolean, true, nullopt, "", "0.3.4", nullopt},
            {"windowPosition", "Window Position", Case::enumeration, "center", nullopt, "", nullopt, nullopt},
            {"showSidebar", "Show Sidebar", Case::boolean, nullopt, nullopt, "", "1.1", nullopt},
            {"background", "Background", Case::iconSource, "wallpaper", nullopt, "", "1.1", nullopt},
            {"blur", "Blur", Case::boolean, false, nullopt, "", "1.1", nullopt},
            {"path", "Wallpaper: Folder", Case::string, "/Library/Desktop Pictures", nullopt, "", nullopt,
             nullopt},
            {"mayKeepCurrent", "May Keep Current", Case::boolean, false, nullopt, "", nullopt, nullopt},
            {"document", "Agreement: Document", Case::localizedString, nullopt, "/Library/Legal/EULA.pdf", "",
             "1.1", nullopt},
            {"receipt", "Agreement: Receipt Folder", Case::string, "/Users/Shared/.com.jamf.setupchecklist/",
             nullopt, "", "1.1", nullopt},
            {"buttonLabel", "Button Label", Case::localizedString, nullopt, nullopt, "", "0.4", nullopt},
            {"saveACopy", "Agreement: Save a Copy", Case::boolean, true, nullopt, "", "1.1", nullopt},
            {"showLanguages", "Agreement: Show Languages", Case::boolean, true, nullopt, "", "1.1", nullopt},
            {"item", "Open: Item", Case::string, nullopt,
             "/Applications/App.app · https://… · com.example.app", "", nullopt, nullopt},
            {"openAutomatically", "Open Automatically", Case::boolean, false, nullopt, "", nullopt, nullopt},
            {"hide", "Open Hidden", Case::boolean, false, nullopt, "", nullopt, nullopt},
            {"bundle-id", "Bundle Identifier", Case::stringOrArray, nullopt, "com.microsoft.edgemac", "",
             nullopt, nullopt},
            {"urlScheme", "Default App: URL Scheme", Case::stringOrArray, nullopt, "http", "", nullopt,
             nullopt},
            {"uniformTypeIdentifier", "Default App: Uniform Type Identifier", Case::stringOrArray, nullopt,
             "com.adobe.pdf", "", nullopt, nullopt},
            {"dockAction", "Dock: Action", Case::stringOrArray, "add", nullopt, "", "0.4", nullopt},
            {"dockItems", "Dock: Items", Case::stringArray, nullopt, nullopt, "", "0.4", nullopt},
            {"prepareScript", "Script: Prepare", Case::multilineString, nullopt, "#!/bin/sh", "", nullopt,
             nullopt},
            {"activateScript", "Script: Activate", Case::multilineString, nullopt, "#!/bin/sh", "", nullopt,
             nullopt},
            {"buttonScript", "Script: Action Button", Case::multilineString, nullopt, "#!/bin/sh", "",
             nullopt, nullopt},
            {"updateStatusScript", "Script: Update Status", Case::multilineString, nullopt, "#!/bin/sh", "",
             nullopt, nullopt},
            {"willContinueScript", "Script: Will Continue", Case::multilineString, nullopt, "#!/bin/sh", "",
             nullopt, nullopt},
        });
    const KeySpec* pos = findKey(SetupChecklistSpec::stepSpec(), "windowPosition");
    EXPECT_EQ(pos->kind.values(), (QStringList{"center", "left", "right", "focus"}));
    EXPECT_EQ(pos->kind.titles(), (QStringList{"Center", "Left", "Right", "Focus"}));
}

TEST(SetupChecklistSpec, SharedPropertiesAndInvariants) {
    expectCatalogInvariants(SetupChecklistSpec::keys(), "setupchecklist");
    for (const KeySpecList* list : {&SetupChecklistSpec::keys(), &SetupChecklistSpec::stepSpec()})
        for (const KeySpec& k : *list) {
            EXPECT_FALSE(k.jamfProOnly || k.supportsSubstitutions) << k.key.toStdString();
            EXPECT_TRUE(k.deprecatedAliases.isEmpty()) << k.key.toStdString();
        }
    // The tracking key is documented on its own page, not as a section of the key page.
    const QString keyPage = findKey(SetupChecklistSpec::keys(), "DEBUG")->docURL->section('#', 0, 0);
    EXPECT_FALSE(findKey(SetupChecklistSpec::keys(), "PLEASE_DO_NOT_TRACK")->docURL->startsWith(keyPage));

    const struct {
        const KeySpecList& list;
        const char* key;
        const char* text;
    } quoted[] = {
        {SetupChecklistSpec::keys(), "DEBUG",
         "When true, the app does not perform steps that change a setting. Other apps are not hidden and the "
         "Dock icon always shows."},
        {SetupChecklistSpec::keys(), "allowQuit",
         "When false, the Quit menu item, its shortcut and the window close button are disabled so the user "
         "cannot leave before completing the workflow."},
        {SetupChecklistSpec::keys(), "scriptLogging",
         "Writes execution of script step scripts and their output to "
         "~/Library/Logs/SetupChecklist-Scripts.log."},
        {SetupChecklistSpec::keys(), "PLEASE_DO_NOT_TRACK",
         "Suppresses the anonymous launch tracking signal."},
        {SetupChecklistSpec::stepSpec(), "kind",
         "The kind of step. Decides which of the other keys apply and how the step behaves."},
        {SetupChecklistSpec::stepSpec(), "identifier",
         "Unique among all steps; used for logging and for tracking which steps are completed. Keep it "
         "descriptive, e.g. browser-edge."},
        {SetupChecklistSpec::stepSpec(), "windowPosition",
         "left and right move the window to the screen edge and hide the sidebar. focus (v1.1) centers the "
         "window, hides Dock, menu bar and sidebar, and covers every screen with a background."},
        {SetupChecklistSpec::stepSpec(), "showSidebar",
         "Overrides the sidebar visibility otherwise determined by windowPosition (true for center, false "
         "for left, right and focus)."},
        {SetupChecklistSpec::stepSpec(), "mayKeepCurrent",
         "wallpaper: the user can continue without changing the wallpaper. defaultApp: the current default "
         "app is added to the list. dock: same as adding keep to dockAction."},
        {SetupChecklistSpec::stepSpec(), "receipt",
         "Directory where a <identifier>-<username>.plist receipt is written when the user checks I agree. "
         "An existing receipt marks the step completed at launch."},
        {SetupChecklistSpec::stepSpec(), "buttonLabel",
         "agreement: the single-line label next to the checkmark (default I agree). open and script: the "
         "label of the action button."},
        {SetupChecklistSpec::stepSpec(), "saveACopy", "Set to false to hide the Save a Copy… button."},
        {SetupChecklistSpec::stepSpec(), "openAutomatically",
         "open and script: the item is opened when the step is displayed. screensharing: the Screen "
         "Recording pane opens automatically."},
        {SetupChecklistSpec::stepSpec(), "bundle-id",
         "defaultApp: the app or apps the user can choose as default; the step is skipped when none is "
         "installed. screensharing: the apps that must be enabled for Screen Recording."},
        {SetupChecklistSpec::stepSpec(), "dockAction",
         "The choices offered to the user: keep, add, replace, or an array of any combination. The first "
         "action is preselected."},
        {SetupChecklistSpec::stepSpec(), "updateStatusScript",
         "Polled once per second after the action button; exit 0 marks the step completed. Keep it small and "
         "fast."},
    };
    for (const auto& q : quoted)
        EXPECT_EQ(findKey(q.list, q.key)->description, QString::fromUtf8(q.text)) << q.key;
    EXPECT_TRUE(findKey(SetupChecklistSpec::keys(), "hideOtherApps")
                    ->description.contains("Not applied in DEBUG mode."));
}

TEST(SetupChecklistSpec, DomainRecord) {
    const DomainSpec& spec = SetupChecklistSpec::spec();
    EXPECT_EQ(spec.domain, Domain::setupChecklist);
    EXPECT_EQ(spec.title, "Setup Checklist (com.jamf.setupchecklist)");
    EXPECT_EQ(spec.description,
              "Preference settings for Setup Checklist, the post-enrollment onboarding app that walks users "
              "through wallpaper, default apps, screen recording, Dock and agreement steps.");
    EXPECT_TRUE(spec.docURL.startsWith("https://"));
    EXPECT_EQ(spec.keys, SetupChecklistSpec::keys());
    EXPECT_EQ(spec.preferredOrder,
              (QStringList{"DEBUG", "icon", "title", "message", "accentColor", "hideOtherApps",
                           "showIconInDock", "allowQuit", "openWhenFinished", "openWhenFinishedHide",
                           "finishedScript", "background", "blur", "scriptLogging", "steps"}));
    EXPECT_EQ(spec.lastKeys, QStringList{"steps"});
}
