#include "tools/diagnostics/ProfileParser.h"

#include "model/PlistCodec.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

QByteArray fixture(const char* name) {
    QFile file(QStringLiteral(TESSELLON_TEST_DATA "/diagnostics/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

QStringList names(const QList<InstalledProfile>& profiles) {
    QStringList out;
    for (const InstalledProfile& p : profiles)
        out << p.owner + u'/' + p.name;
    return out;
}

} // namespace

TEST(ProfileParser, UnreadableInputGivesNothing) {
    const QByteArray array = PlistCodec::encodeData(ConfigValue(ConfigArray{ConfigValue("x")}));
    for (const QByteArray& input : {QByteArray(), QByteArray("profiles: no profiles installed\n"), array}) {
        const ProfileParser::Result result = ProfileParser::parse(input);
        EXPECT_TRUE(result.profiles.isEmpty());
        EXPECT_TRUE(result.raw.isEmpty());
    }
}

TEST(ProfileParser, ReadsRecordedOutputDeviceFirstThenUsersByName) {
    const ProfileParser::Result result = ProfileParser::parse(fixture("profiles-show.xml"));

    // "_COMPUTERLEVEL" is the device in any case; a user literally called "Device" sorts with it;
    // users' profiles interleave by name; the array of strings is skipped whole.
    EXPECT_EQ(names(result.profiles),
              QStringList({"Device/beta", "Device/Zed", "Sam/(no name)", "alex/Alpha", "Sam/alpha2"}));

    const InstalledProfile& beta = result.profiles.at(0);
    EXPECT_EQ(beta.identifier, "com.example.beta");
    EXPECT_EQ(beta.uuid, "B1");
    EXPECT_EQ(beta.organization, "Example Org");
    EXPECT_EQ(beta.installDate, "2024-03-05 14:07:09 +0000");
    EXPECT_EQ(beta.verification, "verified");
    EXPECT_EQ(beta.id(), "Device|com.example.beta|B1");
    ASSERT_EQ(beta.payloads.size(), 1);
    EXPECT_EQ(beta.payloads.at(0),
              (InstalledProfile::Payload{"com.apple.wifi.managed", "com.example.beta.wifi"}));

    const InstalledProfile& alpha = result.profiles.at(3);
    EXPECT_EQ(alpha.installDate, QString()) << "a date object is not the tool's text";
    ASSERT_EQ(alpha.payloads.size(), 1);
    EXPECT_EQ(alpha.payloads.at(0), (InstalledProfile::Payload{"?", "com.example.alpha.p1"}));

    const InstalledProfile& alpha2 = result.profiles.at(4);
    EXPECT_TRUE(alpha2.payloads.isEmpty()) << "one item that is no dictionary empties the list";
    EXPECT_TRUE(result.raw.value(alpha2.id()).isEmpty());

    // The raw map keeps secrets: masking happens only when XML is made.
    const QList<ConfigDict> items = result.raw.value(beta.id());
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.at(0).value("Password"), ConfigValue("hunter2"));
    EXPECT_EQ(result.raw.size(), 5);
}

TEST(ProfileParser, LaterRecordWithSameIdentityWinsRawMapButBothAreListed) {
    ConfigDict first{{"ProfileDisplayName", "one"},
                     {"ProfileIdentifier", "x"},
                     {"ProfileItems", ConfigValue::dicts({ConfigDict{{"PayloadType", "a"}}})}};
    ConfigDict second{{"ProfileDisplayName", "two"},
                      {"ProfileIdentifier", "x"},
                      {"ProfileItems", ConfigValue::dicts({ConfigDict{{"PayloadType", "b"}}})}};
    const ConfigDict root{{"_computerlevel", ConfigValue::dicts({first, second})}};
    const ProfileParser::Result result = ProfileParser::parse(PlistCodec::encodeData(ConfigValue(root)));
    ASSERT_EQ(result.profiles.size(), 2);
    EXPECT_EQ(result.raw.size(), 1);
    EXPECT_EQ(result.raw.value("Device|x|").at(0).value("PayloadType"), ConfigValue("b"));
}

TEST(ProfileParser, SecretKeys) {
    for (const char* key : {"Password", "AccessToken", "client_SECRET", "Passphrase", "SharedKey",
                            "PrivateKeyData", "PIN", "SpinDelay", "EAPClientConfiguration.UserPassword"})
        EXPECT_TRUE(ProfileParser::isSecret(QString::fromLatin1(key))) << key;
    for (const char* key : {"PayloadContent", "PayloadType", "SSID_STR", "Username", ""})
        EXPECT_FALSE(ProfileParser::isSecret(QString::fromLatin1(key))) << key;
}

TEST(ProfileParser, RedactMasksByKeyThroughNestedContainers) {
    const ConfigDict inner{{"UserName", "sam"}, {"UserPassword", "pw"}};
    const ConfigDict payload{
        {"PayloadType", "com.apple.wifi.managed"},
        {"Accounts", ConfigValue(ConfigArray{ConfigValue(inner), ConfigValue("plain")})},
        {"Domains", ConfigValue::strings({"a", "b"})},
        {"TokenSettings", ConfigValue(ConfigDict{{"Lifetime", 3}})},
        {"PayloadContent", QByteArray("cert")},
    };
    const ConfigValue masked = ProfileParser::redact(ConfigValue(payload));
    const ConfigDict& dict = masked.dict();
    EXPECT_EQ(dict.keys(), payload.keys());
    const ConfigArray& accounts = dict.value("Accounts")->array();
    EXPECT_EQ(accounts.at(0).dict().value("UserName"), ConfigValue("sam"));
    EXPECT_EQ(accounts.at(0).dict().value("UserPassword"), ConfigValue(ProfileParser::mask));
    EXPECT_EQ(accounts.at(1), ConfigValue("plain"));
    EXPECT_EQ(dict.value("Domains"), ConfigValue::strings({"a", "b"}));
    EXPECT_EQ(dict.value("TokenSettings"), ConfigValue(ProfileParser::mask))
        << "a container under a secret key goes whole";
    EXPECT_EQ(dict.value("PayloadContent"), ConfigValue(QByteArray("cert")));

    EXPECT_EQ(ProfileParser::mask.toUtf8().size(), 34);
    EXPECT_EQ(ProfileParser::redact(ConfigValue(42), QStringLiteral("pin")),
              ConfigValue(ProfileParser::mask));
}

TEST(ProfileParser, XmlIsMaskedPropertyListText) {
    const QList<ConfigDict> items{
        ConfigDict{{"PayloadType", "com.apple.wifi.managed"}, {"Password", "hunter2"}}};
    const QString text = ProfileParser::xml(items);
    EXPECT_FALSE(text.contains("hunter2"));
    const ConfigValue back = PlistCodec::decode(text.toUtf8());
    EXPECT_EQ(back.array().at(0).dict().value("Password"), ConfigValue(ProfileParser::mask));
    EXPECT_EQ(back.array().at(0).dict().value("PayloadType"), ConfigValue("com.apple.wifi.managed"));

    EXPECT_EQ(PlistCodec::decode(ProfileParser::xml({}).toUtf8()), ConfigValue(ConfigArray{}));
    const QList<ConfigDict> unwritable{ConfigDict{{"Name", QString(QChar(1))}}};
    EXPECT_EQ(ProfileParser::xml(unwritable), QString());
}
