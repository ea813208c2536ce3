/*
 * Drives the card that sends built components to the server as a blueprint, from entering the
 * connection to deploying and deleting. The tests find widgets by object name, type and click as a
 * user would, wait for the asynchronous answer, and compare the card's text with its state, the
 * vault, the settings and the requests received. In the fixture a card has to exist before the
 * helpers are used, because they reach the widgets and the state through it. The last test builds
 * its own server, vault and settings file, so that writing the settings can be made to fail.
 */
#include "BlueprintPageFixture.h"

#include "look/ConfirmButton.h"
#include "platform/Defaults.h"
#include "support/WriteFault.h"
#include "tools/blueprint/pages/SendToJamfCard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace blueprinttest;
using PageTestKit::waitUntil;

namespace {

const QString account = KeychainStore::platformAccount;

// Two components as the payload builder hands them over: a profile payload and declarations.
QVariantList builtComponents() {
    return {
        QVariantMap{{"identifier", "com.jamf.ddm-configuration-profile"},
                    {"configuration",
                     QVariantMap{{"payloadDisplayName", "PPPC"},
                                 {"payloadContent", QVariantList{QVariantMap{
                                                        {"payloadType", "com.apple.TCC.configuration-profile-"
                                                                        "policy"},
                                                        {"payloadIdentifier", "tcc.1"}}}}}}},
        QVariantMap{{"identifier", "com.jamf.ddm.custom-declarations"},
                    {"configuration",
                     QVariantMap{{"declarations",
                                  QVariantList{QVariantMap{{"type", "com.apple.configuration.app.settings"},
                                                           {"channelType", "USER"},
                                                           {"kind", "CONFIGURATION"},
                                                           {"payload", QVariantMap{{"Apps", QVariantList{}}}},
                                                           {"payloadKey", 1}}}}}}}};
}

// The card over the stand-in Platform server, with a complete connection unless a test empties it.
class SendToJamfCardTest : public BlueprintPageFixture {
protected:
    // The groups cover a known count, an unknown count and a mobile group that the card has to
    // leave out.
    void SetUp() override {
        BlueprintPageFixture::SetUp();
        server.deviceGroups = {group("a", "Lab Macs", 12), group("b", "Staff", std::nullopt),
                               group("p", "Phones", 4, "MOBILE")};
    }
    // The card finds out asynchronously whether the connection is complete, so this waits until it
    // has settled on either the setup form or the configured view. A test that changes the vault
    // or the identifiers for the first display does so before this call. The ASSERT leaves this
    // helper, not the calling test.
    void makeCard() {
        card = std::make_unique<SendToJamfCard>(connection);
        card->show();
        ASSERT_TRUE(waitUntil([&] { return card->state().configured() || card->state().showsSetup(); }));
    }
    SendToJamfState& state() const { return card->state(); }
    bool settled() const { return !state().busy(); }
    template <typename T> T* part(const QString& name) const { return find<T>(*card, name); }
    // A hidden status line counts as empty, even if it still holds text.
    QString status() const {
        auto* label = part<QLabel>("send.status");
        return label && label->isVisible() ? label->text() : QString();
    }
    // The condition should be false before the click, or the wait can end before anything has
    // happened. Waiting for a non-empty status therefore works just for the first message; later
    // steps wait for a certain text, ID or count.
    void clickAndWait(const QString& name, const std::function<bool()>& done) {
        click(part<QAbstractButton>(name));
        ASSERT_TRUE(waitUntil(done));
    }
    // The first click arms the button and the second one carries out the action.
    void confirm(const QString& name) {
        auto* button = part<ConfirmButton>(name);
        click(button);
        EXPECT_TRUE(button->isArmed());
        click(button);
    }
    // Gives an empty object when nothing was created, so a comparison fails instead of last()
    // being called on an empty list.
    QJsonObject lastCreateBody() const {
        const QList<StubRequest> creates = requests("POST", "/blueprints/v1/blueprints");
        return creates.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(creates.last().body).object();
    }
    // Fills in what a send needs: components, a name taken from the suggestion, and group IDs. The
    // IDs are typed as key events, and the field is cleared first because typing adds to what is
    // there.
    void readySend(const QString& ids = QStringLiteral("g1")) {
        card->setInputs(builtComponents(), QStringLiteral("PPPC 2026-12-31"));
        QLineEdit* pasted = part<QLineEdit>("send.pastedIDs");
        pasted->clear();
        QTest::keyClicks(pasted, ids);
    }

    std::unique_ptr<SendToJamfCard> card;
};

} // namespace

TEST_F(SendToJamfCardTest, FirstUseStoresTheSecretTestsItAndLetsTheConnectionBeEdited) {
    // Secret, client ID and environment ID are all emptied before the card exists, so it opens as
    // on first use. The region isn't touched and shows as US.
    vault.items.clear();
    connection.setClientID({});
    connection.setEnvironmentID({});
    makeCard();
    EXPECT_TRUE(part<QWidget>("send.setup")->isVisible());
    EXPECT_FALSE(part<QWidget>("send.face")->isVisible());
    EXPECT_FALSE(part<QWidget>("send.cancel")->isVisible());
    EXPECT_EQ(part<QComboBox>("send.region")->currentText(), "US");
    // The placeholder is empty while no secret is stored; later it says that one is saved.
    EXPECT_EQ(part<QLineEdit>("send.secret")->placeholderText(), "");
    EXPECT_EQ(part<QLineEdit>("send.secret")->echoMode(), QLineEdit::Password);

    // Without a client nothing is sent and nothing changes.
    QCoro::waitFor(state().send());
    QCoro::waitFor(state().loadGroups());
    QCoro::waitFor(state().deleteBlueprint("bp-1"));
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_FALSE(state().status());

    // No field has been filled in, so the answer comes from the card itself, without a request.
    clickAndWait("send.saveAndTest", [&] { return !status().isEmpty(); });
    EXPECT_EQ(status(), "Fill in the client ID, secret and environment ID.");

    // The identifiers are stored as typed; a wrong secret is stored too and the test fails.
    QTest::keyClicks(part<QLineEdit>("send.clientID"), server.clientID);
    QTest::keyClicks(part<QLineEdit>("send.environmentID"), server.environmentID);
    // setCurrentIndex doesn't emit activated, which Qt keeps for a choice made by the user, so the
    // signal is emitted by hand.
    part<QComboBox>("send.region")->setCurrentIndex(1);
    emit part<QComboBox>("send.region")->activated(1);
    EXPECT_EQ(Defaults::platformClientID.value(defaults), server.clientID);
    EXPECT_EQ(Defaults::platformEnvironmentID.value(defaults), server.environmentID);
    EXPECT_EQ(Defaults::platformRegion.value(defaults), "eu");
    QTest::keyClicks(part<QLineEdit>("send.secret"), "wrong");
    // The secret goes into the vault before it is tried, so a failed test still leaves "wrong"
    // stored.
    clickAndWait("send.saveAndTest", [&] { return status().startsWith("Couldn't connect: "); });
    EXPECT_EQ(vault.items.value(account), "wrong");
    EXPECT_EQ(status(), "Couldn't connect: HTTP 401. {\"error\":\"invalid_client\"}");
    // The form closes although the test failed: what counts is that all three parts are stored,
    // not that the server accepts them.
    ASSERT_TRUE(waitUntil([&] { return part<QWidget>("send.face")->isVisible(); }));
    EXPECT_EQ(part<QLabel>("send.connection")->text(), "Region EU, environment env-1");

    // Edit Connection: the stored secret is kept unless a new one is typed.
    click(part<QAbstractButton>("send.edit"));
    EXPECT_TRUE(part<QWidget>("send.setup")->isVisible());
    EXPECT_TRUE(part<QWidget>("send.cancel")->isVisible());
    EXPECT_EQ(part<QLineEdit>("send.secret")->placeholderText(), "Saved. Leave blank to keep.");
    QTest::keyClicks(part<QLineEdit>("send.secret"), server.clientSecret);
    // "Couldn't connect" from the previous attempt doesn't start with "Connected", so the old
    // message can't end this wait.
    clickAndWait("send.saveAndTest", [&] { return status().startsWith("Connected"); });
    EXPECT_EQ(status(), "Connected to " + server.baseURL() + ".");
    EXPECT_EQ(vault.items.value(account), server.clientSecret);
    EXPECT_TRUE(part<QWidget>("send.face")->isVisible());
    EXPECT_TRUE(part<QLineEdit>("send.secret")->text().isEmpty());

    // Saves again with the secret field left blank. The success message would read the same as the
    // last one, so the wait counts tokens: the wrong secret got none, the right one got the first,
    // and this save gets the second.
    click(part<QAbstractButton>("send.edit"));
    // Until the answer is read too, so no request is left waiting when the test ends.
    clickAndWait("send.saveAndTest",
                 [&] { return server.tokensIssued == 2 && part<QWidget>("send.face")->isVisible(); });
    EXPECT_EQ(vault.items.value(account), server.clientSecret);

    // Cancel keeps what was typed: it is already stored.
    click(part<QAbstractButton>("send.edit"));
    // The field already shows the stored client ID, so the typed "-2" is added at its end.
    QTest::keyClicks(part<QLineEdit>("send.clientID"), "-2");
    QTest::keyClicks(part<QLineEdit>("send.secret"), "draft");
    click(part<QAbstractButton>("send.cancel"));
    EXPECT_TRUE(part<QWidget>("send.face")->isVisible());
    EXPECT_EQ(connection.clientID(), server.clientID + "-2");
    // Unlike the identifiers, the typed secret is a mere draft after Cancel, and the form opens
    // with an empty secret field the next time.
    EXPECT_EQ(state().secretDraft(), "draft");
    click(part<QAbstractButton>("send.edit"));
    EXPECT_TRUE(part<QLineEdit>("send.secret")->text().isEmpty());
}

TEST_F(SendToJamfCardTest, ASecretTheKeychainRefusesStaysADraftAndNoTokenIsAsked) {
    makeCard();
    click(part<QAbstractButton>("send.edit"));
    // Makes the vault refuse to store. The secret is stored before a token is requested, so the
    // attempt ends there with no token request, and the typed text stays available for another
    // try.
    vault.failSet = KeychainError::unavailable("no keyring");
    QTest::keyClicks(part<QLineEdit>("send.secret"), "new");
    clickAndWait("send.saveAndTest", [&] { return !status().isEmpty(); });
    EXPECT_EQ(status(), "Couldn't connect: " + KeychainError::unavailable("no keyring").message());
    EXPECT_EQ(state().secretDraft(), "new");
    EXPECT_TRUE(server.tokenRequests().isEmpty());
    EXPECT_TRUE(part<QWidget>("send.setup")->isVisible());

    // A stored secret that goes missing elsewhere brings the setup back, without Cancel.
    vault.failSet.reset();
    click(part<QAbstractButton>("send.cancel"));
    vault.items.clear();
    // Showing the card again makes it look at the vault anew; this is how it notices that the
    // secret is gone.
    card->hide();
    card->show();
    ASSERT_TRUE(waitUntil([&] { return !state().configured(); }));
    EXPECT_TRUE(part<QWidget>("send.setup")->isVisible());
    EXPECT_FALSE(part<QWidget>("send.cancel")->isVisible());
}

TEST_F(SendToJamfCardTest, GroupIDsAreTheTickedThenThePastedAsTyped) {
    makeCard();
    // In the first case the ticked 34 leads, both pasted 34s are dropped as already ticked, and
    // the gap between the two commas yields nothing. The second case shows that repeats among the
    // pasted IDs themselves stay. The third separates IDs by a no-break space, an em space with a
    // comma and a tab. In the fourth the ticked IDs come out sorted, since the set that holds them
    // has no order.
    const struct {
        QStringList ticked;
        QString pasted;
        QStringList ids;
    } cases[] = {
        {{"34"}, "12, 34\n56,,34", {"34", "12", "56"}},
        {{}, "7 7", {"7", "7"}},
        {{}, QString::fromUtf8("8\u00a09\u2003,\t10"), {"8", "9", "10"}},
        {{"b", "a"}, "", {"a", "b"}},
        {{}, " ,\n", {}},
    };
    for (const auto& c : cases) {
        // Ticks carry over from one case to the next, so they are cleared first. values() returns
        // a list of its own, so the set can change during the loop.
        for (const QString& id : state().chosen().values())
            state().setChosen(id, false);
        for (const QString& id : c.ticked)
            state().setChosen(id, true);
        state().setPastedIDs(c.pasted);
        EXPECT_EQ(state().groupIDs(), c.ids) << qPrintable(c.pasted);
    }
}

TEST_F(SendToJamfCardTest, LoadingListsComputerGroupsOnlyAndKeepsTheTicks) {
    makeCard();
    // No boxes exist until the groups have been loaded.
    EXPECT_EQ(card->findChild<QWidget*>("send.group.a"), nullptr);
    clickAndWait("send.loadGroups", [&] { return !state().groups().isEmpty(); });
    // The member count follows in brackets when the server gives one; "Staff" has none and shows
    // its name alone.
    EXPECT_EQ(part<QCheckBox>("send.group.a")->text(), "Lab Macs  (12)");
    EXPECT_EQ(part<QCheckBox>("send.group.b")->text(), "Staff");
    EXPECT_EQ(card->findChild<QWidget*>("send.group.p"), nullptr);
    EXPECT_TRUE(status().isEmpty());
    click(part<QCheckBox>("send.group.a"));
    EXPECT_EQ(state().chosen(), QSet<QString>{"a"});

    // A failed load keeps the two groups listed before and points to pasting IDs as the way out.
    server.route("GET", "/device-groups/v1/device-groups",
                 [](const StubRequest&) { return StubResponse::text("nope", 503); });
    clickAndWait("send.loadGroups", [&] { return !status().isEmpty(); });
    EXPECT_EQ(status(), "Couldn't list device groups (HTTP 503. nope). Paste the group IDs instead.");
    EXPECT_EQ(state().groups().size(), 2);
    server.unroute("GET", "/device-groups/v1/device-groups");

    // The server does return a group here, but a mobile one, so nothing is left after filtering
    // and the card reports that none were found.
    server.deviceGroups = {group("p", "Phones", 4, "MOBILE")};
    // The status still holds the message of the failed load, so the wait looks at the list
    // instead.
    clickAndWait("send.loadGroups", [&] { return state().groups().isEmpty(); });
    EXPECT_EQ(status(), "No device groups found.");
    EXPECT_EQ(card->findChild<QWidget*>("send.group.a"), nullptr);
    EXPECT_EQ(state().groupIDs(), QStringList{"a"}); // a tick outlives its group's listing
}

TEST_F(SendToJamfCardTest, TheNameFollowsTheSuggestionUntilTheUserChangesIt) {
    makeCard();
    auto* name = part<QLineEdit>("send.name");
    auto* send = part<QAbstractButton>("send.send");
    EXPECT_TRUE(part<QWidget>("send.empty")->isVisible());
    // A suggestion is taken over even when there are no components to go with it.
    card->setInputs({}, "PPPC 2026-12-31");
    EXPECT_EQ(name->text(), "PPPC 2026-12-31");
    // With a name and a group ID in place, the missing components are the one thing that keeps the
    // button off.
    QTest::keyClicks(part<QLineEdit>("send.pastedIDs"), "g1");
    EXPECT_FALSE(send->isEnabled()); // nothing to send
    EXPECT_TRUE(part<QWidget>("send.empty")->isVisible());

    card->setInputs(builtComponents(), "Notifications 2026-12-31");
    EXPECT_EQ(name->text(), "Notifications 2026-12-31");
    EXPECT_FALSE(part<QWidget>("send.empty")->isVisible());
    EXPECT_TRUE(send->isEnabled());
    // Typing makes the name the user's own, so the next suggestion no longer replaces it.
    QTest::keyClicks(name, " v2");
    card->setInputs(builtComponents(), "PPPC 2027-01-01");
    EXPECT_EQ(name->text(), "Notifications 2026-12-31 v2");

    // Blanks alone are no name; line breaks are not blanks.
    name->clear();
    QTest::keyClicks(name, " \t ");
    EXPECT_FALSE(send->isEnabled());
    // Set through the state because a one-line field offers no way to type a line break.
    state().setName("\n");
    EXPECT_TRUE(send->isEnabled());
    // Components and name are still there; without group IDs the button goes off again.
    state().setPastedIDs({});
    EXPECT_FALSE(send->isEnabled());

    // Back on screen without a name, the card takes the suggestion again.
    state().setName({});
    // The suggestion taken is the latest one, which arrived while the user's own name was in place
    // and so wasn't shown then.
    card->hide();
    card->show();
    EXPECT_EQ(name->text(), "PPPC 2027-01-01");
}

TEST_F(SendToJamfCardTest, SendCreatesTheBlueprintDeploysWhenAskedAndDeletesIt) {
    makeCard();
    readySend("g1,g2");
    QLineEdit* name = part<QLineEdit>("send.name");
    // Removes the suggested name, so that the field holds just the typed text with its blanks.
    name->setText({});
    QTest::keyClicks(name, "  PPPC ");
    auto* send = part<QAbstractButton>("send.send");
    EXPECT_EQ(send->text(), "Create Blueprint");
    clickAndWait("send.send", [&] { return !status().isEmpty(); });
    EXPECT_EQ(status(), "Created blueprint bp-1. It isn't deployed yet.");
    EXPECT_TRUE(server.deployed.isEmpty());
    EXPECT_TRUE(part<QWidget>("send.delete")->isVisible());
    const QJsonObject body = lastCreateBody();
    // The blanks around the name are sent as typed; nothing is trimmed.
    EXPECT_EQ(body["name"], "  PPPC ");
    EXPECT_EQ(body["description"], "Created by Tessellon");
    EXPECT_EQ(body["scope"].toObject()["deviceGroups"].toArray(), (QJsonArray{"g1", "g2"}));
    const QJsonArray steps = body["steps"].toArray();
    ASSERT_EQ(steps.size(), 1);
    EXPECT_EQ(steps[0].toObject()["name"], "Step 1");
    // The components reach the server unchanged and in the order in which the host handed them
    // over.
    EXPECT_EQ(steps[0].toObject()["components"].toArray(), QJsonArray::fromVariantList(builtComponents()));

    click(part<QCheckBox>("send.deploy"));
    EXPECT_EQ(send->text(), "Create and Deploy");
    // The status is already filled by the first send, so the wait looks for the new ID. It also
    // waits until the state is idle, since the ID can be known while the deploy is still under
    // way.
    clickAndWait("send.send", [&] { return state().createdID() == "bp-2" && settled(); });
    EXPECT_EQ(status(), "Created and started deploying blueprint bp-2.");
    EXPECT_EQ(server.deployed, QSet<QString>{"bp-2"});

    // Only the latest blueprint can be deleted from the card.
    confirm("send.delete");
    ASSERT_TRUE(waitUntil([&] { return !state().createdID(); }));
    EXPECT_EQ(status(), "Deleted blueprint bp-2.");
    EXPECT_FALSE(part<QWidget>("send.delete")->isVisible());
    // The earlier blueprint bp-1 stays on the server; the card deleted the one it created last.
    EXPECT_EQ(server.blueprints.keys(), QStringList{"bp-1"});
}

TEST_F(SendToJamfCardTest, RefusalsAreExplainedAndACreatedBlueprintStaysDeletable) {
    makeCard();
    readySend();
    state().setDeploy(true);
    // The prefix ends in a slash, so it matches the deploy call on a blueprint's own path but not
    // the create, which succeeds.
    server.routePrefix("POST", "/blueprints/v1/blueprints/",
                       [](const StubRequest&) { return StubResponse::text("not now", 500); });
    clickAndWait("send.send", [&] { return !status().isEmpty() && settled(); });
    EXPECT_EQ(status(), "Jamf refused it. HTTP 500. not now");
    // The status speaks of a refusal, yet the blueprint exists on the server, so its ID is kept
    // and Delete is offered.
    EXPECT_EQ(state().createdID(), "bp-1");
    EXPECT_TRUE(part<QWidget>("send.delete")->isVisible());
    server.unroute("POST", "/blueprints/v1/blueprints/");

    // A refused create is explained against the components sent; the earlier blueprint stays on record.
    server.route("POST", "/blueprints/v1/blueprints", [](const StubRequest&) {
        return StubResponse::json(
            R"({"errors":[{"field":"steps[0].components[0].configuration.payloadContent[0].PayloadIdentifier",)"
            R"("description":"must not be blank"}]})",
            400);
    });
    QCoro::waitFor(state().send());
    // The path in the answer is followed into the components that were sent: component 0, payload
    // 0 has the type com.apple.TCC.configuration-profile-policy, and the message names that
    // payload and the field.
    EXPECT_EQ(status(), "Jamf refused it. The Privacy Preferences (PPPC) payload "
                        "(com.apple.TCC.configuration-profile-policy) was rejected: PayloadIdentifier is "
                        "required. Fix it in the source profile, or remove that payload.");
    EXPECT_EQ(state().createdID(), "bp-1");

    server.unroute("POST", "/blueprints/v1/blueprints");
    server.route("POST", "/blueprints/v1/blueprints", [](const StubRequest&) {
        StubResponse gone;
        // The connection is closed without a reply, so there is no body either; this is why the
        // message below ends in a blank.
        gone.drop = true;
        return gone;
    });
    QCoro::waitFor(state().send());
    EXPECT_EQ(status(), "Jamf refused it. HTTP 0. "); // no HTTP reply is status 0
    EXPECT_FALSE(state().busy());

    server.routePrefix("DELETE", "/blueprints/v1/blueprints/",
                       [](const StubRequest&) { return StubResponse::text("locked", 409); });
    confirm("send.delete");
    ASSERT_TRUE(waitUntil([&] { return status().startsWith("Couldn't delete"); }));
    EXPECT_EQ(status(), "Couldn't delete: HTTP 409. locked");
    // A refused delete keeps the ID, so the user can try again.
    EXPECT_EQ(state().createdID(), "bp-1");
    EXPECT_TRUE(part<QWidget>("send.delete")->isVisible());
}

TEST_F(SendToJamfCardTest, ASendThatReachesNoServerSaysWhy) {
    PlatformConnection nowhere{defaults, vault, JamfProClient::sharedSession(), nullptr,
                               QStringLiteral("http://127.0.0.1:9")};
    // Built here and not by makeCard, which would use the fixture's working connection.
    card = std::make_unique<SendToJamfCard>(nowhere);
    card->show();
    readySend();
    clickAndWait("send.send", [&] { return !status().isEmpty() && settled(); });
    // Here a colon follows "refused it", where an HTTP failure has a full stop. The rest of the
    // text depends on the system, so it isn't compared.
    EXPECT_TRUE(status().startsWith("Jamf refused it: ")) << qPrintable(status());
    EXPECT_FALSE(state().createdID());
}

TEST_F(SendToJamfCardTest, ASendDoesWhatItsButtonSaidWhenClicked) {
    makeCard();
    readySend();
    // Keeps the create open long enough to change the card while it runs.
    delayCreates(150);
    auto* send = part<QAbstractButton>("send.send");
    click(send);
    // The state is busy as soon as the click returns, which is what blocks a second send.
    EXPECT_TRUE(state().busy());
    EXPECT_EQ(send->text(), "Sending…");
    EXPECT_FALSE(send->isEnabled());
    // Ticked while the create is under way: this send still only creates, and
    // what the host builds meanwhile is not what it sends.
    click(part<QCheckBox>("send.deploy"));
    card->setInputs({}, "Other");
    ASSERT_TRUE(waitUntil([&] { return settled(); }));
    EXPECT_EQ(status(), "Created blueprint bp-1. It isn't deployed yet.");
    EXPECT_TRUE(server.deployed.isEmpty());
    // Both components were sent although the host has since handed over an empty list: the send
    // works on what it had at the click.
    EXPECT_EQ(lastCreateBody()["steps"].toArray()[0].toObject()["components"].toArray().size(), 2);
    // Once idle, the button follows the box that was ticked in the meantime.
    EXPECT_EQ(send->text(), "Create and Deploy");

    // A delete of an earlier blueprint that ends after a newer send forgets only itself.
    card->setInputs(builtComponents(), "Other");
    state().setDeploy(false);
    // Goes back to creates without the delay, so that the new send can finish before the slow
    // delete below.
    server.unroute("POST", "/blueprints/v1/blueprints");
    server.routePrefix("DELETE", "/blueprints/v1/blueprints/", [this](const StubRequest& r) {
        // Takes the ID from the end of the path, after the last slash, and removes the blueprint
        // at once; just the answer is late.
        server.blueprints.remove(QString::fromUtf8(r.path().mid(r.path().lastIndexOf('/') + 1)));
        StubResponse answer = StubResponse::text("", 204);
        answer.delayMs = 500;
        return answer;
    });
    // The delete starts here and is left running. Waiting for the send runs the event loop for
    // both, and the send ends first because the delete's answer takes 500 ms.
    auto deletion = state().deleteBlueprint("bp-1");
    QCoro::waitFor(state().send());
    ASSERT_EQ(state().createdID(), "bp-2");
    QCoro::waitFor(std::move(deletion));
    EXPECT_EQ(status(), "Deleted blueprint bp-1.");
    // The delete clears the remembered ID only if it is the one deleted: bp-1 is gone, and bp-2
    // stays deletable from the card.
    EXPECT_EQ(state().createdID(), "bp-2");
}

// The environment ID is cut to 8 characters, and only a cut one ends with an ellipsis.
TEST(SendToJamfCardSummary, AnEllipsisOnlyWhereTheIDIsCut) {
    // The cases sit on either side of the limit: 8 characters are shown whole, while the ninth is
    // replaced by the ellipsis.
    const struct {
        const char* id;
        const char* summary;
    } cases[] = {
        {"env-1", "Region US, environment env-1"},
        {"12345678", "Region US, environment 12345678"},
        {"123456789", "Region US, environment 12345678…"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SendToJamfCard::connectionSummary("us", c.id), c.summary) << c.id;
}

namespace {

// "Connected to …" only once the settings file holds the identifiers it was said for: a
// file that can't be written stops Save and Test before the secret or the token, and
// the next start would otherwise find the client and environment IDs gone.
TEST(SendToJamfCardFaults, SaveAndTestOnASettingsFileThatCantBeWrittenSaysSoAndStoresNothing) {
    // The body runs once for each kind of fault, with a server, vault, settings file and card of
    // its own. An ASSERT that fails ends that pass alone.
    WriteFault::forEachKind([](WriteFault& fault) {
        const QString file = fault.path(QStringLiteral("defaults.plist"));
        QFile::remove(file);
        PlatformStubServer server;
        InMemoryVault vault;
        UserDefaults defaults(file);
        PlatformConnection connection(defaults, vault, JamfProClient::sharedSession(), nullptr,
                                      server.baseURL());
        SendToJamfCard card(connection);
        card.show();
        const auto part = [&](const char* name) {
            return card.findChild<QLineEdit*>(QString::fromLatin1(name));
        };
        // Armed after the card is up and before anything is typed, so the identifiers are entered
        // while the file can't be written.
        fault.arm(16);
        QTest::keyClicks(part("send.clientID"), server.clientID);
        QTest::keyClicks(part("send.environmentID"), server.environmentID);
        QTest::keyClicks(part("send.secret"), server.clientSecret);
        card.findChild<QAbstractButton*>(QStringLiteral("send.saveAndTest"))->click();
        // The status is unset on a new card, so any message ends the wait.
        ASSERT_TRUE(waitUntil([&] { return card.state().status().has_value(); }));
        // Lifted before the checks, so that the retry below can write.
        fault.disarm();

        const QString told =
            QStringLiteral("Not saved: the connection couldn't be written to the settings file: ") +
            fault.reason();
        // The message carries the reason of this very fault, so it differs from one kind to the
        // next.
        EXPECT_EQ(card.state().status(), told);
        auto* line = card.findChild<QLabel*>(QStringLiteral("send.status"));
        EXPECT_TRUE(line->isVisible());
        EXPECT_EQ(line->text(), told);
        EXPECT_TRUE(vault.items.isEmpty()) << "no secret for identifiers the file doesn't hold";
        // The order of steps is settings file, secret, token; a failure at the first leaves the
        // other two undone.
        EXPECT_TRUE(server.tokenRequests().isEmpty());
        EXPECT_EQ(card.state().secretDraft(), server.clientSecret) << "kept for the retry";
        EXPECT_TRUE(card.findChild<QWidget*>(QStringLiteral("send.setup"))->isVisible());

        // With the fault gone the retry stores all of it, and the next start finds it.
        card.findChild<QAbstractButton*>(QStringLiteral("send.saveAndTest"))->click();
        // The status already has a value from the failed attempt, so it can be dereferenced here,
        // and "Not saved" doesn't match the start that is waited for.
        ASSERT_TRUE(
            waitUntil([&] { return card.state().status()->startsWith(QStringLiteral("Connected")); }));
        EXPECT_EQ(vault.items.value(KeychainStore::platformAccount), server.clientSecret);
        // A second settings object on the same file stands in for the next start: it has to find
        // on disk what the first one wrote.
        UserDefaults reread(file);
        EXPECT_EQ(Defaults::platformClientID.value(reread), server.clientID);
        EXPECT_EQ(Defaults::platformEnvironmentID.value(reread), server.environmentID);
        // Until the answer is read too, so no request is left waiting when the test ends.
        ASSERT_TRUE(waitUntil([&] { return !card.state().showsSetup(); }));
    });
}

} // namespace
