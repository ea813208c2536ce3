#include "tools/jamf/JamfAgents.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString authorizationdb(const QString& mechanisms) {
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>class</key>
	<string>evaluate-mechanisms</string>
	<key>comment</key>
	<string>Login mechanism based rule.  Not for general use, yet.</string>
	<key>created</key>
	<real>720000000.0</real>
	<key>mechanisms</key>
	)") +
           mechanisms + QStringLiteral(R"(
	<key>shared</key>
	<true/>
	<key>tries</key>
	<integer>10000</integer>
	<key>version</key>
	<integer>10</integer>
</dict>
</plist>
)");
}

QString array(const QStringList& names) {
    QString out = QStringLiteral("<array>\n");
    for (const QString& name : names)
        out += QStringLiteral("\t\t<string>") + name + QStringLiteral("</string>\n");
    return out + QStringLiteral("\t</array>");
}

TEST(JamfAgentsLogin, MechanismsFromTheAuthorizationDatabase) {
    const QStringList names{"builtin:policy-banner", "loginwindow:login", "JamfConnectLogin:LoginUI",
                            "JamfConnectLogin:DeMobilize,privileged"};
    EXPECT_EQ(JamfAgents::loginMechanisms(authorizationdb(array(names))), names);
    for (const QString& bad : {QString(), QStringLiteral("YES (0)"),
                               authorizationdb(QStringLiteral("<string>builtin:policy-banner</string>"))})
        EXPECT_TRUE(JamfAgents::loginMechanisms(bad).isEmpty()) << bad.toStdString();
    EXPECT_EQ(JamfAgents::loginWindow({}).value, "Couldn't read");
}

TEST(JamfAgentsLogin, WhoOwnsTheLoginWindow) {
    const struct {
        QStringList mechanisms;
        QString value;
        std::optional<bool> ok;
    } cases[] = {
        {{"builtin:policy-banner", "loginwindow:login", "JamfConnectLogin:LoginUI"}, "Jamf Connect", true},
        {{"jamfconnectlogin:LoginUI"}, "Jamf Connect", true},
        {{"builtin:policy-banner", "loginwindow:login", "CryptoTokenKit:login",
          "PKINITMechanism:auth,privileged"},
         "macOS login window",
         std::nullopt},
        {{"builtin:x", "ACME:a", "ACME:b", "Other2:c"}, "Other: ACME, Other2", std::nullopt},
        {{"Builtin:x"}, "Other: Builtin", std::nullopt},
        {{"ACME:login,privileged", "ACME:other"}, "Other: ACME", std::nullopt},
    };
    for (const auto& c : cases) {
        const CheckRow row = JamfAgents::loginWindow(c.mechanisms);
        EXPECT_EQ(row.label, "Login window");
        EXPECT_EQ(row.value, c.value) << c.mechanisms.join(' ').toStdString();
        EXPECT_EQ(row.ok, c.ok) << c.mechanisms.join(' ').toStdString();
    }
}

TEST(JamfAgentsFiles, PreferenceSourceAndAppVersion) {
    QTemporaryDir root;
    const QString domain = "com.jamf.connect.login";
    EXPECT_EQ(JamfAgents::prefSource(domain, root.path()).value, "Not found");
    EXPECT_EQ(JamfAgents::prefSource(domain, root.path()).ok, false);
    QDir().mkpath(root.filePath("Library/Preferences"));
    QFile(root.filePath("Library/Preferences/" + domain + ".plist")).open(QIODevice::WriteOnly);
    EXPECT_EQ(JamfAgents::prefSource(domain, root.path()).value, "Local file, not managed");
    EXPECT_EQ(JamfAgents::prefSource(domain, root.path()).ok, std::nullopt);
    QDir().mkpath(root.filePath("Library/Managed Preferences"));
    QFile(root.filePath("Library/Managed Preferences/" + domain + ".plist")).open(QIODevice::WriteOnly);
    const CheckRow managed = JamfAgents::prefSource(domain, root.path());
    EXPECT_EQ(managed.label, domain);
    EXPECT_EQ(managed.value, "Set by a configuration profile");
    EXPECT_EQ(managed.ok, true);

    const QString app = root.filePath("Jamf Connect.app");
    EXPECT_EQ(JamfAgents::appVersion(app), std::nullopt);
    QDir().mkpath(app + "/Contents");
    EXPECT_EQ(JamfAgents::appVersion(app), "unknown version");
    QFile info(app + "/Contents/Info.plist");
    ASSERT_TRUE(info.open(QIODevice::WriteOnly));
    info.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>CFBundleIdentifier</key><string>com.jamf.connect</string>
<key>CFBundleShortVersionString</key><string>2.38.0</string></dict></plist>
)");
    info.close();
    EXPECT_EQ(JamfAgents::appVersion(app), "2.38.0");
}

TEST(JamfAgentsState, ShownNeverJudgedAndSecretsLeftOut) {
    ConfigDict state;
    state.set("UserShortName", ConfigValue(QStringLiteral("alex")));
    state.set("AccessToken", ConfigValue(QStringLiteral("eyJhbGciOi")));
    state.set("IdToken", ConfigValue(QStringLiteral("eyJ0eXAi")));
    state.set("PasswordLastChanged", ConfigValue(QStringLiteral("2026-12-01")));
    state.set("Keychain", ConfigValue(true));
    state.set("refreshDate", ConfigValue(QStringLiteral("x")));
    state.set("DisplayName", ConfigValue(QString(121, QLatin1Char('a'))));
    state.set("Empty", ConfigValue(QString()));
    state.set("SignedIn", ConfigValue(true));
    state.set("Attempts", ConfigValue(qint64(3)));
    state.set("Groups", ConfigValue::strings({"a"}));
    const QList<CheckRow> rows = JamfAgents::stateRows(state, QDateTime::currentDateTimeUtc());
    QStringList shown;
    for (const CheckRow& row : rows) {
        shown << row.label + "=" + row.value;
        EXPECT_EQ(row.ok, std::nullopt);
    }
    EXPECT_EQ(shown, (QStringList{"Attempts=3", "SignedIn=Yes", "UserShortName=alex"}));
}

// What `systemextensionsctl list` prints after Jamf Protect was upgraded and before a restart.
const QString upgraded = QStringLiteral(
    "1 extension(s)\n"
    "--- com.apple.system_extension.endpoint_security\n"
    "enabled\tactive\tteamID\tbundleID (version)\tname\t[state]\n"
    "\t\t483DWKW443\tcom.jamf.protect.security-extension (4.1.0/4100)\tJamfProtect\t[terminated waiting to "
    "uninstall on reboot]\n"
    "*\t*\t483DWKW443\tcom.jamf.protect.security-extension (5.0.1/5010)\tJamfProtect\t[activated enabled]\n");

TEST(JamfAgentsProtect, SystemExtensionLine) {
    const auto active = JamfAgents::systemExtension(upgraded, "com.jamf.protect.security-extension");
    EXPECT_EQ(active, (JamfAgents::SystemExtension{true, true, "483DWKW443", "[activated enabled]"}));
    const QString waiting = QStringLiteral(
        "*\t\tABC\tcom.jamf.protect.security-extension (5.0.1/5010)\tJamfProtect\t[activated waiting for "
        "user]\n"
        "\t\t483DWKW443\tcom.jamf.protect.security-extension (4.1.0/4100)\tJamfProtect\t[terminated]\n");
    const auto first = JamfAgents::systemExtension(waiting, "com.jamf.protect.security-extension");
    EXPECT_EQ(first, (JamfAgents::SystemExtension{true, false, "", "[activated waiting for user]"}));
    EXPECT_EQ(JamfAgents::systemExtension(upgraded, "com.jamf.other"), JamfAgents::SystemExtension{});
}

TEST(JamfAgentsProtect, StatusFirstAndJudged) {
    ConfigDict info;
    info.set("Version", ConfigValue(QStringLiteral("5.0.1.10")));
    info.set("STATUS", ConfigValue(QStringLiteral("Protected")));
    info.set("Status", ConfigValue(QStringLiteral("protected")));
    info.set("AgentID", ConfigValue(QStringLiteral("0F1E")));
    info.set("Insights", ConfigValue(true));
    info.set("Plans", ConfigValue::strings({"x"}));
    const QList<CheckRow> rows = JamfAgents::protectRows(info);
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[0].label, "Status");
    EXPECT_EQ(rows[0].ok, false);
    EXPECT_EQ(rows[1].label, "AgentID");
    EXPECT_EQ(rows[2].label, "Insights");
    EXPECT_EQ(rows[2].value, "1");
    EXPECT_EQ(rows[3].label, "STATUS");
    EXPECT_EQ(rows[3].ok, true);
    EXPECT_EQ(rows[4].label, "Version");
    EXPECT_EQ(rows[4].ok, std::nullopt);
}

} // namespace
