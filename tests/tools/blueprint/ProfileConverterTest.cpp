/*
 * Drives ProfileConverter directly, with no server or page. Most tests wrap payload dictionaries
 * in a SourceProfile, pass them to convert and check the two halves of its result: notes with a
 * kind and a text for people, and components that carry the payloads. Notes are compared as whole
 * texts in order nearly throughout, so a change of wording or sequence fails here. The last two
 * tests cover what surrounds a conversion: pairing group names by a folded form, and turning a
 * file on disk into the same SourceProfile shape.
 */
#include "BlueprintTestSupport.h"

#include "model/ConfigDict.h"
#include "model/PlistCodec.h"
#include "tools/blueprint/ProfileConverter.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace blueprinttest;
using Kind = ProfileConverter::Note::Kind;
using Note = ProfileConverter::Note;

namespace {

SourceProfile profileOf(const QList<ConfigDict>& payloads) {
    SourceProfile p;
    p.id = "1";
    p.name = "P";
    p.payloads = payloads;
    return p;
}

// Reads the first component only, so a declaration added behind it never shows up here. Each step
// uses value(), which gives an empty value for a missing index or key; a wrong shape therefore
// ends as an empty list and a failed comparison, not a crash.
QVariantList content(const ProfileConverter::Result& r) {
    return r.components.value(0).toMap().value("configuration").toMap().value("payloadContent").toList();
}

// The code requirement is the same for every entry because it becomes part of the key under which
// an app is declared.
ConfigDict pppcEntry(const char* identifier, const char* authorization, const char* idType = "bundleID") {
    return ConfigDict{{"Identifier", identifier},
                      {"IdentifierType", idType},
                      {"CodeRequirement", "anchor apple"},
                      {"Authorization", authorization}};
}

} // namespace

TEST(ProfileConverterTest, EmptyProfileGivesNothing) {
    // The privacy option is on and a reason is given, so this also shows that neither produces a
    // component without a payload.
    const auto r = ProfileConverter::convert(profileOf({}), true, "why");
    EXPECT_TRUE(r.components.isEmpty());
    EXPECT_TRUE(r.notes.isEmpty());
}

TEST(ProfileConverterTest, TypesAreTrimmedAndMissingOrRefusedOnesSkipped) {
    // Six payloads, one survivor. The first type loses its space and tab; a number, a blank string
    // and a missing key all count as no type; the last two types are well formed but refused by
    // name.
    const auto r = ProfileConverter::convert(
        profileOf({ConfigDict{{"PayloadType", " \tcom.apple.dock "}, {"PayloadUUID", "U"}},
                   ConfigDict{{"PayloadType", 3}}, ConfigDict{{"PayloadType", "  "}}, ConfigDict{},
                   ConfigDict{{"PayloadType", "com.apple.mdm"}},
                   ConfigDict{{"PayloadType", "com.apple.extensiblesso"}}}),
        false, {});
    const QString base = "Jamf blueprints don't accept this payload type. Keep it in a Jamf Pro profile";
    // One note for each payload, in payload order. Where no type could be read, "?" takes its
    // place.
    EXPECT_EQ(r.notes,
              (QList<Note>{
                  {Kind::included, "com.apple.dock", "Included."},
                  {Kind::skipped, "?", "No PayloadType, skipped."},
                  {Kind::skipped, "?", "No PayloadType, skipped."},
                  {Kind::skipped, "?", "No PayloadType, skipped."},
                  {Kind::skipped, "com.apple.mdm", base + "."},
                  {Kind::skipped, "com.apple.extensiblesso",
                   base + ", or rebuild it as the Extensible SSO declaration (com.apple.configuration."
                          "extensible-sso, macOS 27 and later), sent as a custom declaration."},
              }));
    ASSERT_EQ(r.components.size(), 1);
    const QVariantMap component = r.components[0].toMap();
    EXPECT_EQ(component.value("identifier"), "com.jamf.ddm-configuration-profile");
    EXPECT_EQ(component.value("configuration").toMap().value("payloadDisplayName"), "P");
    // The type moves to the key payloadType, with a small p, while the other keys keep their
    // spelling. Equality of the whole list also proves that the skipped payloads left nothing
    // behind.
    EXPECT_EQ(content(r),
              (QVariantList{QVariantMap{{"payloadType", "com.apple.dock"}, {"PayloadUUID", "U"}}}));
}

TEST(ProfileConverterTest, MaskedSecretsAreNamedAndLeftOut) {
    // Covers three spellings of a mask at three depths: a top-level value, one in a nested
    // dictionary and one inside an array.
    const ConfigDict payload{{"PayloadType", "com.apple.wifi.managed"},
                             {"Password", "********"},
                             {"EAP", ConfigDict{{"Secret", "REDACTED"}, {"User", "u"}}},
                             {"List", ConfigArray{"<redacted>", "keep"}},
                             {"Blob", QByteArray("hi")}};
    const auto r = ProfileConverter::convert(profileOf({payload}), false, {});
    // The warning names the dictionary keys, nested ones by their last part only, and comes before
    // the payload's own "Included." note. The masked array item has no key and isn't mentioned.
    EXPECT_EQ(
        r.notes,
        (QList<Note>{{Kind::warning, "com.apple.wifi.managed",
                      "Jamf Pro hides stored secrets, so Password, Secret came back masked and was left "
                      "out. Re-enter it before deploying."},
                     {Kind::included, "com.apple.wifi.managed", "Included."}}));
    // Only the masked values go; their neighbours "User" and "keep" stay. Raw bytes become Base64
    // text, so "hi" arrives as "aGk=".
    EXPECT_EQ(content(r), (QVariantList{QVariantMap{{"payloadType", "com.apple.wifi.managed"},
                                                    {"EAP", QVariantMap{{"User", "u"}}},
                                                    {"List", QVariantList{"keep"}},
                                                    {"Blob", "aGk="}}}));
}

TEST(ProfileConverterTest, AllowedPrivacyServicesBecomeUpgradeNotesAndOneDeclaration) {
    // Of the three Camera entries only the first counts: com.b is denied, and the third is
    // identified by a path instead of a bundle ID. The Accessibility entry grants access through
    // the Boolean Allowed, which must work like the Authorization string.
    const ConfigDict services{
        {"Camera", ConfigValue::dicts({pppcEntry("com.a", "Allow"), pppcEntry("com.b", "Deny"),
                                       pppcEntry("/Applications/C.app", "Allow", "path")})},
        {"Accessibility", ConfigValue::dicts({ConfigDict{{"Identifier", "com.a"},
                                                         {"IdentifierType", "bundleID"},
                                                         {"CodeRequirement", "anchor apple"},
                                                         {"Allowed", true}}})}};
    const ConfigDict pppc{{"PayloadType", "com.apple.TCC.configuration-profile-policy"},
                          {"Services", services}};

    const auto off = ProfileConverter::convert(profileOf({pppc}), false, "Needed");
    // One note for the payload itself plus one for each allowed service. Accessibility comes
    // before Camera, although the dictionary above names Camera first.
    ASSERT_EQ(off.notes.size(), 3);
    EXPECT_EQ(off.notes[1].text, "Accessibility for com.a is deprecated on macOS 27. Turn on the Privacy "
                                 "declaration option to carry it "
                                 "forward.");
    EXPECT_EQ(off.notes[2].text,
              "Camera for com.a is deprecated on macOS 27. Turn on the Privacy declaration option "
              "to carry it forward.");
    EXPECT_EQ(off.components.size(), 1);

    // The spaces around the reason are deliberate: the declaration below must hold "Needed"
    // without them.
    const auto on = ProfileConverter::convert(profileOf({pppc}), true, " Needed ");
    EXPECT_TRUE(on.notes[1].text.endsWith(" Also added as a Privacy consent declaration."));
    ASSERT_EQ(on.components.size(), 2);
    // Indexing is guarded by the size assertion before it. From there on value() turns a missing
    // level into an empty map, so a misplaced key fails the comparisons below.
    const QVariantMap declaration = on.components[1]
                                        .toMap()
                                        .value("configuration")
                                        .toMap()
                                        .value("declarations")
                                        .toList()
                                        .value(0)
                                        .toMap();
    EXPECT_EQ(declaration.value("type"), "com.apple.configuration.app.settings");
    EXPECT_EQ(declaration.value("channelType"), "USER");
    // The app's key is its identifier followed by the code requirement in braces. Both services of
    // com.a share this one entry.
    const QVariantMap app = declaration.value("payload")
                                .toMap()
                                .value("Privacy")
                                .toMap()
                                .value("PermissionDefaults")
                                .toMap()
                                .value("com.a {anchor apple}")
                                .toMap();
    // Compares the whole map, so an extra service or a second justification key would fail too.
    EXPECT_EQ(app,
              (QVariantMap{
                  {"OrganizationJustification", "Needed"}, {"Accessibility", "Allow"}, {"Camera", "Allow"}}));

    // Without a reason there is nothing to declare, and the notes don't claim otherwise.
    const auto blank = ProfileConverter::convert(profileOf({pppc}), true, " \n ");
    EXPECT_EQ(blank.components.size(), 1);
    EXPECT_EQ(blank.notes[1].text, off.notes[1].text);
}

TEST(ProfileConverterTest, GroupNamesMatchByFoldedForm) {
    // Case, the dash, brackets and repeated spaces don't count; in the next check accents are
    // dropped as well.
    EXPECT_EQ(ProfileConverter::normalize("Sales – EMEA (Macs)"),
              ProfileConverter::normalize("sales emea macs"));
    EXPECT_EQ(ProfileConverter::normalize("Équipe  Café"), "equipe cafe");
    // Both wanted names fold to "finance laptops", as do groups 1 and 2. The trailing 2 keeps the
    // third out, since a match needs the whole folded name. Each group is returned once although
    // two names hit it.
    const QList<PlatformClient::DeviceGroup> device{{"1", "finance laptops", {}, "COMPUTER"},
                                                    {"2", "Finance-Laptops", {}, "COMPUTER"},
                                                    {"3", "Finance Laptops 2", {}, "COMPUTER"}};
    const auto matched = ProfileConverter::matchGroups({"Finance – Laptops", "finance laptops"}, device);
    EXPECT_EQ(matched, device.mid(0, 2));
}

TEST(ProfileConverterTest, ReadFileTakesPlainProfilesAndRefusesOtherFiles) {
    QTemporaryDir dir;
    // The file object is local, so it is closed and its bytes are flushed before the caller hands
    // the returned path to readFile.
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    };
    const QString named =
        write("Named.mobileconfig",
              PlistCodec::encodeData(ConfigDict{
                  {"PayloadDisplayName", "Shown"},
                  {"PayloadContent", ConfigValue::dicts({ConfigDict{{"PayloadType", "com.apple.dock"}}})}}));
    const auto profile = ProfileConverter::readFile(named);
    ASSERT_TRUE(profile);
    // A file has no Jamf Pro ID, so its path behind "file:" serves as one, and its scope stays at
    // the default.
    EXPECT_EQ(profile->id, "file:" + named);
    EXPECT_EQ(profile->name, "Shown");
    EXPECT_EQ(profile->payloads.size(), 1);
    EXPECT_TRUE(profile->fromFile);
    EXPECT_EQ(profile->scope, SourceScope{});

    // An empty dictionary is still accepted. Without a display name the file name is used, minus
    // its last suffix only: "Plain.profile.mobileconfig" gives "Plain.profile".
    const auto unnamed =
        ProfileConverter::readFile(write("Plain.profile.mobileconfig", PlistCodec::encodeData(ConfigDict{})));
    ASSERT_TRUE(unnamed);
    EXPECT_EQ(unnamed->name, "Plain.profile");

    for (const auto& [file, name] :
         {std::pair{"signed.mobileconfig", "Signed one"}, std::pair{"binary.mobileconfig", "Binary one"}}) {
        const auto read =
            ProfileConverter::readFile(QStringLiteral(TESSELLON_TEST_DATA) + "/blueprint/" + file);
        ASSERT_TRUE(read) << file;
        EXPECT_EQ(read->name, name);
        EXPECT_EQ(read->payloads.size(), 1);
    }

    // Three ways to get no profile: text that isn't a property list, a valid property list whose
    // root is an array, and a path with no file.
    EXPECT_FALSE(ProfileConverter::readFile(write("notes.txt", "just text")));
    EXPECT_FALSE(ProfileConverter::readFile(write("list.plist", PlistCodec::encodeData(ConfigArray{"a"}))));
    EXPECT_FALSE(ProfileConverter::readFile(dir.filePath("missing.mobileconfig")));
}
