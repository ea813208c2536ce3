#include "WelcomeSpec.h"

namespace {
using Kind = KeySpec::Kind;

constexpr const char* kWelcome = "Welcome screen";

QString doc(const char* anchor) {
    return QStringLiteral("https://github.com/jamf/Setup-Checklist/blob/main/Docs/Welcome.md#") +
           QLatin1String(anchor);
}
} // namespace

namespace WelcomeSpec {

const KeySpecList& keys() {
    static const KeySpecList list{
        {.key = "DEBUG",
         .title = "Debug Mode",
         .kind = Kind::boolean(),
         .description = "When true, the system language is not changed. When unset, the Setup Checklist "
                        "domain's DEBUG value is used.",
         .defaultValue = false,
         .docURL = doc("debug")},
        {.key = "showWelcome",
         .title = "Show Welcome Screen",
         .kind = Kind::boolean(),
         .description = "When false, the welcome screen is skipped and Setup Checklist (or the "
                        "openWhenFinished app) opens directly.",
         .defaultValue = true,
         .docURL = doc("showwelcome"),
         .designedSection = kWelcome},
        {.key = "openWhenFinished",
         .title = "Open When Finished",
         .kind = Kind::string(),
         .description = "The app opened when Welcome finishes: a bundle identifier, full app path, or URL "
                        "scheme. Set to an empty string to open nothing.",
         .defaultValue = "com.jamf.setupchecklist",
         .placeholder = "com.jamf.setupchecklist",
         .introducedIn = "1.1",
         .docURL = doc("openwhenfinished"),
         .designedSection = kWelcome},
        {.key = "title",
         .title = "Title",
         .kind = Kind::localizedString(),
         .description = "The welcome message shown full screen. A single string is used for all languages; a "
                        "localization dict falls back to en.",
         .defaultValue = "Welcome",
         .docURL = doc("title"),
         .designedSection = kWelcome},
        {.key = "background",
         .title = "Background Image",
         .kind = Kind::iconSource(),
         .description =
             "The background image for the welcome screen. wallpaper tracks the current desktop picture.",
         .defaultValue = "wallpaper",
         .placeholder = "wallpaper · /Library/Desktop Pictures/Jamf.png",
         .introducedIn = "1.1",
         .docURL = doc("background"),
         .designedSection = kWelcome},
        {.key = "blur",
         .title = "Blur Background",
         .kind = Kind::boolean(),
         .description = "Whether the background image is blurred.",
         .defaultValue = true,
         .docURL = doc("blur"),
         .designedSection = kWelcome},
        {.key = "titleColor",
         .title = "Title Color",
         .kind = Kind::color(),
         .description =
             "Overrides the automatically chosen title color (white on dark images, black on light ones).",
         .placeholder = "auto · ##blue · #hex",
         .docURL = doc("titlecolor-and-buttoncolor"),
         .designedSection = kWelcome},
        {.key = "buttonColor",
         .title = "Button Color",
         .kind = Kind::color(),
         .description = "Overrides the automatically chosen button color.",
         .placeholder = "auto · ##yellow · #hex",
         .docURL = doc("titlecolor-and-buttoncolor"),
         .designedSection = kWelcome},
        {.key = "titleFont",
         .title = "Title Font",
         .kind = Kind::string(),
         .description = "Font name from Font Book for the welcome title. Default is the system font.",
         .placeholder = "SF Pro Rounded",
         .docURL = doc("titlefont-titlefontsize-and-titlefontstyle"),
         .designedSection = kWelcome},
        {.key = "titleFontSize",
         .title = "Title Font Size",
         .kind = Kind::real(),
         .description = "Point size of the welcome title.",
         .defaultValue = 60,
         .docURL = doc("titlefont-titlefontsize-and-titlefontstyle"),
         .designedSection = kWelcome},
        {.key = "titleFontStyle",
         .title = "Title Font Style",
         .kind = Kind::string(),
         .description = "A style available for the font, e.g. semibold. Styles can be combined, e.g. "
                        "semibold italic condensed.",
         .placeholder = "semibold",
         .docURL = doc("titlefont-titlefontsize-and-titlefontstyle"),
         .designedSection = kWelcome},
        {.key = "excludedAccounts",
         .title = "Excluded Accounts",
         .kind = Kind::stringArray(),
         .description = "Account names for which the Welcome screen does not launch and Setup Checklist does "
                        "not start automatically at login.",
         .introducedIn = "0.3.4",
         .docURL = doc("excludedaccounts"),
         .designedSection = kWelcome},
        {.key = "showLanguages",
         .title = "Show Languages",
         .kind = Kind::boolean(),
         .description = "When false, the Change Language chooser in the bottom leading corner is hidden.",
         .defaultValue = true,
         .docURL = doc("showlanguages"),
         .designedSection = kWelcome},
        {.key = "languages",
         .title = "Languages",
         .kind = Kind::stringArray(),
         .description = "Language codes offered by the chooser, in order. Defaults to all macOS languages.",
         .docURL = doc("languages"),
         .designedSection = kWelcome},
        {.key = "secondaryLanguageCode",
         .title = "Secondary Language Code",
         .kind = Kind::string(),
         .description = "Set as the secondary, fallback language after the user chooses a primary language.",
         .defaultValue = "en-US",
         .placeholder = "en-US",
         .docURL = doc("secondarylanguagecode"),
         .designedSection = kWelcome},
    };
    return list;
}

const DomainSpec& spec() {
    static const DomainSpec record{
        .domain = Domain::welcome,
        .title = "Setup Checklist Welcome (com.jamf.setup.welcome)",
        .description = "Preference settings for the full-screen Welcome and language chooser shown before "
                       "Setup Checklist.",
        .docURL = "https://github.com/jamf/Setup-Checklist/blob/main/Docs/Welcome.md",
        .keys = keys(),
        .preferredOrder = {"DEBUG", "showWelcome", "openWhenFinished", "title", "background", "blur",
                           "titleColor", "buttonColor", "titleFont", "titleFontSize", "titleFontStyle",
                           "showLanguages", "languages", "secondaryLanguageCode", "excludedAccounts"},
        .lastKeys = {},
    };
    return record;
}

} // namespace WelcomeSpec
