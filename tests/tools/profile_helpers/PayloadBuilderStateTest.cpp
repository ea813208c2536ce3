#include "tools/profile_helpers/PayloadBuilderState.h"
#include "tools/profile_helpers/DDM.h"
#include "tools/profile_helpers/ProfileEnvelope.h"

#include "Golden.h"

#include "model/Uuid.h"

#include <gtest/gtest.h>

namespace {

AppEntry app(const QString& id, const QString& bundleID, const QString& team = {},
             std::optional<QString> requirement = QString("identifier \"x\"")) {
    return AppEntry{id, bundleID + " name", bundleID, team, std::nullopt, requirement};
}

class FixedUuids : public ::testing::Test {
protected:
    void SetUp() override {
        Uuid::setSource(
            [this] { return QString("00000000-0000-0000-0000-%1").arg(++m_next, 12, 10, QChar('0')); });
    }
    void TearDown() override { Uuid::setSource({}); }

private:
    int m_next = 0;
};

const ConfigDict& dict(const ConfigValue& v) {
    return v.dict();
}

} // namespace

TEST(PayloadBuilderState, NewPageYieldsNothing) {
    const PayloadBuilderState s;
    EXPECT_EQ(s.kind, PayloadBuilder::Kind::pppc);
    EXPECT_EQ(s.format, PayloadBuilder::OutputFormat::profile);
    EXPECT_FALSE(s.built());
    EXPECT_TRUE(s.declarations().isEmpty());
    EXPECT_TRUE(s.blueprintComponents().isEmpty());
    EXPECT_EQ(s.declarationHint(), "Add an app first.");
    EXPECT_EQ(s.justification, "Your IT team needs this so the app works as expected.");
}

TEST(PayloadBuilderState, PPPCGroupsAppsPerServiceInListOrder) {
    PayloadBuilderState s;
    s.apps = {app("1", "com.b"), app("2", "com.a"), app("3", "com.unsigned", {}, std::nullopt),
              app("4", "com.unset")};
    s.grants["1"] = {{"Camera", Grant::deny}, {"ListenEvent", Grant::standardUser}};
    s.grants["2"] = {{"Camera", Grant::deny}, {"SystemPolicyAllFiles", Grant::allow}};
    s.grants["3"] = {{"Camera", Grant::deny}};
    s.grants["4"] = {{"Camera", Grant::unset}};
    s.grants["gone"] = {{"Photos", Grant::allow}};
    const auto built = s.built();
    ASSERT_TRUE(built);
    EXPECT_EQ(built->name, "Privacy Preferences");
    EXPECT_EQ(built->type, "com.apple.TCC.configuration-profile-policy");
    EXPECT_EQ(built->slug, "pppc");
    const ConfigDict& services = dict(*built->content.value("Services"));
    EXPECT_EQ(QSet<QString>(services.keys().begin(), services.keys().end()),
              (QSet<QString>{"Camera", "ListenEvent", "SystemPolicyAllFiles"}));
    const ConfigArray camera = services.value("Camera")->array();
    ASSERT_EQ(camera.size(), 2);
    EXPECT_EQ(dict(camera[0]), (ConfigDict{{"Identifier", "com.b"},
                                           {"IdentifierType", "bundleID"},
                                           {"CodeRequirement", "identifier \"x\""},
                                           {"StaticCode", false},
                                           {"Authorization", "Deny"}}));
    EXPECT_EQ(dict(camera[1]).value("Identifier"), ConfigValue("com.a"));
    EXPECT_EQ(dict(services.value("ListenEvent")->array()[0]).value("Authorization"),
              ConfigValue("AllowStandardUserToSetSystemService"));
    EXPECT_EQ(dict(services.value("SystemPolicyAllFiles")->array()[0]).value("Authorization"),
              ConfigValue("Allow"));

    // The unsigned app alone makes no PPPC payload but still gets notifications.
    s.apps = {app("3", "com.unsigned", {}, std::nullopt)};
    EXPECT_FALSE(s.built());
    s.kind = PayloadBuilder::Kind::notifications;
    const auto notifications = s.built();
    ASSERT_TRUE(notifications);
    EXPECT_EQ(dict(notifications->content.value("NotificationSettings")->array()[0]),
              (ConfigDict{{"BundleIdentifier", "com.unsigned"},
                          {"NotificationsEnabled", true},
                          {"ShowInNotificationCenter", true},
                          {"ShowInLockScreen", true},
                          {"AlertType", 1},
                          {"BadgesEnabled", true},
                          {"SoundsEnabled", true}}));
}

TEST(PayloadBuilderState, LoginItemRules) {
    PayloadBuilderState s;
    s.kind = PayloadBuilder::Kind::loginItems;
    EXPECT_FALSE(s.built());
    s.apps = {app("untouched", "com.u", "TEAM000001"),
              app("off", "com.off"),
              app("team", "com.t", "TEAM000002"),
              app("noteam", "com.nt"),
              app("prefix", "com.p"),
              app("constrained", "com.c")};
    s.loginRules["off"] = {false, LoginRuleKind::bundleID, false};
    s.loginRules["team"] = {true, LoginRuleKind::teamID, false};
    s.loginRules["noteam"] = {true, LoginRuleKind::teamID, false};
    s.loginRules["prefix"] = {true, LoginRuleKind::bundlePrefix, true};
    s.loginRules["constrained"] = {true, LoginRuleKind::bundleID, true};
    s.apps[5].teamID = "TEAM000003";
    s.manualRules = {{"m1", LoginRuleKind::label, "", "skipped"},
                     {"m2", LoginRuleKind::labelPrefix, "com.label.", ""},
                     {"m3", LoginRuleKind::label, " ", " "}};
    const auto built = s.built();
    ASSERT_TRUE(built);
    EXPECT_EQ(built->name, "Managed Login Items");
    EXPECT_EQ(built->type, "com.apple.servicemanagement");
    EXPECT_EQ(built->slug, "loginitems");
    const ConfigArray rules = built->content.value("Rules")->array();
    const QList<ConfigDict> expected{
        {{"RuleType", "BundleIdentifier"}, {"Comment", "com.u name"}, {"RuleValue", "com.u"}},
        {{"RuleType", "TeamIdentifier"}, {"Comment", "com.t name"}, {"RuleValue", "TEAM000002"}},
        {{"RuleType", "BundleIdentifierPrefix"}, {"Comment", "com.p name"}, {"RuleValue", "com.p"}},
        {{"RuleType", "BundleIdentifier"},
         {"Comment", "com.c name"},
         {"RuleValue", "com.c"},
         {"TeamIdentifier", "TEAM000003"}},
        {{"RuleType", "LabelPrefix"}, {"RuleValue", "com.label."}},
        {{"RuleType", "Label"}, {"RuleValue", " "}, {"Comment", " "}},
    };
    ASSERT_EQ(rules.size(), expected.size());
    for (qsizetype i = 0; i < rules.size(); ++i)
        EXPECT_EQ(dict(rules[i]), expected[i]) << i;

    s.apps.clear();
    const auto manualOnly = s.built();
    ASSERT_TRUE(manualOnly);
    EXPECT_EQ(manualOnly->content.value("Rules")->array().size(), 2);
}

TEST(PayloadBuilderState, NotificationSettingsTakeEachAppsChoices) {
    PayloadBuilderState s;
    s.kind = PayloadBuilder::Kind::notifications;
    EXPECT_FALSE(s.built());
    s.apps = {app("1", "com.one")};
    s.notif["1"] = {false, true, false, 2, false, true};
    const auto built = s.built();
    ASSERT_TRUE(built);
    EXPECT_EQ(built->slug, "notifications");
    const ConfigDict& entry = dict(built->content.value("NotificationSettings")->array()[0]);
    EXPECT_EQ(entry.value("NotificationsEnabled"), ConfigValue(false));
    EXPECT_EQ(entry.value("ShowInLockScreen"), ConfigValue(false));
    EXPECT_EQ(entry.value("AlertType"), ConfigValue(2));
    EXPECT_EQ(entry.value("BadgesEnabled"), ConfigValue(false));
}

TEST_F(FixedUuids, ProfileEnvelopeSortsKeysAndDrawsFreshUuids) {
    PayloadBuilderState s;
    s.apps = {app("1", "com.b"), app("2", "com.a")};
    s.grants["1"] = {{"SystemPolicyAllFiles", Grant::allow}, {"Camera", Grant::deny}};
    s.grants["2"] = {{"SystemPolicyAllFiles", Grant::allow}};
    const auto built = s.built();
    ASSERT_TRUE(built);
    const QString first = ProfileEnvelope::xml(built->name, built->type, built->slug, built->content);
    EXPECT_EQ(first.toUtf8(), golden("pppc.mobileconfig"));
    const QString second = ProfileEnvelope::xml(built->name, built->type, built->slug, built->content);
    EXPECT_NE(first, second);
    QString normalised = second;
    normalised.replace("0000-000000000003", "0000-000000000001")
        .replace("0000-000000000004", "0000-000000000002");
    EXPECT_EQ(normalised, first);

    // Content keys replace the envelope's own.
    const QString overridden = ProfileEnvelope::xml("n", "t", "s", ConfigDict{{"PayloadVersion", 7}});
    EXPECT_TRUE(overridden.contains("<integer>7</integer>"));
    EXPECT_EQ(ProfileEnvelope::xml("n", "t", "s", ConfigDict{{"bad", QString(QChar(1))}}), "");
}

TEST(PayloadBuilderState, PrivacyDeclarationAndBlueprintForPPPC) {
    PayloadBuilderState s;
    s.format = PayloadBuilder::OutputFormat::declaration;
    s.apps = {app("1", "com.a"), app("2", "com.unsigned", {}, std::nullopt)};
    s.privacy["1"] = {{"Camera", "Allow"}, {"Microphone", "None"}};
    s.privacy["2"] = {{"Camera", "Allow"}};

    const auto payload = s.privacyPayload();
    ASSERT_TRUE(payload);
    const QVariantMap apps = (*payload)["Privacy"].toMap()["PermissionDefaults"].toMap();
    EXPECT_EQ(apps.keys(), QStringList{"com.a {identifier \"x\"}"});

    // No grant set: nothing built, yet the privacy declaration stands on its own.
    QList<QVariantMap> declarations = s.declarations();
    ASSERT_EQ(declarations.size(), 2);
    EXPECT_EQ(declarations[0]["Identifier"], DDM::stableIdentifier("brisvale.toolkit.PPPC.activation"));
    EXPECT_EQ(declarations[1]["Type"], "com.apple.configuration.app.settings");
    EXPECT_EQ(declarations[1]["Identifier"], DDM::stableIdentifier("brisvale.toolkit.app.settings.privacy"));
    QVariantList components = s.blueprintComponents();
    ASSERT_EQ(components.size(), 1);
    EXPECT_EQ(components[0].toMap()["identifier"], "com.jamf.ddm.custom-declarations");

    s.grants["1"] = {{"Camera", Grant::deny}};
    s.legacyURL = " https://example.com/p.mobileconfig";
    declarations = s.declarations();
    ASSERT_EQ(declarations.size(), 3);
    EXPECT_EQ(declarations[2]["Identifier"], DDM::stableIdentifier("brisvale.toolkit.legacy.pppc"));
    EXPECT_EQ(declarations[0]["Payload"].toMap()["StandardConfigurations"].toList(),
              (QVariantList{declarations[1]["Identifier"], declarations[2]["Identifier"]}));
    components = s.blueprintComponents();
    ASSERT_EQ(components.size(), 2);
    EXPECT_EQ(components[0].toMap()["identifier"], "com.jamf.ddm-configuration-profile");
    EXPECT_EQ(
        components[1].toMap()["configuration"].toMap()["declarations"].toList()[0].toMap()["channelType"],
        "USER");
    // The leading blank fails the hint's test although the declaration accepts it.
    s.grants.clear();
    s.privacy.clear();
    EXPECT_EQ(s.declarationHint(), "The profile URL has to start with https://");

    s.format = PayloadBuilder::OutputFormat::profile;
    s.grants["1"] = {{"Camera", Grant::deny}};
    s.privacy["1"] = {{"Camera", "Allow"}};
    components = s.blueprintComponents();
    ASSERT_EQ(components.size(), 1);
    EXPECT_EQ(components[0].toMap()["identifier"], "com.jamf.ddm-configuration-profile");

    s.justification = "  \n";
    EXPECT_FALSE(s.privacyPayload());
    s.legacyURL.clear();
    ASSERT_EQ(s.declarations().size(), 0);
    EXPECT_EQ(
        s.declarationHint(),
        "Enter why your organization needs this. Apple requires it, and the user sees it in the prompt.");
}

TEST(PayloadBuilderState, LegacyDeclarationNeedsABuiltPayload) {
    PayloadBuilderState s;
    s.kind = PayloadBuilder::Kind::loginItems;
    s.legacyURL = "https://example.com/p.mobileconfig";
    s.apps = {app("1", "com.a")};
    s.loginRules["1"] = {false, LoginRuleKind::bundleID, false};
    EXPECT_TRUE(s.declarations().isEmpty());

    s.loginRules.remove("1");
    const auto declarations = s.declarations();
    ASSERT_EQ(declarations.size(), 2);
    EXPECT_EQ(declarations[0]["Identifier"],
              DDM::stableIdentifier("brisvale.toolkit.Login Items.activation"));
    EXPECT_EQ(declarations[1]["Identifier"], DDM::stableIdentifier("brisvale.toolkit.legacy.loginitems"));
    EXPECT_EQ(declarations, s.declarations());

    // Privacy choices belong to PPPC alone.
    s.privacy["1"] = {{"Camera", "Allow"}};
    EXPECT_EQ(s.declarations().size(), 2);
}

TEST(PayloadBuilderState, DeclarationHintRules) {
    const struct {
        PayloadBuilder::Kind kind;
        bool withApp;
        QMap<QString, QString> privacy;
        const char* justification;
        const char* url;
        const char* hint;
    } cases[] = {
        {PayloadBuilder::Kind::loginItems, false, {}, "j", "", "Add an app first."},
        {PayloadBuilder::Kind::pppc,
         true,
         {{"Camera", "Allow"}},
         " ",
         "",
         "Enter why your organization needs this. Apple requires it, and the user sees it in the prompt."},
        {PayloadBuilder::Kind::pppc,
         true,
         {{"Camera", "None"}},
         "j",
         "",
         "Set at least one permission to Allow, or enter an https URL to wrap the profile."},
        {PayloadBuilder::Kind::pppc,
         true,
         {{"Camera", "Allow"}},
         "j",
         "http://x",
         "The profile URL has to start with https://"},
        {PayloadBuilder::Kind::pppc, true, {}, "j", "HTTPS://x", "Nothing to output yet."},
        {PayloadBuilder::Kind::pppc, true, {{"Camera", "Allow"}}, "j", "", "Nothing to output yet."},
        {PayloadBuilder::Kind::notifications,
         true,
         {},
         "j",
         "",
         "Enter the https URL where the .mobileconfig is hosted."},
        {PayloadBuilder::Kind::notifications,
         true,
         {},
         "j",
         "ftp://x",
         "The profile URL has to start with https://"},
    };
    for (const auto& c : cases) {
        PayloadBuilderState s;
        s.kind = c.kind;
        if (c.withApp)
            s.apps = {app("1", "com.a")};
        // Entries of apps no longer listed still count for the hint.
        if (!c.privacy.isEmpty())
            s.privacy["removed"] = c.privacy;
        s.justification = c.justification;
        s.legacyURL = c.url;
        EXPECT_EQ(s.declarationHint(), c.hint) << c.hint;
    }
}

TEST(PayloadBuilderState, FileNames) {
    const QDate day(2025, 6, 30);
    PayloadBuilderState s;
    EXPECT_EQ(s.fileName(day), "PPPC-2025-06-30.mobileconfig");
    s.kind = PayloadBuilder::Kind::loginItems;
    EXPECT_EQ(s.fileName(day), "LoginItems-2025-06-30.mobileconfig");
    s.kind = PayloadBuilder::Kind::notifications;
    s.format = PayloadBuilder::OutputFormat::declaration;
    EXPECT_EQ(s.fileName(day), "Notifications-declarations-2025-06-30.json");
}
