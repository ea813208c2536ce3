/*
 * Runs the blueprint run card and the conversion plan card against a stub server and compares what
 * the widgets show with what the state holds and what was sent. A ProfileToBlueprintState is
 * shared by test and card, so a test can act through either side and look at the other. Work
 * started by a click is polled with waitUntil, while tasks taken straight from the state are
 * awaited with QCoro::waitFor. Stub routes and profile details are changed in the middle of a test
 * to make one step of a run fail, so the order of statements matters.
 */
#include "BlueprintPageFixture.h"

#include "look/ConfirmButton.h"
#include "look/KindBadge.h"
#include "tools/blueprint/pages/BlueprintRunCard.h"
#include "tools/blueprint/pages/ConversionPlanCard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace blueprinttest;
using PageTestKit::waitUntil;
using Action = ProfileToBlueprintState::Action;

namespace {

// Holds just for the first blueprint created in a test, which the stub server names bp-1. Later
// creates get bp-2 and so on, and their expected text is written out.
const QString createdLine = "Created blueprint bp-1. Jamf accepted every included payload.";
// Ends the status of a run that stopped while a created blueprint is on record. A run that
// completes does not carry it.
const QString createdNote =
    "The blueprint was created; the old profile was not changed unless a line above says so.";

// A Jamf Pro profile scoped to "Mac-Lab", opened into the plan and blueprint cards.
class BlueprintRunTest : public BlueprintPageFixture {
protected:
    // Details and groups are filled in before open("10") reads the profile, and the card is built
    // last, so it starts with a profile already open but no groups loaded.
    void SetUp() override {
        BlueprintPageFixture::SetUp();
        // The scope names the group "Mac-Lab" with id 3, while the platform lists "mac lab" with
        // id a. The box is still expected to be ticked, so the match goes by name and ignores case
        // and the hyphen.
        details["10"] = classicDetail(
            "Lab Wi-Fi", payloadDict("com.apple.wifi.managed", "<key>SSID_STR</key><string>Lab</string>"),
            "<computer_groups><computer_group><id>3</id><name>Mac-Lab</name></computer_group></"
            "computer_groups>");
        details["11"] = classicDetail("Other", payloadDict("com.apple.finder"));
        // One group with a count of zero, one with no count and one for mobile devices: the first
        // two must be labelled differently, and the third must not be offered.
        server.deviceGroups = {group("a", "mac lab", 0), group("b", "Other Macs", std::nullopt),
                               group("p", "Phones", 4, "MOBILE")};
        state = std::make_shared<ProfileToBlueprintState>(connection);
        QCoro::waitFor(state->refreshConfigured());
        QCoro::waitFor(state->open("10"));
        card = std::make_unique<BlueprintRunCard>(state);
        card->show();
    }

    // Gives an empty object when no create was sent, so that a comparison on a key fails normally;
    // calling last() on an empty list is not allowed.
    QJsonObject lastCreateBody() const {
        const QList<StubRequest> creates = requests("POST", "/blueprints/v1/blueprints");
        return creates.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(creates.last().body).object();
    }
    // The first click only arms the button and the second carries out the action. That action goes
    // on after this returns, so callers wait for its result themselves.
    void confirm(const QString& name) {
        auto* button = find<ConfirmButton>(*card, name);
        click(button);
        EXPECT_TRUE(button->isArmed());
        click(button);
    }
    // Declared before the card, so the card is destroyed first, while the fixture still holds the
    // state.
    std::shared_ptr<ProfileToBlueprintState> state;
    std::unique_ptr<BlueprintRunCard> card;
};

} // namespace

// Follows one blueprint through the widgets, from loading the groups to deleting it. The action is
// left at its initial choice, which creates without deploying.
TEST_F(BlueprintRunTest, GroupsLoadWithTheScopeTickedAndCreateOnlyMakesOneBlueprint) {
    // The row is kept rather than the run button, because enabling and disabling is done on the
    // parent and Qt passes it on to the buttons inside.
    auto* buttons = find<QAbstractButton>(*card, "blueprint.run")->parentWidget();
    EXPECT_TRUE(find<QWidget>(*card, "blueprint.loadGroups")->isVisible());
    EXPECT_FALSE(buttons->isEnabled()); // nothing ticked yet
    EXPECT_FALSE(find<QLabel>(*card, "blueprint.groupHint")->isVisible());
    EXPECT_EQ(find<QLineEdit>(*card, "blueprint.name")->text(), "Lab Wi-Fi");

    click(find<QAbstractButton>(*card, "blueprint.loadGroups"));
    // The click merely starts the load. This has to be an ASSERT, since the boxes looked up next
    // exist only once the groups have arrived.
    ASSERT_TRUE(waitUntil([&] { return !state->groups().isEmpty(); }));
    auto* lab = find<QCheckBox>(*card, "blueprint.group.a");
    auto* other = find<QCheckBox>(*card, "blueprint.group.b");
    // Qt's own findChild returns null for a name that isn't there, which is the wanted outcome for
    // the mobile group.
    EXPECT_EQ(card->findChild<QCheckBox*>("blueprint.group.p"), nullptr);
    // A count of 0 is a known number and is shown as "(0)"; a group without a count shows its name
    // alone.
    EXPECT_EQ(lab->text(), "mac lab  (0)");
    EXPECT_EQ(other->text(), "Other Macs");
    EXPECT_TRUE(lab->isChecked());
    EXPECT_FALSE(other->isChecked());
    // The badge sits beside a group that came from the profile's scope, so "b" has none, though it
    // can be ticked by hand.
    EXPECT_NE(lab->parentWidget()->findChild<KindBadge*>(), nullptr);
    EXPECT_EQ(other->parentWidget()->findChild<KindBadge*>(), nullptr);
    EXPECT_FALSE(find<QWidget>(*card, "blueprint.loadGroups")->isVisible());
    EXPECT_TRUE(buttons->isEnabled());
    EXPECT_EQ(find<QComboBox>(*card, "blueprint.action")->count(), 3);

    // Ticked as a click does, without depending on where the box has been laid out yet:
    // under a loaded sanitizer run a mouse click could land before the box had a size.
    other->click();
    EXPECT_EQ(state->chosen(), (QSet<QString>{"a", "b"}));
    EXPECT_EQ(other, find<QCheckBox>(*card, "blueprint.group.b")); // ticking rebuilt nothing

    // The keys are added to the prefilled "Lab Wi-Fi", giving "Lab Wi-Fi 2". The description below
    // still quotes the profile's own name, so renaming the blueprint leaves that alone.
    QTest::keyClicks(find<QLineEdit>(*card, "blueprint.name"), " 2");
    click(find<QAbstractButton>(*card, "blueprint.run"));
    ASSERT_TRUE(waitUntil([&] { return state->status().has_value(); }));
    EXPECT_EQ(*state->status(), createdLine);
    const QJsonObject body = lastCreateBody();
    EXPECT_EQ(body["name"], "Lab Wi-Fi 2");
    EXPECT_EQ(body["description"], "Converted from \"Lab Wi-Fi\" by Tessellon");
    QStringList groups;
    for (const QJsonValue& g : body["scope"].toObject()["deviceGroups"].toArray())
        groups << g.toString();
    // The chosen ids are held in a QSet, which has no fixed order, so the list is sorted before it
    // is compared.
    groups.sort();
    EXPECT_EQ(groups, (QStringList{"a", "b"}));
    EXPECT_EQ(sentTypes(requests("POST", "/blueprints/v1/blueprints").last()),
              QStringList{"com.apple.wifi.managed"});
    EXPECT_TRUE(server.deployed.isEmpty());
    EXPECT_TRUE(find<ConfirmButton>(*card, "blueprint.delete")->isVisible());

    confirm("blueprint.delete");
    // Forgetting the id is the sign that the deletion went through; the delete button must be gone
    // by then too.
    ASSERT_TRUE(waitUntil([&] { return !state->createdID(); }));
    EXPECT_EQ(*state->status(), "Deleted blueprint bp-1.");
    EXPECT_FALSE(find<ConfirmButton>(*card, "blueprint.delete")->isVisible());
    EXPECT_TRUE(server.blueprints.isEmpty());

    // Unticking every group disables the whole row and asks for one.
    state->setChosen("a", false);
    // The hint needs groups that are loaded with none ticked. Before loading, the row was disabled
    // as well but the hint stayed hidden.
    state->setChosen("b", false);
    EXPECT_FALSE(buttons->isEnabled());
    EXPECT_TRUE(find<QLabel>(*card, "blueprint.groupHint")->isVisible());
}

// One state goes through several failing runs in a row. The expected texts depend on which
// blueprint the earlier runs left on record, so the sections can't be reordered.
TEST_F(BlueprintRunTest, AFailedStepStopsTheRunAndSaysWhatWasDone) {
    QCoro::waitFor(state->loadGroups());
    state->setAction(Action::deploy);
    EXPECT_EQ(find<QAbstractButton>(*card, "blueprint.run")->text(), "Create and Deploy");
    // The trailing slash makes the prefix match requests about one blueprint, such as its
    // deployment, but not the create, which posts to the path without it. So bp-1 is made and the
    // next step fails.
    server.routePrefix("POST", "/blueprints/v1/blueprints/",
                       [](const StubRequest&) { return StubResponse::text("not now", 500); });
    QCoro::waitFor(state->run());
    // The status has one line for each step that was completed, then the reason for stopping, then
    // the note. The blueprint stays on record so that it can still be deleted.
    EXPECT_EQ(*state->status(),
              QStringList({createdLine, "Stopped: HTTP 500. not now", createdNote}).join('\n'));
    EXPECT_EQ(state->createdID(), "bp-1");
    EXPECT_TRUE(find<ConfirmButton>(*card, "blueprint.delete")->isVisible());
    // With the failing route gone, the next run gets past its deployment and reaches the unscope
    // step.
    server.unroute("POST", "/blueprints/v1/blueprints/");

    // Unscoping: the PUT is taken but the profile still reads back as scoped.
    state->setAction(Action::deployAndUnscope);
    // Unscoping changes the source profile, so the plain run button gives way to one that has to
    // be confirmed.
    EXPECT_TRUE(find<ConfirmButton>(*card, "blueprint.unscope")->isVisible());
    EXPECT_FALSE(find<QAbstractButton>(*card, "blueprint.run")->isVisible());
    // The stored detail is swapped while the PUT is being answered, so the read that follows finds
    // two users under limitations and reports "2 limitations". The 201 alone does not count as
    // success.
    server.routePrefix("PUT", "/proclassic/osxconfigurationprofiles/id/", [this](const StubRequest& r) {
        EXPECT_EQ(r.body, QByteArray(ClassicProfileXML::emptyScopeBody));
        details["10"] = classicDetail("Lab Wi-Fi", payloadDict("com.apple.wifi.managed"),
                                      "<limitations><users><user><id>1</id></user><user><id>2</id></user>"
                                      "</users></limitations>");
        return StubResponse::text("<ok/>", 201);
    });
    confirm("blueprint.unscope");
    // Both conditions are needed: the id tells this run's blueprint from bp-1, and busy() turning
    // false says that the deploy and unscope steps after the create are over.
    ASSERT_TRUE(waitUntil([&] { return state->createdID() == "bp-2" && !state->busy(); }));
    EXPECT_EQ(
        *state->status(),
        QStringList({"Created blueprint bp-2. Jamf accepted every included payload.", "Deployment started.",
                     "Stopped: HTTP 200. Jamf Pro accepted the change, but the profile still reads back as "
                     "scoped: 2 limitations.",
                     createdNote})
            .join('\n'));

    // A refused create is explained; the blueprint of the earlier run is still on record.
    server.route("POST", "/blueprints/v1/blueprints", [](const StubRequest&) {
        return StubResponse::json(
            R"({"errors":[{"field":"steps[0].components[0].configuration.payloadContent[0].PayloadIdentifier",)"
            R"("description":"must not be blank"}]})",
            400);
    });
    state->setAction(Action::createOnly);
    QCoro::waitFor(state->run());
    EXPECT_EQ(*state->status(), "Stopped: The Wi-Fi payload (com.apple.wifi.managed) was rejected: "
                                "PayloadIdentifier is required. Fix "
                                "it in the source profile, or remove that payload.\n" +
                                    createdNote);

    // After a new selection there is no earlier blueprint to speak of.
    QCoro::waitFor(state->open("11"));
    state->setChosen("b", true);
    QCoro::waitFor(state->run());
    EXPECT_FALSE(state->status()->contains(createdNote));
}

// Changes the action, and then the selection, while a run is waiting for its create to be
// answered.
TEST_F(BlueprintRunTest, ARunKeepsTheActionAndSelectionItStartedWith) {
    QCoro::waitFor(state->loadGroups());
    delayCreates(150);
    // A QCoro task starts at once and runs to its first wait, so busy() and the button's text can
    // be checked before anything is awaited.
    auto run = state->run();
    EXPECT_TRUE(state->busy());
    EXPECT_EQ(find<QAbstractButton>(*card, "blueprint.run")->text(), "Working…");
    EXPECT_FALSE(find<QAbstractButton>(*card, "blueprint.run")->parentWidget()->isEnabled());
    state->setAction(Action::deploy); // too late for this run
    // A QCoro task can be moved but not copied, hence the std::move.
    QCoro::waitFor(std::move(run));
    EXPECT_EQ(*state->status(), createdLine);
    EXPECT_TRUE(requests("POST", "/blueprints/v1/blueprints/").isEmpty()); // no deploy

    // A selection made meanwhile is not shown the blueprint of the run it didn't start.
    state->setAction(Action::createOnly);
    // The profile is switched while this create is pending. The create still succeeds on the
    // server, which ends up with two blueprints, but its id and status must not appear under
    // "Other".
    auto second = state->run();
    QCoro::waitFor(state->open("11"));
    QCoro::waitFor(std::move(second));
    EXPECT_EQ(state->profile()->name, "Other");
    EXPECT_FALSE(state->createdID());
    EXPECT_FALSE(state->status());
    EXPECT_FALSE(find<ConfirmButton>(*card, "blueprint.delete")->isVisible());
    EXPECT_EQ(server.blueprints.size(), 2);
}

TEST_F(BlueprintRunTest, DeletingForgetsOnlyTheBlueprintItDeleted) {
    QCoro::waitFor(state->loadGroups());
    QCoro::waitFor(state->run());
    ASSERT_EQ(state->createdID(), "bp-1");
    // The blueprint is removed as soon as the request arrives, but the answer is held back for 150
    // ms. That leaves time for a second run to finish while the state is still waiting.
    server.routePrefix("DELETE", "/blueprints/v1/blueprints/", [this](const StubRequest& r) {
        server.blueprints.remove(QString::fromUtf8(r.path().mid(r.path().lastIndexOf('/') + 1)));
        StubResponse answer = StubResponse::text("", 204);
        answer.delayMs = 150;
        return answer;
    });
    // Started but not awaited. When the late answer for bp-1 arrives, the id on record is already
    // bp-2, so it may be cleared only if it equals the id that was deleted.
    auto deletion = state->deleteBlueprint("bp-1");
    QCoro::waitFor(state->run()); // a newer blueprint while the delete is under way
    ASSERT_EQ(state->createdID(), "bp-2");
    QCoro::waitFor(std::move(deletion));
    EXPECT_EQ(*state->status(), "Deleted blueprint bp-1.");
    EXPECT_EQ(state->createdID(), "bp-2");

    // The earlier handler is taken away before another is registered for the same method and
    // prefix.
    server.unroute("DELETE", "/blueprints/v1/blueprints/");
    server.routePrefix("DELETE", "/blueprints/v1/blueprints/",
                       [](const StubRequest&) { return StubResponse::text("locked", 409); });
    QCoro::waitFor(state->deleteBlueprint("bp-2"));
    EXPECT_EQ(*state->status(), "Couldn't delete: HTTP 409. locked");
    // A refused deletion keeps the id, since the blueprint still exists.
    EXPECT_EQ(state->createdID(), "bp-2");
}

// The load button has to stay after a failed load and after one that finds no computer groups, as
// it is the way to try again.
TEST_F(BlueprintRunTest, GroupsThatCannotBeListedKeepTheButtonAndSayWhy) {
    server.route("GET", "/device-groups/v1/device-groups",
                 [](const StubRequest&) { return StubResponse::text("nope", 503); });
    QCoro::waitFor(state->loadGroups());
    EXPECT_EQ(*state->status(), "Couldn't list device groups: HTTP 503. nope");
    EXPECT_TRUE(find<QWidget>(*card, "blueprint.loadGroups")->isVisible());
    server.unroute("GET", "/device-groups/v1/device-groups");
    // This load succeeds, but its single group is for mobile devices, so nothing is left to tick
    // and asking for a tick would make no sense.
    server.deviceGroups = {group("p", "Phones", 4, "MOBILE")};
    QCoro::waitFor(state->loadGroups());
    EXPECT_TRUE(state->groups().isEmpty());
    EXPECT_TRUE(find<QWidget>(*card, "blueprint.loadGroups")->isVisible());
    EXPECT_FALSE(find<QLabel>(*card, "blueprint.groupHint")->isVisible());
}

// Needs no stub server, because the profiles are built in memory and handed to select().
TEST(ConversionPlanCardTest, NotesShowTheirKindAndThePrivacyOptionFollowsTheUpgrades) {
    // The connection and what it is built from are declared before the state and the card, and so
    // are destroyed after them.
    QTemporaryDir dir;
    UserDefaults defaults{dir.filePath("d.plist")};
    InMemoryVault vault;
    PlatformConnection connection{defaults, vault, JamfProClient::sharedSession()};
    auto state = std::make_shared<ProfileToBlueprintState>(connection);
    ConversionPlanCard card(state);
    card.show();
    // The last field marks the profile as read from a file, which is why the scope label stays
    // hidden for it.
    SourceProfile profile{"file:/tmp/x.mobileconfig", "Zoom", {}, {}, true};
    const ConfigDict camera{{"Identifier", "us.zoom.xos"},
                            {"IdentifierType", "bundleID"},
                            {"CodeRequirement", "anchor apple"},
                            {"Authorization", "Allow"}};
    // The two payloads take different paths: the Camera permission can go along and also has a
    // newer declaration, while the second type can't be converted.
    profile.payloads = {ConfigDict{{"PayloadType", "com.apple.TCC.configuration-profile-policy"},
                                   {"Services", ConfigDict{{"Camera", ConfigValue::dicts({camera})}}}},
                        ConfigDict{{"PayloadType", "com.apple.security.root"}}};
    state->select(profile);
    QStringList badges;
    for (const KindBadge* b : card.findChildren<KindBadge*>())
        badges << b->text();
    // Two payloads give three badges: the privacy payload is listed as included and again for its
    // macOS 27 upgrade, and the other one is skipped.
    EXPECT_EQ(badges, (QStringList{"Included", "macOS 27", "Skipped"}));
    auto* option = card.findChild<QCheckBox*>("blueprint.addPrivacy");
    auto* reason = card.findChild<QLineEdit*>("blueprint.reason");
    EXPECT_TRUE(option->isVisible());
    EXPECT_TRUE(reason->isVisible());
    EXPECT_FALSE(card.findChild<QLabel*>("blueprint.scope")->isVisible()); // a file has no scope
    // The upgrade adds a component of its own next to the one for the profile, so unticking the
    // option brings the count from 2 down to 1 and hides the reason field with it.
    EXPECT_EQ(state->result()->components.size(), 2);
    option->click();
    EXPECT_FALSE(reason->isVisible());
    EXPECT_EQ(state->result()->components.size(), 1);
    option->click();
    // Cleared first, because typed keys would otherwise be mixed with the text already in the
    // field.
    reason->clear();
    QTest::keyClicks(reason, "For calls");
    EXPECT_EQ(state->justification(), "For calls");

    // Without an upgrade note the option hides but keeps its value.
    state->select({"3", "Plain", {ConfigDict{{"PayloadType", "com.apple.finder"}}}, {}, false});
    EXPECT_FALSE(option->isVisible());
    EXPECT_TRUE(state->addPrivacy());
    EXPECT_EQ(card.findChild<QLabel*>("blueprint.scope")->text(), "Scoped to: Not scoped");
    EXPECT_EQ(card.findChild<QLabel*>("blueprint.scope")->toolTip(),
              "The profile's current scope in Jamf Pro.");
}
