#include "AppBundles.h"

#include "support/AwaitTask.h"
#include "support/FakeCommandRunner.h"

#include "tools/profile_helpers/AppInspector.h"
#include "tools/profile_helpers/BundleStrings.h"
#include "tools/profile_helpers/pages/ShowMeYourIDPage.h"

#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray utf16(const QString& text, bool bom = true) {
    QStringEncoder encoder(QStringConverter::Utf16LE,
                           bom ? QStringEncoder::Flag::WriteBom : QStringEncoder::Flag::Default);
    return encoder(text);
}

} // namespace

TEST(BundleStrings, ReadsTheFormsAStringsFileComesIn) {
    const QString oldStyle = QString::fromUtf8("/* Localized versions of Info.plist keys */\n"
                                               "CFBundleName = \"Notizen\";\n"
                                               "// a line comment\n"
                                               "\"CFBundleDisplayName\" = \"Notizen \\\"Pro\\\" \\U00e4\";\n"
                                               "\"NSHumanReadableCopyright\";\n");
    const BundleStrings::Table expected{{"CFBundleName", "Notizen"},
                                        {"CFBundleDisplayName", QString::fromUtf8("Notizen \"Pro\" ä")},
                                        {"NSHumanReadableCopyright", "NSHumanReadableCopyright"}};
    EXPECT_EQ(BundleStrings::parse(oldStyle.toUtf8()), expected);
    EXPECT_EQ(BundleStrings::parse(utf16(oldStyle)), expected)
        << "UTF-16 with a byte-order mark, as Xcode writes";
    EXPECT_EQ(BundleStrings::parse(utf16(oldStyle, false)), expected);
    EXPECT_EQ(BundleStrings::parse(
                  PlistCodec::encodeData(ConfigValue(ConfigDict{{"CFBundleName", "Notizen"}, {"N", 3}}))),
              (BundleStrings::Table{{"CFBundleName", "Notizen"}}));

    for (const char* broken :
         {"\"CFBundleName\" = \"Notizen\"", "CFBundleName = ;", "/* open", "\"a\" = \"b"})
        EXPECT_EQ(BundleStrings::parse(broken), std::nullopt) << broken;
    EXPECT_EQ(BundleStrings::parse(""), BundleStrings::Table{});
}

TEST(BundleStrings, ChoosesTheUsersLanguageThenTheDevelopmentRegion) {
    QTemporaryDir dir;
    const QString bundle = dir.filePath("Notes.app");
    for (const char* folder : {"en.lproj", "German.lproj", "fr_CA.lproj", "Base.lproj"})
        QDir().mkpath(bundle + "/Contents/Resources/" + folder);
    const ConfigDict french{{"CFBundleDevelopmentRegion", "fr-CA"}};
    const struct {
        QStringList languages;
        ConfigDict info;
        const char* folder;
    } cases[] = {
        {{"de-CH", "en"}, {}, "German.lproj"},
        {{"fr-CA"}, {}, "fr_CA.lproj"},
        {{"ja-JP"}, french, "fr_CA.lproj"},
        {{"ja-JP"}, {}, "en.lproj"},
    };
    for (const auto& c : cases) {
        const auto folder = BundleStrings::localizationFolder(bundle, c.info, c.languages);
        ASSERT_TRUE(folder) << c.folder;
        EXPECT_EQ(QFileInfo(*folder).fileName(), c.folder) << c.languages.join(",").toStdString();
    }
    EXPECT_EQ(BundleStrings::localizationFolder(dir.filePath("Bare.app"), {}, {"en"}), std::nullopt);
}

// The inspector and Show Me Your ID name an app as the Mac shows it to the user.
TEST(BundleStrings, AppsAreNamedInTheUsersLanguage) {
    QTemporaryDir dir;
    const QString bundle = dir.filePath("Notes.app");
    ASSERT_TRUE(AppBundles::makeBinary(bundle, {{"CFBundleIdentifier", "com.example.notes"},
                                                {"CFBundleName", "Notes"},
                                                {"CFBundleDevelopmentRegion", "en"}}));
    ASSERT_TRUE(AppBundles::writeFile(bundle + "/Contents/Resources/de.lproj/InfoPlist.strings",
                                      utf16("\"CFBundleDisplayName\" = \"Notizen\";\n")));
    ASSERT_TRUE(AppBundles::writeFile(bundle + "/Contents/Resources/en.lproj/InfoPlist.strings",
                                      "CFBundleName = \"Notes (English)\";\n"));
    FakeCommandRunner runner;
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Switzerland));
    const auto german = await(AppInspector::inspect(bundle, runner));
    const auto germanPage = await(ShowMeYourIDPage::read(bundle, runner));
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    const auto other = await(AppInspector::inspect(bundle, runner));
    QLocale::setDefault(before);
    ASSERT_TRUE(german && other);
    EXPECT_EQ(german->name, "Notizen");
    EXPECT_EQ(germanPage.name, "Notizen");
    EXPECT_EQ(german->bundleID, "com.example.notes");
    EXPECT_EQ(other->name, "Notes (English)")
        << "the development region's strings, over the plain Info.plist";
}
