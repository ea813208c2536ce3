#include "SetupChecklistSpec.h"

#include "StepKind.h"

namespace {
using Kind = KeySpec::Kind;

constexpr const char* kWindow = "Checklist window & behavior";

QString doc(const char* anchor) {
    return QStringLiteral("https://github.com/jamf/Setup-Checklist/blob/main/Docs/ConfigurationProfile.md#") +
           QLatin1String(anchor);
}

QString stepKindTitle(StepKind kind) {
    switch (kind) {
    case StepKind::message:
        return QStringLiteral("Message");
    case StepKind::agreement:
        return QStringLiteral("Agreement");
    case StepKind::open:
        return QStringLiteral("Open");
    case StepKind::defaultApp:
        return QStringLiteral("Default App");
    case StepKind::screensharing:
        return QStringLiteral("Screen Recording");
    case StepKind::dock:
        return QStringLiteral("Dock");
    case StepKind::wallpaper:
        return QStringLiteral("Wallpaper");
    case StepKind::script:
        return QStringLiteral("Script");
    }
    return {};
}
} // namespace

namespace SetupChecklistSpec {

const QStringList& stepKinds() {
    static const QStringList list = [] {
        QStringList l;
        for (StepKind k : allStepKinds())
            l.append(rawValue(k));
        return l;
    }();
    return list;
}

const QStringList& stepKindTitles() {
    static const QStringList list = [] {
        QStringList l;
        for (StepKind k : allStepKinds())
            l.append(stepKindTitle(k));
        return l;
    }();
    return list;
}

const KeySpecList& stepSpec() {
    static const KeySpecList list{
        {.key = "kind",
         .title = "Kind",
         .kind = Kind::enumeration(stepKinds(), stepKindTitles()),
         .description = "The kind of step. Decides which of the other keys apply and how the step behaves.",
         .required = true,
         .docURL = doc("kind")},
        {.key = "identifier",
         .title = "Identifier",
         .kind = Kind::string(),
         .description = "Unique among all steps; used for logging and for tracking which steps are "
                        "completed. Keep it descriptive, e.g. browser-edge.",
         .placeholder = "message-greeting",
         .required = true,
         .docURL = doc("identifier")},
        {.key = "title",
         .title = "Title",
         .kind = Kind::localizedString(),
         .description = "The title of the step in the sidebar list and in the step view. When unset, a title "
                        "that fits the step kind is shown.",
         .docURL = doc("title-1")},
        {.key = "message",
         .title = "Message",
         .kind = Kind::localizedString(),
         .description = "A longer description of the step with instructions for the user.",
         .docURL = doc("message-1"),
         .supportsMarkdown = true},
        {.key = "icon",
         .title = "Icon",
         .kind = Kind::iconSource(),
         .description = "The step's icon in the sidebar list, 36x36 pixels. It is also shown in the step "
                        "area when no image or movie is set.",
         .placeholder = "symbol:hand.thumbsup",
         .docURL = doc("icon-1")},
        {.key = "image",
         .title = "Image",
         .kind = Kind::iconSource(),
         .description = "The image at the top of the step area, about 630x440 pixels. It takes precedence "
                        "over a movie and defaults to the icon.",
         .docURL = doc("image")},
        {.key = "iconColor",
         .title = "Icon Color",
         .kind = Kind::color(),
         .description = "The highlight color of SF Symbol icons and images.",
         .placeholder = "##teal · #hex",
         .docURL = doc("iconcolor")},
        {.key = "movie",
         .title = "Movie",
         .kind = Kind::localizedString(),
         .description = "An absolute path or https URL of a movie shown at the top of the step area. Ignored "
                        "when an image is set; animated GIFs do not work.",
         .placeholder = "/Library/Branding/Intro.mov",
         .docURL = doc("movie")},
        {.key = "autoplay",
         .title = "Autoplay",
         .kind = Kind::boolean(),
         .description = "Whether the movie starts playing by itself. Ignored when the user has turned off "
                        "automatic playing of animated images in the Accessibility settings.",
         .defaultValue = true,
         .introducedIn = "0.3.4",
         .docURL = doc("autoplay")},
        {.key = "loop",
         .title = "Loop",
         .kind = Kind::boolean(),
         .description = "Whether the movie starts over when it ends.",
         .defaultValue = true,
         .introducedIn = "0.3.4",
         .docURL = doc("loop")},
        {.key = "mute",
         .title = "Mute",
         .kind = Kind::boolean(),
         .description = "Whether the movie's sound is muted when it starts.",
         .defaultValue = true,
         .introducedIn = "0.3.4",
         .docURL = doc("mute")},
        {.key = "windowPosition",
         .title = "Window Position",
         .kind =
             Kind::enumeration({"center", "left", "right", "focus"}, {"Center", "Left", "Right", "Focus"}),
         .description =
             "left and right move the window to the screen edge and hide the sidebar. focus (v1.1) centers "
             "the window, hides Dock, menu bar and sidebar, and covers every screen with a background.",
         .defaultValue = "center",
         .docURL = doc("windowposition")},
        {.key = "showSidebar",
         .title = "Show Sidebar",
         .kind = Kind::boolean(),
         .description = "Overrides the sidebar visibility otherwise determined by windowPosition (true for "
                        "center, false for left, right and focus).",
         .introducedIn = "1.1",
         .docURL = doc("showsidebar")},
        {.key = "background",
         .title = "Background",
         .kind = Kind::iconSource(),
         .description = "This step's full-screen background when windowPosition is focus. Overrides the "
                        "top-level background.",
         .defaultValue = "wallpaper",
         .introducedIn = "1.1",
         .docURL = doc("background-1")},
        {.key = "blur",
         .title = "Blur",
         .kind = Kind::boolean(),
         .description = "Blurs this step's full-screen background when windowPosition is focus. Overrides "
                        "the top-level blur.",
         .defaultValue = false,
         .introducedIn = "1.1",
         .docURL = doc("blur-1")},
        {.key = "path",
         .title = "Wallpaper: Folder",
         .kind = Kind::string(),
         .description = "Every image file in this folder is offered as a wallpaper choice.",
         .defaultValue = "/Library/Desktop Pictures",
         .docURL = doc("path")},
        {.key = "mayKeepCurrent",
         .title = "May Keep Current",
         .kind = Kind::boolean(),
         .description = "wallpaper: the user can continue without changing the wallpaper. defaultApp: the "
                        "current default app is added to the list. dock: same as adding keep to dockAction.",
         .defaultValue = false,
         .docURL = doc("maykeepcurrent")},
        {.key = "document",
         .title = "Agreement: Document",
         .kind = Kind::localizedString(),
         .description = "The path of the document shown: txt, rtf, rtfd, md, markdown or PDF. It may be a "
                        "dictionary keyed by language code, regional codes such as de-CH included.",
         .placeholder = "/Library/Legal/EULA.pdf",
         .introducedIn = "1.1",
         .docURL = doc("document")},
        {.key = "receipt",
         .title = "Agreement: Receipt Folder",
         .kind = Kind::string(),
         .description = "Directory where a <identifier>-<username>.plist receipt is written when the user "
                        "checks I agree. An existing receipt marks the step completed at launch.",
         .defaultValue = "/Users/Shared/.com.jamf.setupchecklist/",
         .introducedIn = "1.1",
         .docURL = doc("receipt")},
        {.key = "buttonLabel",
         .title = "Button Label",
         .kind = Kind::localizedString(),
         .description = "agreement: the single-line label next to the checkmark (default I agree). open and "
                        "script: the label of the action button.",
         .introducedIn = "0.4",
         .docURL = doc("buttonlabel")},
        {.key = "saveACopy",
         .title = "Agreement: Save a Copy",
         .kind = Kind::boolean(),
         .description = "Set to false to hide the Save a Copy… button.",
         .defaultValue = true,
         .introducedIn = "1.1",
         .docURL = doc("saveacopy")},
        {.key = "showLanguages",
         .title = "Agreement: Show Languages",
         .kind = Kind::boolean(),
         .description = "Set to false to hide the language picker. The picker is shown only when localized "
                        "documents exist.",
         .defaultValue = true,
         .introducedIn = "1.1",
         .docURL = doc("showlanguages")},
        {.key = "item",
         .title = "Open: Item",
         .kind = Kind::string(),
         .description =
             "The item to open: the absolute path of a file or app, a URL, or an app bundle identifier.",
         .placeholder = "/Applications/App.app · https://… · com.example.app",
         .docURL = doc("item")},
        {.key = "openAutomatically",
         .title = "Open Automatically",
         .kind = Kind::boolean(),
         .description = "open and script: the item is opened when the step is displayed. screensharing: the "
                        "Screen Recording pane opens automatically.",
         .defaultValue = false,
         .docURL = doc("openautomatically")},
        {.key = "hide",
         .title = "Open Hidden",
         .kind = Kind::boolean(),
         .description = "Launches the app or URL hidden or in the background.",
         .defaultValue = false,
         .docURL = doc("hide")},
        {.key = "bundle-id",
         .title = "Bundle Identifier",
         .kind = Kind::stringOrArray(),
         .description =
             "defaultApp: the app or apps the user can choose as default; the step is skipped when none is "
             "installed. screensharing: the apps that must be enabled for Screen Recording.",
         .placeholder = "com.microsoft.edgemac",
         .docURL = doc("bundle-id")},
        {.key = "urlScheme",
         .title = "Default App: URL Scheme",
         .kind = Kind::stringOrArray(),
         .description = "The URL scheme or schemes whose default app is set, such as http or mailto. The "
                        "first value decides the current default and success. One of urlScheme and "
                        "uniformTypeIdentifier is required.",
         .placeholder = "http",
         .docURL = doc("urlscheme")},
        {.key = "uniformTypeIdentifier",
         .title = "Default App: Uniform Type Identifier",
         .kind = Kind::stringOrArray(),
         .description =
             "The uniform type identifier or identifiers whose default app is set, such as public.text or "
             "com.adobe.pdf. One of urlScheme and uniformTypeIdentifier is required.",
         .placeholder = "com.adobe.pdf",
         .docURL = doc("uniformtypeidentifier")},
        {.key = "dockAction",
         .title = "Dock: Action",
         .kind = Kind::stringOrArray(),
         .description = "The choices offered to the user: keep, add, replace, or an array of any "
                        "combination. The first action is preselected.",
         .defaultValue = "add",
         .introducedIn = "0.4",
         .docURL = doc("dockaction")},
        {.key = "dockItems",
         .title = "Dock: Items",
         .kind = Kind::stringArray(),
         .description =
             "Items added to the Dock. App paths and bundle identifiers go to the left side; folders, files "
             "and URLs to the right. Relative paths resolve against the user's home folder.",
         .introducedIn = "0.4",
         .docURL = doc("dockitems")},
        {.key = "prepareScript",
         .title = "Script: Prepare",
         .kind = Kind::multilineString(),
         .description = "Runs when the step is loaded and again just before it is displayed. The place to "
                        "set the step's status to error when resources are missing.",
         .placeholder = "#!/bin/sh",
         .docURL = doc("preparescript")},
        {.key = "activateScript",
         .title = "Script: Activate",
         .kind = Kind::multilineString(),
         .description = "Runs just before the step is shown in the main area, after prepareScript.",
         .placeholder = "#!/bin/sh",
         .docURL = doc("activatescript")},
        {.key = "buttonScript",
         .title = "Script: Action Button",
         .kind = Kind::multilineString(),
         .description =
             "Runs when the user clicks the action button, or by itself when openAutomatically is set.",
         .placeholder = "#!/bin/sh",
         .docURL = doc("buttonscript")},
        {.key = "updateStatusScript",
         .title = "Script: Update Status",
         .kind = Kind::multilineString(),
         .description = "Polled once per second after the action button; exit 0 marks the step completed. "
                        "Keep it small and fast.",
         .placeholder = "#!/bin/sh",
         .docURL = doc("updatestatusscript")},
        {.key = "willContinueScript",
         .title = "Script: Will Continue",
         .kind = Kind::multilineString(),
         .description = "Runs when the user clicks Continue, to clean up or quit what the step launched.",
         .placeholder = "#!/bin/sh",
         .docURL = doc("willcontinuescript")},
    };
    return list;
}

const KeySpecList& keys() {
    static const KeySpecList list{
        {.key = "DEBUG",
         .title = "Debug Mode",
         .kind = Kind::boolean(),
         .description = "When true, the app does not perform steps that change a setting. Other apps are not "
                        "hidden and the Dock icon always shows.",
         .defaultValue = false,
         .docURL = doc("debug"),
         .designedSection = kWindow},
        {.key = "icon",
         .title = "Icon",
         .kind = Kind::iconSource(),
         .description = "The icon at the top of the sidebar, 90x90 pixels.",
         .placeholder = "name:Checklist",
         .docURL = doc("icon"),
         .designedSection = kWindow},
        {.key = "title",
         .title = "Title",
         .kind = Kind::localizedString(),
         .description = "The title at the top of the sidebar, under the icon.",
         .defaultValue = "Setup Checklist",
         .docURL = doc("title"),
         .designedSection = kWindow},
        {.key = "message",
         .title = "Message",
         .kind = Kind::localizedString(),
         .description = "A short message in the sidebar, under the icon and title.",
         .defaultValue = "Start here to set up your Mac.",
         .docURL = doc("message"),
         .supportsMarkdown = true,
         .designedSection = kWindow},
        {.key = "accentColor",
         .title = "Accent Color",
         .kind = Kind::color(),
         .description = "Accent color of buttons, progress bar, SF Symbols and other elements, as #hex or "
                        "##named color.",
         .placeholder = "#FF0088 · ##red",
         .docURL = doc("accentcolor"),
         .designedSection = kWindow},
        {.key = "hideOtherApps",
         .title = "Hide Other Apps",
         .kind = Kind::boolean(),
         .description =
             "Whether other apps are hidden when Setup Checklist launches. Not applied in DEBUG mode.",
         .defaultValue = true,
         .docURL = doc("hideotherapps"),
         .designedSection = kWindow},
        {.key = "finishedScript",
         .title = "Finished Script",
         .kind = Kind::multilineString(),
         .description = "Script contents run when the user clicks Done on the last step, before any "
                        "openWhenFinished item is opened.",
         .placeholder = "open -b \"com.jamf.selfserviceplus\"",
         .introducedIn = "1.1",
         .docURL = doc("finishedscript"),
         .designedSection = kWindow},
        {.key = "openWhenFinished",
         .title = "Open When Finished",
         .kind = Kind::string(),
         .description = "The item opened when the user clicks Done on the last step: an absolute path, a URL "
                        "scheme or an app bundle identifier.",
         .placeholder = "com.jamf.selfserviceplus · /Applications/App.app · jamfselfservice:",
         .docURL = doc("openwhenfinished"),
         .designedSection = kWindow},
        {.key = "openWhenFinishedHide",
         .title = "Open When Finished Hidden",
         .kind = Kind::boolean(),
         .description =
             "Opens the openWhenFinished item hidden or in the background, without showing its windows.",
         .defaultValue = false,
         .introducedIn = "1.1",
         .docURL = doc("openwhenfinishedhide"),
         .designedSection = kWindow},
        {.key = "showIconInDock",
         .title = "Show Icon in Dock",
         .kind = Kind::boolean(),
         .description = "Whether the app icon shows in the Dock. It always shows in DEBUG mode.",
         .defaultValue = true,
         .docURL = doc("showiconindock"),
         .designedSection = kWindow},
        {.key = "allowQuit",
         .title = "Allow Quit",
         .kind = Kind::boolean(),
         .description = "When false, the Quit menu item, its shortcut and the window close button are "
                        "disabled so the user cannot leave before completing the workflow.",
         .defaultValue = true,
         .introducedIn = "1.1",
         .docURL = doc("allowquit"),
         .designedSection = kWindow},
        {.key = "background",
         .title = "Background",
         .kind = Kind::iconSource(),
         .description = "The full-screen background for every step whose windowPosition is focus. Steps can "
                        "override it.",
         .defaultValue = "wallpaper",
         .placeholder = "wallpaper · /Library/Branding/Wallpaper.png · https://",
         .introducedIn = "1.1",
         .docURL = doc("background"),
         .designedSection = kWindow},
        {.key = "blur",
         .title = "Blur",
         .kind = Kind::boolean(),
         .description = "Blurs the full-screen background. Steps can override it.",
         .defaultValue = false,
         .introducedIn = "1.1",
         .docURL = doc("blur"),
         .designedSection = kWindow},
        {.key = "scriptLogging",
         .title = "Script Logging",
         .kind = Kind::boolean(),
         .description = "Writes execution of script step scripts and their output to "
                        "~/Library/Logs/SetupChecklist-Scripts.log.",
         .defaultValue = false,
         .docURL = doc("scriptlogging"),
         .designedSection = kWindow},
        {.key = "steps",
         .title = "Steps",
         .kind = Kind::dictArray(stepSpec()),
         .description =
             "The workflow, one page per step. Each step is identified by its kind and a unique identifier.",
         .required = true,
         .docURL = doc("steps"),
         .designedSection = "Steps"},
        {.key = "PLEASE_DO_NOT_TRACK",
         .title = "Do Not Track",
         .kind = Kind::boolean(),
         .description = "Suppresses the anonymous launch tracking signal.",
         .defaultValue = false,
         .docURL = QStringLiteral("https://github.com/jamf/Setup-Checklist/blob/main/Docs/Telemetry.md")},
    };
    return list;
}

const DomainSpec& spec() {
    static const DomainSpec record{
        .domain = Domain::setupChecklist,
        .title = "Setup Checklist (com.jamf.setupchecklist)",
        .description =
            "Preference settings for Setup Checklist, the post-enrollment onboarding app that walks users "
            "through wallpaper, default apps, screen recording, Dock and agreement steps.",
        .docURL = "https://github.com/jamf/Setup-Checklist/blob/main/Docs/ConfigurationProfile.md",
        .keys = keys(),
        .preferredOrder = {"DEBUG", "icon", "title", "message", "accentColor", "hideOtherApps",
                           "showIconInDock", "allowQuit", "openWhenFinished", "openWhenFinishedHide",
                           "finishedScript", "background", "blur", "scriptLogging", "steps"},
        .lastKeys = {"steps"},
    };
    return record;
}

} // namespace SetupChecklistSpec
