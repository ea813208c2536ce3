/*
 * Pins down how action and step dictionaries are mapped to their kinds and back to raw names,
 * titles and blank templates. An action's kind follows from which defining key is present,
 * whatever its value, and falls back to unknown. A step's kind is instead read from the value
 * under "kind", and there is no fallback kind: an unrecognised value gives nullopt. Blank actions
 * are fed back into detection, so a template and the detection rules have to change together.
 */
#include "model/ActionKind.h"
#include "model/StepKind.h"

#include "support/ModelPrinters.h"

#include <gtest/gtest.h>

TEST(ActionKind, TableOfKinds) {
    const struct {
        ActionKind kind;
        const char* raw;
        std::optional<QString> definingKey;
        const char* menuTitle;
        bool jamfProOnly;
    } rows[] = {
        {ActionKind::shell, "shell", "shell", "Shell  ·  shell", false},
        {ActionKind::policy, "policy", "policy", "Policy  ·  policy", true},
        {ActionKind::installomator, "installomator", "installomator", "Installomator  ·  installomator",
         false},
        {ActionKind::watchPath, "watchPath", "watchPath", "Watch Path  ·  watchPath", false},
        {ActionKind::wait, "wait", "wait", "Wait (seconds)  ·  wait", false},
        {ActionKind::waitForUserEntry, "waitForUserEntry", "waitForUserEntry",
         "Wait for User Entry  ·  waitForUserEntry", true},
        {ActionKind::recon, "recon", "recon", "Inventory  ·  recon", true},
        {ActionKind::unknown, "unknown", std::nullopt, "Unknown", false},
    };
    // Collects the kinds in row order, so the order of the rows above is itself part of the test:
    // it must match allActionKinds.
    QList<ActionKind> order;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.raw);
        order << r.kind;
        EXPECT_EQ(rawValue(r.kind), r.raw);
        EXPECT_EQ(actionKindFromRaw(r.raw), r.kind);
        EXPECT_EQ(definingKey(r.kind), r.definingKey);
        EXPECT_EQ(menuTitle(r.kind), QString::fromUtf8(r.menuTitle));
        EXPECT_EQ(jamfProOnly(r.kind), r.jamfProOnly);
    }
    EXPECT_EQ(allActionKinds(), order);
    // "Wait (seconds)" fills indexes 0 to 13 and two spaces take 14 and 15, so the middle dot is
    // at 16. Reading the UTF-8 title as Latin-1 would put another character there.
    EXPECT_EQ(menuTitle(ActionKind::wait).at(16), QChar(0x00B7));
    // Raw names match exactly: neither letter case nor surrounding space is forgiven.
    EXPECT_EQ(actionKindFromRaw("Shell"), std::nullopt);
    EXPECT_EQ(actionKindFromRaw(" shell"), std::nullopt);
}

TEST(ActionKind, DetectTakesTheFirstDefiningKeyWhateverItsValue) {
    // Where two defining keys meet, the expected kind shows the precedence: shell before policy,
    // policy before recon, installomator before watchPath, and wait after watchPath,
    // waitForUserEntry and recon. This is not the order of allActionKinds, which lists wait ahead
    // of waitForUserEntry and recon. Testing wait early would turn {"wait": 5, "recon": ""} into a
    // wait.
    const struct {
        ConfigDict action;
        ActionKind expected;
    } cases[] = {
        {{{"recon", ""}, {"policy", "x"}}, ActionKind::policy},
        {{{"label", "L"}, {"icon", "symbol:x"}}, ActionKind::unknown},
        {{}, ActionKind::unknown},
        {{{"shell", 3}}, ActionKind::shell},
        {{{"wait", "untilExists"}, {"watchPath", "/Applications/A.app"}}, ActionKind::watchPath},
        {{{"wait", 5}, {"waitForUserEntry", ""}}, ActionKind::waitForUserEntry},
        {{{"wait", 5}, {"recon", ""}}, ActionKind::recon},
        {{{"wait", 5}}, ActionKind::wait},
        {{{"installomator", "zoom"}, {"watchPath", "/x"}}, ActionKind::installomator},
        {{{"Shell", "/bin/ls"}}, ActionKind::unknown},
        {{{"policy", "x"}, {"label", "L"}, {"shell", "/bin/ls"}}, ActionKind::shell},
    };
    for (const auto& c : cases)
        EXPECT_EQ(detectActionKind(c.action), c.expected) << c.action.keys().join(',').toStdString();
}

TEST(ActionKind, BlankActionsAreExactAndDetectedAsTheirKind) {
    const struct {
        ActionKind kind;
        ConfigDict dict;
    } blanks[] = {
        {ActionKind::shell,
         {{"label", "Shell"}, {"icon", "symbol:terminal"}, {"shell", "/usr/bin/"}, {"requiresRoot", true}}},
        {ActionKind::policy,
         {{"label", "Jamf Policy"}, {"icon", "symbol:arrow.triangle.2.circlepath"}, {"policy", ""}}},
        {ActionKind::installomator,
         {{"label", "Installomator"}, {"icon", "symbol:arrow.down.circle"}, {"installomator", ""}}},
        {ActionKind::watchPath,
         {{"label", "Watch Path"},
          {"icon", "symbol:folder"},
          {"watchPath", "/Applications/"},
          {"timeout", 600}}},
        {ActionKind::wait, {{"label", "Wait"}, {"icon", "symbol:hourglass"}, {"wait", 20}}},
        {ActionKind::waitForUserEntry,
         {{"label", "Submit User Entry"}, {"icon", "symbol:person.crop.circle"}, {"waitForUserEntry", ""}}},
        {ActionKind::recon, {{"label", "Inventory Update"}, {"icon", "symbol:doc.text"}, {"recon", ""}}},
        {ActionKind::unknown, {{"label", "Unknown"}, {"icon", "symbol:gearshape"}}},
    };
    for (const auto& b : blanks) {
        SCOPED_TRACE(rawValue(b.kind).toStdString());
        const ConfigDict d = blankAction(b.kind);
        EXPECT_EQ(d, b.dict);
        // The key lists are compared on their own too, which holds their sequence to the expected
        // one.
        EXPECT_EQ(d.keys(), b.dict.keys());
        // Several blanks carry an empty string under their defining key, so this holds only
        // because detection looks at the key's presence. The unknown blank has just a label and an
        // icon, hence no defining key to find.
        EXPECT_EQ(detectActionKind(d), b.kind);
    }
    for (ActionKind k : allActionKinds())
        EXPECT_EQ(detectActionKind(blankAction(k)), k);
    // The stored types matter as well as the values: 600 and 20 must be held as integers and
    // requiresRoot as a boolean, not as text.
    EXPECT_TRUE(blankAction(ActionKind::watchPath).value("timeout")->isInt());
    EXPECT_TRUE(blankAction(ActionKind::wait).value("wait")->isInt());
    EXPECT_TRUE(blankAction(ActionKind::shell).value("requiresRoot")->isBool());
}

TEST(StepKind, RawValuesAndDetection) {
    EXPECT_EQ(allStepKinds(), (QList<StepKind>{StepKind::message, StepKind::agreement, StepKind::open,
                                               StepKind::defaultApp, StepKind::screensharing, StepKind::dock,
                                               StepKind::wallpaper, StepKind::script}));
    const QStringList raws{"message",       "agreement", "open",      "defaultApp",
                           "screensharing", "dock",      "wallpaper", "script"};
    // Walks both lists by index, so the names must stand in the order of allStepKinds: index 3 has
    // to give defaultApp in both directions.
    for (qsizetype i = 0; i < raws.size(); ++i) {
        EXPECT_EQ(rawValue(allStepKinds()[i]), raws[i]);
        EXPECT_EQ(stepKindFromRaw(raws[i]), allStepKinds()[i]);
    }
    EXPECT_EQ(stepKindFromRaw("Dock"), std::nullopt);
    EXPECT_EQ(detectStepKind({{"kind", "dock"}}), StepKind::dock);
    EXPECT_EQ(detectStepKind({{"kind", "browser"}}), std::nullopt);
    // A value that is not a string, here a number and then a nested dictionary, gives no kind,
    // even when "dock" appears inside it.
    EXPECT_EQ(detectStepKind({{"kind", 3}}), std::nullopt);
    EXPECT_EQ(detectStepKind({{"kind", ConfigDict{{"a", "dock"}}}}), std::nullopt);
    EXPECT_EQ(detectStepKind({{"identifier", "dock"}}), std::nullopt);
    EXPECT_EQ(detectStepKind({{"kind", " dock"}}), std::nullopt);
}
