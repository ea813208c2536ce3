#include "catalog_io/Preflight.h"

#include "catalog_io/Templates.h"
#include "model/ProjectModel.h"

#include <QSet>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace Preflight;
using Level = PreflightIssue::Level;

namespace {

// "E 0 message": level letter, item index or "-", message. Domains are
// checked where they matter.
std::vector<std::string> lines(const QList<PreflightIssue>& issues) {
    std::vector<std::string> out;
    for (const PreflightIssue& issue : issues) {
        const char level = issue.level == Level::error ? 'E' : issue.level == Level::warn ? 'W' : 'I';
        const std::string index = issue.itemIndex ? std::to_string(*issue.itemIndex) : "-";
        out.push_back(std::string(1, level) + " " + index + " " + issue.message.toStdString());
    }
    return out;
}

using Lines = std::vector<std::string>;

ConfigDict manager(const ConfigArray& actions, const QList<std::pair<QString, ConfigValue>>& more = {}) {
    ConfigDict d{{"enrollmentActions", actions}};
    for (const auto& [k, v] : more)
        d.insert(k, v);
    return d;
}

ConfigDict checklist(const ConfigArray& steps, const QList<std::pair<QString, ConfigValue>>& more = {}) {
    ConfigDict d{{"steps", steps}};
    for (const auto& [k, v] : more)
        d.insert(k, v);
    return d;
}

ConfigDict step(const QString& identifier, const QString& kind,
                const QList<std::pair<QString, ConfigValue>>& more = {}) {
    ConfigDict d{{"identifier", identifier}, {"kind", kind}};
    for (const auto& [k, v] : more)
        d.insert(k, v);
    return d;
}

} // namespace

TEST(Preflight, SummaryCountsEveryLevelWithPluralWords) {
    EXPECT_EQ(summary(QList<PreflightIssue>()), QStringLiteral("No issues found"));
    QList<PreflightIssue> issues{{QUuid(), Level::info, "a", Domain::welcome, {}},
                                 {QUuid(), Level::error, "b", Domain::welcome, {}},
                                 {QUuid(), Level::info, "c", Domain::welcome, {}}};
    EXPECT_EQ(summary(issues), QStringLiteral("1 errors · 0 warnings · 2 notes"));
    EXPECT_TRUE(run(MDMTarget::jamfPro, {}, {}, {}, InstallomatorCatalog::shared()).isEmpty());
}

TEST(Preflight, LevelsOrderAndRawValues) {
    EXPECT_LT(Level::info, Level::warn);
    EXPECT_LT(Level::warn, Level::error);
    EXPECT_EQ(PreflightIssue::levelFromRaw(2), Level::error);
    EXPECT_EQ(PreflightIssue::levelFromRaw(3), std::nullopt);
    EXPECT_EQ(PreflightIssue::levelFromRaw(-1), std::nullopt);
    PreflightIssue a{QUuid::createUuid(), Level::warn, "m", Domain::welcome, {}};
    PreflightIssue b = a;
    EXPECT_EQ(a, b);
    b.id = QUuid::createUuid();
    EXPECT_NE(a, b);
}

TEST(Preflight, IssueIdsAreDistinctRandomUuids) {
    QSet<QUuid> seen;
    for (int i = 0; i < 2000; ++i) {
        const QUuid id = PreflightIssue::newId();
        EXPECT_EQ(id.version(), QUuid::Random);
        EXPECT_EQ(id.variant(), QUuid::DCE);
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 2000);
    // Issues made in one run, and the same issue in two runs, are told apart.
    const auto first = run(MDMTarget::jamfPro, ConfigDict{{"enrollmentActions", ConfigArray{}}}, {}, {},
                           InstallomatorCatalog::shared());
    const auto second = run(MDMTarget::jamfPro, ConfigDict{{"enrollmentActions", ConfigArray{}}}, {}, {},
                            InstallomatorCatalog::shared());
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(first.first().message, second.first().message);
    EXPECT_NE(first.first().id, second.first().id);
}

TEST(Preflight, ValueHelpers) {
    EXPECT_EQ(colorString(std::nullopt), std::nullopt);
    EXPECT_EQ(colorString(ConfigValue("")), std::nullopt);
    EXPECT_EQ(colorString(ConfigValue("#fff")), QStringLiteral("#fff"));
    EXPECT_EQ(colorString(ConfigValue(ConfigDict{})), std::nullopt);
    EXPECT_EQ(colorString(ConfigValue(ConfigDict{{"dark", "#000"}, {"light", "#fff"}})),
              QStringLiteral("#fff"));
    EXPECT_EQ(colorString(ConfigValue(ConfigDict{{"light", 3}, {"dark", "#000"}})), QStringLiteral("#000"));
    EXPECT_EQ(colorString(ConfigValue(ConfigDict{{"light", ""}, {"dark", "#000"}})), std::nullopt);
    EXPECT_EQ(colorString(ConfigValue(5)), std::nullopt);

    const struct {
        std::optional<ConfigValue> value;
        bool truthy;
    } cases[] = {
        {std::nullopt, false},
        {ConfigValue(""), false},
        {ConfigValue(" "), true},
        {ConfigValue(false), false},
        {ConfigValue(true), true},
        {ConfigValue(0), false},
        {ConfigValue(2), true},
        {ConfigValue(0.0), false},
        {ConfigValue(std::nan("")), true},
        {ConfigValue(ConfigArray{}), true},
        {ConfigValue(ConfigDict{}), true},
        {ConfigValue(QByteArray()), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isTruthy(c.value), c.truthy);

    const ConfigDict localized{
        {"title", ConfigDict{{"de", "a"}, {"fr", "b"}}},
        {"message", ConfigDict{{"de", "a"}, {"en-US", "b"}}},
        {"icon", ConfigDict{{"de", "a"}, {"light", "b"}}},
        {"help", ConfigDict{{"en", "a"}, {"de", "b"}}},
        {"empty", ConfigDict{}},
    };
    EXPECT_EQ(lines(localizedWithoutEnglish(localized, Domain::welcome, 4)),
              (Lines{"W 4 title is localized but has no en fallback.",
                     "W 4 message is localized but has no en fallback."}));
}

// A label is shown as typed whatever it holds: a "%1" in it is no place for the seconds.
TEST(Preflight, ALabelHoldingPlaceholdersIsShownAsTyped) {
    const ConfigArray actions{
        ConfigDict{{"label", "Pause 100%1"}, {"wait", 400}},
        ConfigDict{{"label", "App %2 %1"}, {"watchPath", "/Applications/App.app"}, {"timeout", 60}},
    };
    const ConfigDict config = manager(actions, {});
    EXPECT_EQ(lines(validateSetupManager(config, MDMTarget::jamfPro, InstallomatorCatalog(QStringList{}))),
              (Lines{
                  "W 0 \"Pause 100%1\": waiting 400s is a long time to stare at a progress bar.",
                  "W 1 \"App %2 %1\": watchPath timeout of 60s is tight — App Store installs can be slow "
                  "during enrollment.",
              }));
}

TEST(Preflight, SetupManagerActionChecksInOrder) {
    const ConfigArray actions{
        ConfigDict{{"policy", "install"}},
        ConfigDict{{"label", "Only a label"}},
        ConfigDict{{"recon", true}},
        ConfigDict{{"label", " Office "},
                   {"installomator", "microsoftofficez"},
                   {"icon", "#12345"},
                   {"tileColor", ConfigDict{{"light", "##nope"}}}},
        ConfigDict{{"label", "Wait App"}, {"watchPath", "/Applications/App.app"}, {"timeout", 90.7}},
        "not an action",
        ConfigDict{{"label", "Pause"}, {"wait", 301}},
        ConfigDict{{"label", "Say"}, {"shell", "say"}, {"title", ConfigDict{{"de", "Hallo"}}}},
        ConfigDict{{"label", "Chrome"}, {"installomator", "googlechromepkg"}},
    };
    const ConfigDict config = manager(actions, {{"accentColor", "#12"}, {"tileColor", "red"}});
    const InstallomatorCatalog labels(QStringList{"googlechromepkg"});

    EXPECT_EQ(lines(validateSetupManager(config, MDMTarget::jamfSchool, labels)),
              (Lines{
                  "E 0 Action 1 (Policy) is missing a label.",
                  "E 0 \"Policy\" uses a Jamf Pro-only action (Policy) — not supported by Jamf School.",
                  "E 1 \"Only a label\" has no recognized action key (shell, policy, installomator, "
                  "watchPath, wait, "
                  "waitForUserEntry, recon).",
                  "E 2 \"Inventory\" uses a Jamf Pro-only action (Inventory) — not supported by Jamf School.",
                  "E 3 \"Office\": \"microsoftofficez\" is not a known Installomator label.",
                  "W 3 \"Office\": icon color \"#12345\" is not a valid hex or ##named color.",
                  "W 3 \"Office\": tileColor \"##nope\" is not valid.",
                  "W 4 \"Wait App\": watchPath timeout of 90s is tight — App Store installs can be slow "
                  "during enrollment.",
                  "W 5 \"Pause\": waiting 301s is a long time to stare at a progress bar.",
                  "E 6 \"Say\": shell needs an absolute path (e.g. /usr/bin/say).",
                  "W 6 title is localized but has no en fallback.",
                  "W - watchPath actions work best at the end of the list — install order of App Store / App "
                  "Installer "
                  "apps is unpredictable.",
                  "W - accentColor \"#12\" is not a valid hex or ##named color.",
                  "W - tileColor \"red\" is not valid.",
              }));

    // Jamf Pro: no Jamf Pro-only errors, and an unloaded label list skips the label check.
    const auto pro =
        lines(validateSetupManager(manager({ConfigDict{{"label", "P"}, {"policy", "x"}},
                                            ConfigDict{{"label", "O"}, {"installomator", "nothing"}}}),
                                   MDMTarget::jamfPro, InstallomatorCatalog(QStringList{})));
    EXPECT_EQ(pro, Lines{});
}

TEST(Preflight, SetupManagerNumericThresholds) {
    const struct {
        ConfigDict action;
        bool warns;
    } cases[] = {
        {{{"label", "a"}, {"watchPath", "/x"}, {"timeout", 0}}, false},
        {{{"label", "a"}, {"watchPath", "/x"}, {"timeout", 120}}, false},
        {{{"label", "a"}, {"watchPath", "/x"}, {"timeout", 600}}, false},
        {{{"label", "a"}, {"watchPath", "/x"}, {"timeout", 119}}, true},
        {{{"label", "a"}, {"watchPath", "/x"}, {"timeout", -5}}, true},
        {{{"label", "a"}, {"watchPath", "/x"}, {"timeout", "30"}}, false},
        {{{"label", "a"}, {"watchPath", "/x"}, {"timeout", std::nan("")}}, false},
        {{{"label", "a"}, {"wait", 300}}, false},
        {{{"label", "a"}, {"wait", 301}}, true},
        {{{"label", "a"}, {"wait", 300.9}}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            validateSetupManager(manager({c.action}), MDMTarget::jamfPro, InstallomatorCatalog::shared())
                .size(),
            c.warns ? 1 : 0)
            << lines(validateSetupManager(manager({c.action}), MDMTarget::jamfPro,
                                          InstallomatorCatalog::shared()))
                   .size();
}

TEST(Preflight, SetupManagerWholeConfigurationChecks) {
    const ConfigDict config{
        {"enrollmentActions",
         ConfigArray{ConfigDict{{"label", "Chrome"}, {"installomator", "googlechromepkg"}}}},
        {"userEntry", ConfigDict{{"showForUserIDs", ConfigDict{}},
                                 {"department", ConfigDict{}},
                                 {"building", ConfigDict{{"options", ConfigValue::strings({"A"})}}},
                                 {"assetTag", ConfigDict{{"help", "x"}}},
                                 {"notAField", "x"}}},
        {"finalAction", "none"},
        {"finalCountdown", "60"},
        {"computerID", "%udid%"},
        {"webhooks", ConfigDict{{"started", ConfigArray{ConfigDict{{"url", "https://h/?a=1&b=2"}},
                                                        ConfigDict{{"url", "https://h/?a=1&amp;b=2"}}, "x"}},
                                {"finished", ConfigArray{ConfigDict{{"url", "https://h/?a&amp;b"}}}}}},
        {"jssID", "$JSSID"},
        {"userID", "x"},
        {"message", ConfigDict{{"fr", "Bonjour"}}},
    };
    EXPECT_EQ(lines(validateSetupManager(config, MDMTarget::jamfPro, InstallomatorCatalog::shared())),
              (Lines{
                  "W - User entry field \"department\" has no default, placeholder, or options.",
                  "W - User entry field \"assetTag\" has no default, placeholder, or options.",
                  "I - User entry is submitted after all actions finish. Add a \"Submit User Entry\" action "
                  "for two-phase "
                  "workflows.",
                  "W - finalAction 'none' can leave users stuck — make sure a finishedScript restarts or "
                  "quits Setup Manager.",
                  "E - finalCountdown must be an integer (watch the plist type).",
                  "W - computerID for Jamf Pro should be $JSSID.",
                  "W - Webhook URL contains &amp; — type a plain & instead; the exported profile escapes it "
                  "for you.",
                  "W - Webhook URL contains &amp; — type a plain & instead; the exported profile escapes it "
                  "for you.",
                  "W - `jssID` is deprecated; use computerID.",
                  "W - `userID` is deprecated; use enrollmentUserID.",
                  "W - message is localized but has no en fallback.",
              }));

    ConfigDict school{{"enrollmentActions", "not a list"}, {"computerID", "$JSSID"}, {"finalCountdown", 9.5}};
    EXPECT_EQ(lines(validateSetupManager(school, MDMTarget::jamfSchool, InstallomatorCatalog::shared())),
              (Lines{"E - No enrollment actions — the profile does nothing.",
                     "W - computerID for Jamf School should be %udid%, not $JSSID."}));
}

TEST(Preflight, WatchPathOrderWarning) {
    const ConfigDict installomator{{"label", "i"}, {"installomator", "googlechromepkg"}};
    const ConfigDict watch{{"label", "w"}, {"watchPath", "/x"}};
    EXPECT_EQ(validateSetupManager(manager({installomator, watch, installomator}), MDMTarget::jamfPro,
                                   InstallomatorCatalog::shared())
                  .size(),
              1);
    EXPECT_TRUE(validateSetupManager(manager({installomator, watch}), MDMTarget::jamfPro,
                                     InstallomatorCatalog::shared())
                    .isEmpty());
    EXPECT_TRUE(
        validateSetupManager(manager({watch}), MDMTarget::jamfPro, InstallomatorCatalog::shared()).isEmpty());
}

TEST(Preflight, ChecklistStepChecksInOrder) {
    const ConfigArray steps{
        ConfigDict{{"title", "Browse"}, {"kind", "browser"}, {"identifier", "a"}},
        ConfigDict{{"kind", "message"}},
        ConfigDict{{"identifier", "a"}, {"kind", "message"}, {"title", "Again"}},
        step("terms", "agreement", {{"windowPosition", "middle"}, {"movie", "/m.mov"}, {"image", "/i.png"}}),
        step("open", "open", {{"windowPosition", "focus"}}),
        step("browser", "defaultApp",
             {{"windowPosition", "focus"}, {"urlScheme", ConfigValue::strings({"http", "mailto"})}}),
        step("mail", "defaultApp",
             {{"windowPosition", "focus"}, {"urlScheme", "mailto"}, {"bundle-id", "com.apple.mail"}}),
        step("share", "screensharing", {{"windowPosition", "focus"}, {"iconColor", "#zz"}}),
        step("dock", "dock", {{"dockAction", ConfigValue::strings({"keep", "merge", "drop"})}}),
        step("script", "script",
             {{"buttonScript", ""}, {"windowPosition", "focus"}, {"actionButtonLabel", "Go"}}),
        step("script2", "script", {{"buttonScript", ConfigArray{}}}),
        ConfigDict{{"identifier", "nokind"}},
    };
    const ConfigDict config =
        checklist(steps, {{"accentColor", "#1234"}, {"title", ConfigDict{{"de", "Hallo"}}}});

    EXPECT_EQ(
        lines(validateChecklist(config, std::nullopt, MDMTarget::jamfSchool)),
        (Lines{
            "E 0 browser steps were removed in Setup Checklist 0.4 — use a defaultApp step with urlScheme "
            "http.",
            "E 1 \"Step 2\": identifier is required.",
            "E 2 Duplicate identifier \"a\" — only the first step will be used.",
            "E 3 \"terms\": windowPosition must be center, left, right or focus.",
            "E 3 \"terms\": agreement needs a document path.",
            "I 3 \"terms\": image takes precedence over movie.",
            "E 4 \"open\": open needs an item (path, URL or bundle id).",
            "W 4 \"open\": focus will cover the app you are asking the user to open.",
            "E 5 \"browser\": defaultApp needs at least one bundle-id.",
            "I 5 \"browser\": focus is ignored here because macOS shows a confirmation dialog — center will "
            "be used.",
            "E 7 \"share\": screensharing needs at least one bundle-id.",
            "I 7 \"share\": focus is ignored for screensharing — center will be used. left/right works best.",
            "W 7 \"share\": iconColor \"#zz\" is not valid.",
            "W 8 \"dock\": dock step has no dockItems.",
            "E 8 \"dock\": dockAction \"merge\" must be keep, add or replace.",
            "E 8 \"dock\": dockAction \"drop\" must be keep, add or replace.",
            "W 9 \"script\": script step has no scripts and no item — it will do nothing.",
            "W 9 \"script\": focus will cover any app the script opens.",
            "W 9 \"script\": actionButtonLabel and actionButtonScript were renamed to buttonLabel and "
            "buttonScript "
            "in Setup Checklist 0.4.",
            "E 11 \"nokind\": kind \"\" is not one of message, agreement, open, defaultApp, screensharing, "
            "dock, "
            "wallpaper, script.",
            "W - accentColor \"#1234\" is not valid.",
            "I - screensharing (macOS 26 and earlier) and most script steps need Full Disk Access — export "
            "the "
            "\"Setup Checklist PPPC + Login Items\" profile from Preflight & Export and deploy it with the "
            "checklist.",
            "I - Jamf School: enable Jamf School Scripting or Setup Checklist will not run.",
            "W - title is localized but has no en fallback.",
        }));
}

TEST(Preflight, ChecklistWithoutStepsAndWelcomeChecks) {
    for (const ConfigDict& config :
         {ConfigDict{}, ConfigDict{{"steps", "x"}}, ConfigDict{{"steps", ConfigArray{"a", 1}}}}) {
        EXPECT_EQ(lines(validateChecklist(config, std::nullopt, MDMTarget::jamfSchool)),
                  (Lines{"E - Checklist has no steps.",
                         "I - Jamf School: enable Jamf School Scripting or Setup Checklist will not run."}));
    }

    const ConfigDict welcome{{"titleFontSize", "large"},
                             {"titleColor", "#abcd"},
                             {"buttonColor", ConfigDict{{"light", "##nothing"}}},
                             {"showWelcome", false},
                             {"openWhenFinished", ""},
                             {"title", ConfigDict{{"sv", "Hej"}}}};
    const auto issues = validateChecklist(checklist({step("m", "message")}), welcome, MDMTarget::jamfPro);
    EXPECT_EQ(lines(issues),
              (Lines{
                  "E - Welcome: titleFontSize must be an integer.",
                  "W - Welcome: titleColor \"#abcd\" is not valid.",
                  "W - Welcome: buttonColor \"##nothing\" is not valid.",
                  "W - Welcome is skipped and openWhenFinished is empty — nothing will launch at login.",
                  "W - title is localized but has no en fallback.",
              }));
    for (const PreflightIssue& issue : issues)
        EXPECT_EQ(issue.domain, Domain::welcome);

    const ConfigDict quietWelcome{{"titleFontSize", 30.5}, {"showWelcome", false}};
    EXPECT_TRUE(
        validateChecklist(checklist({step("m", "message")}), quietWelcome, MDMTarget::jamfPro).isEmpty());
}

TEST(Preflight, RunOrderAndLocalAssets) {
    const ConfigDict sm =
        manager({ConfigDict{{"label", "Hi"}, {"shell", "/usr/bin/say"}}}, {{"background", "/a"}});
    const ConfigDict sc =
        checklist({step("x", "message", {{"image", "/b"}, {"icon", "/c"}, {"movie", "/d"}})});

    const auto issues = run(MDMTarget::jamfPro, sm, {}, {{"showWelcome", true}, {"background", "/a"}},
                            InstallomatorCatalog::shared());
    EXPECT_EQ(
        lines(issues),
        (Lines{
            "E - Checklist has no steps.",
            "I - 1 file is referenced by a local path (/a). Ship them in a branding package installed before "
            "Setup Manager or Setup Checklist: Preflight & Export > Branding PKG…"}));
    EXPECT_EQ(issues[0].domain, Domain::setupChecklist);

    const auto four = localAssetIssues({}, sc, {{"background", "/a"}});
    ASSERT_EQ(four.size(), 1);
    EXPECT_EQ(four[0].message.toStdString(),
              "4 files are referenced by a local path (/c, /b, /d and 1 more). Ship them in a branding "
              "package installed "
              "before Setup Manager or Setup Checklist: Preflight & Export > Branding PKG…");
    EXPECT_EQ(four[0].domain, Domain::setupChecklist);
    EXPECT_EQ(four[0].level, Level::info);
    EXPECT_EQ(four[0].itemIndex, std::nullopt);
}

TEST(Preflight, SampleProjectsListTheirExactIssues) {
    const std::string fullDiskAccess =
        "I - screensharing (macOS 26 and earlier) and most script steps need Full Disk Access — export the "
        "\"Setup "
        "Checklist PPPC + Login Items\" profile from Preflight & Export and deploy it with the checklist.";
    const std::string localFiles = "I - 2 files are referenced by a local path "
                                   "(/Library/Branding/Wallpaper.png, /Library/Legal/AUP.pdf). Ship "
                                   "them in a branding package installed before Setup Manager or Setup "
                                   "Checklist: Preflight & Export > Branding PKG…";

    ProjectModel model;
    model.setSetupManager(Templates::sampleSetupManager(MDMTarget::jamfPro));
    model.setSetupChecklist(Templates::sampleChecklist());
    model.setWelcome(Templates::sampleWelcome());
    const auto pro = run(model, InstallomatorCatalog::shared());
    EXPECT_EQ(lines(pro), (Lines{fullDiskAccess, localFiles}));
    EXPECT_EQ(summary(pro), QStringLiteral("0 errors · 0 warnings · 2 notes"));
    EXPECT_EQ(pro.last().domain, Domain::setupChecklist);

    model.setTarget(MDMTarget::jamfSchool);
    model.setSetupManager(Templates::sampleSetupManager(MDMTarget::jamfSchool));
    const auto school = run(model, InstallomatorCatalog(QStringList{"googlechromepkg"}));
    EXPECT_EQ(
        lines(school),
        (Lines{
            "E 0 \"Submit User Entry\" uses a Jamf Pro-only action (User Entry) — not supported by Jamf "
            "School.",
            "E 3 \"Slack\": \"slack\" is not a known Installomator label.",
            "E 4 \"Zoom\": \"zoom\" is not a known Installomator label.",
            "E 5 \"Microsoft Office\" uses a Jamf Pro-only action (Policy) — not supported by Jamf School.",
            fullDiskAccess, "I - Jamf School: enable Jamf School Scripting or Setup Checklist will not run.",
            localFiles}));
    EXPECT_EQ(summary(school), QStringLiteral("4 errors · 0 warnings · 3 notes"));
}

namespace {

TEST(Preflight, ProfileFieldsAPropertyListCannotCarryAreErrorsOfEveryConfiguredDomain) {
    ProjectModel model;
    model.setSetupManager(ConfigDict{{QStringLiteral("title"), ConfigValue(QStringLiteral("Lab"))}});
    model.setSetupChecklist(ConfigDict{});
    model.setWelcome(ConfigDict{});
    EXPECT_TRUE(Preflight::metadataIssues(model).isEmpty());

    ProfileMetadata metadata = model.metadata();
    metadata.organization = QStringLiteral("Bris\u0007vale");
    model.setMetadata(metadata);
    const QList<PreflightIssue> issues = Preflight::metadataIssues(model);
    ASSERT_EQ(issues.size(), 1);
    EXPECT_EQ(issues[0].level, PreflightIssue::Level::error);
    EXPECT_EQ(issues[0].domain, Domain::setupManager);
    EXPECT_EQ(
        issues[0].message,
        QStringLiteral("“Organization” holds the control character U+0007, which a property list cannot "
                       "carry."));
    bool inRun = false;
    for (const PreflightIssue& issue : Preflight::run(model, InstallomatorCatalog::shared()))
        inRun = inRun || (issue.message == issues[0].message && issue.level == PreflightIssue::Level::error);
    EXPECT_TRUE(inRun);

    // Every field is named; U+0000 counts like any other.
    metadata.displayName = QStringLiteral("Lab") + QChar(0);
    metadata.identifierPrefix = QStringLiteral("com.lab\u001f");
    model.setMetadata(metadata);
    QStringList messages;
    for (const PreflightIssue& issue : Preflight::metadataIssues(model))
        messages.append(issue.message);
    EXPECT_EQ(
        messages,
        QStringList({"“Display name” holds the control character U+0000, which a property list cannot carry.",
                     "“Organization” holds the control character U+0007, which a property list cannot carry.",
                     "“Identifier prefix” holds the control character U+001F, which a property list cannot "
                     "carry."}));
}

} // namespace

// The toolbar's count keeps each action's counts between counts; whatever the
// edits, it must say what a fresh run says.
TEST(Preflight, KeptCountsAreThoseOfAFreshRun) {
    const InstallomatorCatalog first(QStringList{"googlechromepkg", "zoom"});
    const InstallomatorCatalog second(QStringList{"slack"});
    const QList<ConfigValue> kinds{
        ConfigDict{{"label", "Chrome"}, {"installomator", "googlechromepkg"}},
        ConfigDict{{"label", "Slack"}, {"installomator", "slack"}},
        ConfigDict{{"shell", "say"}},
        ConfigDict{{"label", "Wait"}, {"wait", 900}},
        ConfigDict{{"label", "App"}, {"watchPath", "/Applications/A.app"}, {"timeout", 30}},
        ConfigDict{{"label", ConfigDict{{"de", "Hallo"}}}, {"policy", "p"}, {"icon", "#zz"}},
        ConfigDict{{"label", "Entry"}, {"waitForUserEntry", true}},
        ConfigDict{{"label", "Nothing"}},
        ConfigDict{{"recon", true}},
        ConfigDict{{"label", "Brand"}, {"shell", "/bin/echo"}, {"icon", "/Library/Brand/icon.png"}},
        ConfigValue("not an action"),
    };
    ProjectModel model;
    ConfigArray actions;
    for (int i = 0; i < 40; ++i)
        actions.append(kinds[i % kinds.size()]);
    model.setSetupManager(manager(actions, {{"userEntry", ConfigDict{{"name", ConfigDict{}}}}}));

    KeptFindings kept;
    QString banner;
    const InstallomatorCatalog* catalog = &first;
    std::mt19937 random(17);
    auto pick = [&](int n) { return int(random() % unsigned(qMax(1, n))); };
    for (int round = 0; round < 300; ++round) {
        const int at = pick(int(actions.size()));
        switch (pick(8)) {
        case 0: // one action changed in place, as a field edit does
            if (const ConfigDict* action = actions.value(at).asDict()) {
                ConfigDict edited = *action;
                edited.insert("label", pick(3) == 0 ? QString() : QStringLiteral("L%1").arg(round));
                actions[at] = ConfigValue(std::move(edited));
            }
            break;
        case 1:
            actions.insert(at, kinds[pick(int(kinds.size()))]);
            break;
        case 2:
            if (!actions.isEmpty())
                actions.removeAt(at);
            break;
        case 3:
            if (!actions.isEmpty())
                actions.move(at, pick(int(actions.size())));
            break;
        case 4: // the same storage at two positions
            if (!actions.isEmpty())
                actions.insert(pick(int(actions.size())), actions.at(at));
            break;
        case 5:
            model.setTarget(model.target() == MDMTarget::jamfPro ? MDMTarget::jamfSchool
                                                                 : MDMTarget::jamfPro);
            break;
        case 6:
            catalog = catalog == &first ? &second : &first;
            break;
        case 7:
            if (pick(10) == 0)
                actions.clear();
            else
                banner = banner.isEmpty() ? QStringLiteral("/Library/Brand/banner.png") : QString();
            break;
        }
        model.setSetupManager(
            manager(actions, {{"userEntry", ConfigDict{{"name", ConfigDict{}}}}, {"banner", banner}}));
        const QList<PreflightIssue> fresh = run(model, *catalog);
        ASSERT_EQ(summary(counts(model, kept, *catalog)), summary(fresh)) << "round " << round;
        EXPECT_LE(kept.size(), actions.size());
    }
}

// A large project's first count checks its actions all at once, on several threads.
TEST(Preflight, TheFirstCountOfAThousandsOfActionsProjectIsThatOfAFreshRun) {
    const InstallomatorCatalog catalog(QStringList{"googlechromepkg", "zoom"});
    ProjectModel model;
    ConfigArray actions;
    for (int i = 0; i < 3000; ++i) {
        switch (i % 5) {
        case 0:
            actions.append(ConfigDict{{"label", QStringLiteral("Chrome %1").arg(i)},
                                      {"installomator", "googlechromepkg"}});
            break;
        case 1:
            actions.append(
                ConfigDict{{"label", QStringLiteral("Slack %1").arg(i)}, {"installomator", "slack"}});
            break;
        case 2:
            actions.append(ConfigDict{{"label", QString()}, {"policy", QStringLiteral("p%1").arg(i)}});
            break;
        case 3:
            actions.append(
                ConfigDict{{"label", "Brand"}, {"shell", "/bin/echo"}, {"icon", "/Library/Brand/icon.png"}});
            break;
        default:
            actions.append(actions.at(i - 1)); // the same storage at two positions
        }
    }
    model.setSetupManager(manager(actions, {}));
    KeptFindings kept;
    EXPECT_EQ(summary(counts(model, kept, catalog)), summary(run(model, catalog)));
    model.setTarget(MDMTarget::jamfSchool); // every kept finding goes
    EXPECT_EQ(summary(counts(model, kept, catalog)), summary(run(model, catalog)));
    EXPECT_LE(kept.size(), actions.size());
}
