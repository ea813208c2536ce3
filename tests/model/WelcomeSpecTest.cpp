#include "CatalogChecks.h"

#include "model/WelcomeSpec.h"

using Case = KeySpec::Kind::Case;
using std::nullopt;

namespace {
const QString welcome = "Welcome screen";
}

TEST(WelcomeSpec, KeysMatchTheDocumentedTable) {
    expectRows(
        WelcomeSpec::keys(),
        {
            {"DEBUG", "Debug Mode", Case::boolean, false, nullopt, "", nullopt, nullopt},
            {"showWelcome", "Show Welcome Screen", Case::boolean, true, nullopt, "", nullopt, welcome},
            {"openWhenFinished", "Open When Finished", Case::string, "com.jamf.setupchecklist",
             "com.jamf.setupchecklist", "", "1.1", welcome},
            {"title", "Title", Case::localizedString, "Welcome", nullopt, "", nullopt, welcome},
            {"background", "Background Image", Case::iconSource, "wallpaper",
             "wallpaper · /Library/Desktop Pictures/Jamf.png", "", "1.1", welcome},
            {"blur", "Blur Background", Case::boolean, true, nullopt, "", nullopt, welcome},
            {"titleColor", "Title Color", Case::color, nullopt, "auto · ##blue · #hex", "", nullopt, welcome},
            {"buttonColor", "Button Color", Case::color, nullopt, "auto · ##yellow · #hex", "", nullopt,
             welcome},
            {"titleFont", "Title Font", Case::string, nullopt, "SF Pro Rounded", "", nullopt, welcome},
            {"titleFontSize", "Title Font Size", Case::real, 60, nullopt, "", nullopt, welcome},
            {"titleFontStyle", "Title Font Style", Case::string, nullopt, "semibold", "", nullopt, welcome},
            {"excludedAccounts", "Excluded Accounts", Case::stringArray, nullopt, nullopt, "", "0.3.4",
             welcome},
            {"showLanguages", "Show Languages", Case::boolean, true, nullopt, "", nullopt, welcome},
            {"languages", "Languages", Case::stringArray, nullopt, nullopt, "", nullopt, welcome},
            {"secondaryLanguageCode", "Secondary Language Code", Case::string, "en-US", "en-US", "", nullopt,
             welcome},
        });
    EXPECT_TRUE(findKey(WelcomeSpec::keys(), "titleFontSize")->defaultValue->isInt());
}

TEST(WelcomeSpec, DescriptionsLinksAndInvariants) {
    const auto& keys = WelcomeSpec::keys();
    expectCatalogInvariants(keys, "welcome");
    for (const KeySpec& k : keys)
        EXPECT_TRUE(k.deprecatedAliases.isEmpty() && k.kind.nested().isEmpty()) << k.key.toStdString();
    EXPECT_EQ(findKey(keys, "titleColor")->docURL, findKey(keys, "buttonColor")->docURL);
    EXPECT_EQ(findKey(keys, "titleFont")->docURL, findKey(keys, "titleFontSize")->docURL);
    EXPECT_EQ(findKey(keys, "titleFont")->docURL, findKey(keys, "titleFontStyle")->docURL);
    EXPECT_NE(findKey(keys, "titleFont")->docURL, findKey(keys, "titleColor")->docURL);

    const char* texts[] = {
        "When true, the system language is not changed. When unset, the Setup Checklist domain's DEBUG value "
        "is used.",
        "When false, the welcome screen is skipped and Setup Checklist (or the openWhenFinished app) opens "
        "directly.",
        "The app opened when Welcome finishes: a bundle identifier, full app path, or URL scheme. Set to an "
        "empty string to open nothing.",
        "The welcome message shown full screen. A single string is used for all languages; a localization "
        "dict falls back to en.",
        "The background image for the welcome screen. wallpaper tracks the current desktop picture.",
        "Whether the background image is blurred.",
        "Overrides the automatically chosen title color (white on dark images, black on light ones).",
        "Overrides the automatically chosen button color.",
        "Font name from Font Book for the welcome title. Default is the system font.",
        "Point size of the welcome title.",
        "A style available for the font, e.g. semibold. Styles can be combined, e.g. semibold italic "
        "condensed.",
        "Account names for which the Welcome screen does not launch and Setup Checklist does not start "
        "automatically at login.",
        "When false, the Change Language chooser in the bottom leading corner is hidden.",
        "Language codes offered by the chooser, in order. Defaults to all macOS languages.",
        "Set as the secondary, fallback language after the user chooses a primary language.",
    };
    ASSERT_EQ(keys.size(), qsizetype(std::size(texts)));
    for (qsizetype i = 0; i < keys.size(); ++i)
        EXPECT_EQ(keys[i].description, QString::fromUtf8(texts[i])) << keys[i].key.toStdString();
}

TEST(WelcomeSpec, DomainRecord) {
    const DomainSpec& spec = WelcomeSpec::spec();
    EXPECT_EQ(spec.domain, Domain::welcome);
    EXPECT_EQ(spec.title, "Setup Checklist Welcome (com.jamf.setup.welcome)");
    EXPECT_EQ(
        spec.description,
        "Preference settings for the full-screen Welcome and language chooser shown before Setup Checklist.");
    EXPECT_TRUE(spec.docURL.startsWith("https://"));
    EXPECT_EQ(spec.keys, WelcomeSpec::keys());
    EXPECT_EQ(spec.preferredOrder,
              (QStringList{"DEBUG", "showWelcome", "openWhenFinished", "title", "background", "blur",
                           "titleColor", "buttonColor", "titleFont", "titleFontSize", "titleFontStyle",
                           "showLanguages", "languages", "secondaryLanguageCode", "excludedAccounts"}));
    EXPECT_TRUE(spec.lastKeys.isEmpty());
}
