/*
 * Tests how LAPS passwords and FileVault recovery keys are fetched, shown, copied and hidden
 * again. Plain functions that read answers and word refusals are tested first, then the card on a
 * stub server, with a virtual clock for the time limit. Opening a card loads its accounts by
 * itself, while a password or a key is requested only when someone asks for it. Many tables pair a
 * server answer with the exact note it must give. The last test takes a computer from search to
 * secrets on sample data.
 */
#include "JamfProPageFixture.h"

#include "support/AwaitTask.h"

#include "look/ConfirmButton.h"
#include "look/KindBadge.h"
#include "support/JamfSampleInventory.h"
#include "support/VirtualScheduler.h"
#include "toolkit/SecretClipboard.h"
#include "tools/jamf/ComputerLookup.h"
#include "tools/jamf/ComputerSecrets.h"
#include "tools/jamf/JamfSecrets.h"
#include "tools/jamf/pages/ComputerSecretsCard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QLabel>

using PageTestKit::find;
using PageTestKit::waitUntil;

namespace {

// Holds the management identifier m-7, the default of open(), and not the computer id 7.
const QByteArray accountsPath = "/api/v2/local-admin-password/m-7/accounts";

class ComputerSecretsTest : public JamfProPageFixture {
protected:
    void SetUp() override {
        JamfProPageFixture::SetUp();
        // Four entries, two of them usable: those with an empty or absent username are dropped.
        // The second usable one has no guid, and the space and slash in its name need encoding in
        // a path.
        answer(
            "GET", accountsPath,
            StubResponse::json(json(
                {{"results", QJsonArray{
                                 QJsonObject{{"username", "ladmin"}, {"guid", "G-1"}, {"userSource", "MDM"}},
                                 QJsonObject{{"username", "jamf mgmt/x"}, {"userSource", "JMF"}},
                                 QJsonObject{{"username", ""}},
                                 QJsonObject{{"guid", "G-3"}},
                             }}})));
    }
    // Builds and shows a card and returns it once the account load has ended, whether with
    // accounts or with a note.
    std::unique_ptr<ComputerSecretsCard> open(const QString& managementId = QStringLiteral("m-7")) {
        auto card = std::make_unique<ComputerSecretsCard>(store, "7", managementId, "Lab 7");
        card->show();
        EXPECT_TRUE(waitUntil([&] { return card->secrets().accountsNote() != QStringLiteral("Loading…"); }));
        // Rows added to a shown card show on a queued call, which the answer's
        // turn of the loop may not have reached yet.
        QCoreApplication::sendPostedEvents();
        // Deferred deletes are asked for by type, so that widgets already replaced are gone before
        // a test searches by name.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return card;
    }
    // Missing and hidden labels both give an empty string, so this cannot tell them apart; a test
    // that needs to know uses find().
    static QString text(const QWidget& root, const QString& name) {
        auto* label = find<QLabel>(root, name);
        return label && label->isVisible() ? label->text() : QString();
    }
    // Clicks twice: the first click arms the button and the second sends. The index picks among
    // buttons that share a name, in the order findChildren returns them.
    static void confirm(QWidget& root, const QString& name, int index = 0) {
        auto buttons = root.findChildren<ConfirmButton*>(name);
        ASSERT_GT(buttons.size(), index);
        buttons[index]->click();
        buttons[index]->click();
    }
    static QList<QWidget*> blocks(const QWidget& root) {
        QList<QWidget*> out;
        for (QWidget* block : root.findChildren<QWidget*>("secrets.account"))
            if (block->isVisible())
                out << block;
        return out;
    }

    // Part of the fixture, so it exists before a test builds its card and outlasts it. Time moves
    // only when a test advances it.
    VirtualScheduler clock;
};

} // namespace

TEST(JamfSecretsTest, ReadsAccountsAndKeysAndWordsRefusals) {
    // The guid 5 is not text and is read as empty, but the account stays. The entry with an empty
    // username and the bare 7 are dropped.
    const auto accounts =
        JamfSecrets::accounts(QJsonObject{{"results", QJsonArray{QJsonObject{{"username", "a"}, {"guid", 5}},
                                                                 QJsonObject{{"username", ""}}, 7}}});
    ASSERT_EQ(accounts.size(), 1);
    EXPECT_EQ(accounts[0], (JamfSecrets::LapsAccount{"a", "", ""}));
    // With no guid to tell accounts apart, the username alone is the identity.
    EXPECT_EQ(accounts[0].id(), "a");
    EXPECT_TRUE(JamfSecrets::accounts(QJsonObject{}).isEmpty());

    EXPECT_EQ(JamfSecrets::fileVault(QJsonObject{
                  {"personalRecoveryKey", "K"},
                  {"bootPartitionEncryptionDetails", QJsonObject{{"partitionFileVault2State", "ENCRYPTED"}}},
                  {"individualRecoveryKeyValidityStatus", "VALID"}}),
              (JamfSecrets::FileVaultKey{"K", "ENCRYPTED", "VALID"}));
    // An empty key counts as no key at all, so the caller never gets a record with nothing to
    // show.
    EXPECT_EQ(JamfSecrets::fileVault(QJsonObject{{"personalRecoveryKey", ""}}), std::nullopt);

    // A 404 means nothing is stored, whatever the body says. A 400 means it only if one of its
    // errors has the code NOT_FOUND, which is found here behind an entry whose code is a number. A
    // 500 never does, even with that code.
    const struct {
        int status;
        QByteArray body;
        bool none;
    } stored[] = {{404, "", true},
                  {400, R"({"errors":[{"code":1},{"code":"NOT_FOUND"}]})", true},
                  {400, R"({"errors":[{"code":"INVALID"}]})", false},
                  {400, "not json", false},
                  {500, R"({"errors":[{"code":"NOT_FOUND"}]})", false}};
    for (const auto& c : stored)
        EXPECT_EQ(JamfSecrets::noPasswordStored(c.status, c.body), c.none)
            << c.status << " " << c.body.constData();

    // The privilege comes from the caller, so one wording serves passwords and recovery keys
    // alike.
    EXPECT_EQ(JamfSecrets::explain(403, "View Local Admin Password"),
              "Your Jamf Pro API client doesn't have the \u201CView Local Admin Password\u201D privilege. "
              "Add it to the "
              "client's API role.");
    EXPECT_EQ(JamfSecrets::explain(404, "x"), "Jamf Pro has nothing stored for this computer.");
    // A status without a wording of its own is simply named, even 200, which gets here when the
    // body could not be used.
    EXPECT_EQ(JamfSecrets::explain(200, "x"), "Jamf Pro answered HTTP 200.");
    EXPECT_EQ(JamfSecrets::sourceLabel("MDM"), "Managed admin (set up by enrollment)");
    EXPECT_EQ(JamfSecrets::sourceLabel("JMF"), "Jamf management account");
    // The match is case-sensitive, and an unknown source is shown as the server wrote it.
    EXPECT_EQ(JamfSecrets::sourceLabel("mdm"), "mdm");
}

TEST_F(ComputerSecretsTest, TheCardListsTheLapsAccountsWithTheirSources) {
    auto card = open();
    ASSERT_EQ(blocks(*card).size(), 2);
    EXPECT_EQ(text(*card, "secrets.accountsNote"), QString());
    QStringList badges;
    for (KindBadge* badge : card->findChildren<KindBadge*>())
        badges << badge->text();
    // Badges follow the order of the server's list.
    EXPECT_EQ(badges, (QStringList{"Managed admin (set up by enrollment)", "Jamf management account"}));
}

TEST_F(ComputerSecretsTest, AccountRefusalsAndMissingInputsEndInOneNote) {
    // "{}" is a readable answer with no accounts and gets the LAPS explanation. "[]" is valid JSON
    // but not an object, so it is refused with its status although that is 200. A 401 is worded as
    // a missing privilege, like a 403.
    const struct {
        StubResponse response;
        QString note;
    } cases[] = {
        {StubResponse::json("{}"),
         "Jamf Pro manages no LAPS accounts on this Mac. LAPS covers the admin account created "
         "at enrollment and the Jamf management account, when LAPS is turned on."},
        {StubResponse::text("[]", 200), "Jamf Pro answered HTTP 200."},
        {StubResponse::text("", 404), "Jamf Pro has nothing stored for this computer."},
        {StubResponse::text("", 401),
         "Your Jamf Pro API client doesn't have the \u201CView Local Admin Password\u201D "
         "privilege. Add it to the client's API role."},
    };
    for (const auto& c : cases) {
        answer("GET", accountsPath, c.response);
        // The temporary card lives to the end of the full expression, so its label is read before
        // the card goes.
        EXPECT_EQ(text(*open(), "secrets.accountsNote"), c.note);
    }
    // Without a management identifier there is no path to ask, and the card says so instead of
    // loading.
    EXPECT_EQ(text(*open(QString()), "secrets.accountsNote"),
              "This computer has no management ID, so Jamf can't look up LAPS for it.");
    vault.items.clear();
    EXPECT_EQ(text(*open(), "secrets.accountsNote"), "The active connection has no saved secret.");
    // The vault is still empty here, yet the missing connection is what gets reported, so the
    // connection is checked before its secret.
    store.setActiveID(std::nullopt);
    EXPECT_EQ(text(*open(), "secrets.accountsNote"), "No active Jamf Pro connection.");
}

TEST_F(ComputerSecretsTest, APasswordIsFetchedOnTheSecondClickCopiedAsASecretAndHiddenAfterAMinute) {
    QStringList logged;
    // The message handler is a plain function pointer, so its lambda can capture nothing and
    // reaches the list through this static.
    static QStringList* sink = nullptr;
    sink = &logged;
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { sink->append(text); });
    // An account without a guid is addressed by its name alone, with the space as %20 and the
    // slash as %2F. The one below has a guid, which adds a segment after the name.
    answer("GET", "/api/v2/local-admin-password/m-7/account/jamf%20mgmt%2Fx/password",
           StubResponse::json(R"({"password":"p@ss-2"})"));
    answer("GET", "/api/v2/local-admin-password/m-7/account/ladmin/G-1/password",
           StubResponse::json(R"({"password":"p@ss-1"})"));
    auto card = open();

    auto buttons = card->findChildren<ConfirmButton*>("secrets.showPassword");
    buttons[0]->click();
    // Lets a request sent too early reach the server, so that the check for none means something.
    QCoreApplication::processEvents();
    EXPECT_TRUE(server.requestsTo("/api/v2/local-admin-password/m-7/account/ladmin/G-1/password").isEmpty());
    buttons[0]->click();
    ASSERT_TRUE(waitUntil([&] { return !text(*card, "secret.password").isEmpty(); }));
    EXPECT_EQ(text(*card, "secret.password"), "p@ss-1");

    find<QPushButton>(*card, "secret.copy")->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "p@ss-1");
    EXPECT_TRUE(SecretClipboard::holdsSecret());
    // Copying replaces the button, so the old one is cleared away and the new one looked up by
    // name.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(find<QPushButton>(*card, "secret.copy")->text(), "Copied");

    // The second account's reveal replaces the first; the first timer then does nothing.
    clock.advance(30'000);
    // Index 0 now reaches the second account, because the first one, with its password on show, no
    // longer offers this button.
    confirm(*card, "secrets.showPassword");
    ASSERT_TRUE(waitUntil([&] { return text(*card, "secret.password") == "p@ss-2"; }));
    clock.advance(30'000);
    EXPECT_EQ(text(*card, "secret.password"), "p@ss-2");
    // The mark still stands although the copied password was the first account's; it is cleared
    // below together with the shown one.
    EXPECT_EQ(card->secrets().copied(), "password");
    clock.advance(30'000);
    EXPECT_EQ(card->secrets().shownPassword(), std::nullopt);
    EXPECT_EQ(card->secrets().copied(), std::nullopt);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "p@ss-1"); // the clipboard keeps what was copied

    // Put back before the list goes out of scope, because the handler writes to it through the
    // static pointer.
    qInstallMessageHandler(previous);
    // Both passwords start with this text, so one search covers them.
    for (const QString& line : logged)
        EXPECT_FALSE(line.contains("p@ss")) << line.toStdString();
}

TEST_F(ComputerSecretsTest, PasswordRefusalsSayWhetherLapsHasOneStored) {
    const QByteArray path = "/api/v2/local-admin-password/m-7/account/ladmin/G-1/password";
    const QString none =
        "Jamf Pro has no LAPS password stored for this account yet. It manages the password only after "
        "LAPS has taken the account over, so check that LAPS is turned on for this Jamf Pro server and "
        "the Mac has checked in since.";
    // A 404 and a 400 with NOT_FOUND both mean that no password is stored yet and share the long
    // note. A 400 with an empty error list is just named by its status, and so is a 200 whose
    // password is a number.
    const struct {
        StubResponse response;
        QString note;
    } cases[] = {
        {StubResponse::text("", 404), none},
        {StubResponse::json(R"({"errors":[{"code":"NOT_FOUND"}]})", 400), none},
        {StubResponse::json(R"({"errors":[]})", 400), "Jamf Pro answered HTTP 400."},
        {StubResponse::json(R"({"password":5})"), "Jamf Pro answered HTTP 200."},
    };
    auto card = open();
    for (const auto& c : cases) {
        answer("GET", path, c.response);
        // Awaited directly, past the confirming button, because only the note matters here. One
        // card serves all cases, so each note has to replace the one before.
        await(card->secrets().showPassword(card->secrets().accounts()[0]));
        EXPECT_EQ(text(*card, "secrets.note"), c.note);
        EXPECT_EQ(card->secrets().shownPassword(), std::nullopt);
    }
}

TEST_F(ComputerSecretsTest, TheRecoveryKeyShowsWithItsStateAndEachRefusalHasItsText) {
    const QByteArray path = "/api/v4/computers-inventory/7/filevault";
    auto card = open();
    // A 404 with a JSON error body means that this computer has no record, while a 200 with an
    // empty key means that a record exists without a personal key, so the notes differ. The 403
    // names another privilege than the passwords need.
    const struct {
        StubResponse response;
        QString note;
    } refusals[] = {
        {StubResponse::json(
             R"({"httpStatus":404,"errors":[{"code":"INVALID_ID","description":"FileVault record not found","id":"7","field":null}]})",
             404),
         "Jamf Pro has no FileVault recovery key for Lab 7. The Mac may not be encrypted, "
         "or the key was never escrowed."},
        {StubResponse::json(R"({"personalRecoveryKey":""})"),
         "Jamf Pro has no personal recovery key on file for Lab 7."},
        {StubResponse::text("", 403),
         "Your Jamf Pro API client doesn't have the \u201CView Disk Encryption Recovery "
         "Key\u201D privilege. Add it to the client's API role."},
    };
    for (const auto& c : refusals) {
        answer("GET", path, c.response);
        await(card->secrets().showRecoveryKey());
        EXPECT_EQ(text(*card, "secrets.note"), c.note);
    }
    answer("GET", path,
           StubResponse::json(
               R"({"personalRecoveryKey":"ABCD-EFGH","individualRecoveryKeyValidityStatus":"VALID",
                                  "bootPartitionEncryptionDetails":{"partitionFileVault2State":"ENCRYPTED"}})"));
    confirm(*card, "secrets.showRecoveryKey");
    ASSERT_TRUE(waitUntil([&] { return !text(*card, "secret.recovery key").isEmpty(); }));
    EXPECT_EQ(text(*card, "secret.recovery key"), "ABCD-EFGH");
    // The caption joins two fields of the answer, the partition state ENCRYPTED and the key's
    // validity VALID.
    EXPECT_EQ(text(*card, "secrets.keyCaption"), "Encrypted, key valid");
    // The note of the last refusal must go once a key is shown, or the two would contradict each
    // other.
    EXPECT_EQ(text(*card, "secrets.note"), QString());
    find<QPushButton>(*card, "secrets.hideRecoveryKey")->click();
    // The label is removed and not merely hidden, which shows only after the deferred delete has
    // run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(find<QLabel>(*card, "secret.recovery key"), nullptr);
}

TEST_F(ComputerSecretsTest, TheRecoveryKeyIsAskedOnTheNewestPathTheServerHas) {
    const QByteArray v4 = "/api/v4/computers-inventory/7/filevault";
    const QByteArray v3 = "/api/v3/computers-inventory/7/filevault";
    const QByteArray v1 = "/api/v1/computers-inventory/7/filevault";
    const QByteArray key = R"({"personalRecoveryKey":"KEY-1"})";
    // A 404 that comes as JSON with an error code is the server's answer about this computer. The
    // path exists, so asking an older one would be wrong.
    const QByteArray noRecord =
        R"({"httpStatus":404,"errors":[{"code":"INVALID_ID","description":"not found","id":"7"}]})";
    // A plain text 404 means that the path itself is unknown, and only then is the next older one
    // tried.
    const StubResponse router = StubResponse::text("404 page not found", 404);
    const QString neverEscrowed = "Jamf Pro has no FileVault recovery key for Lab 7. The Mac may not be "
                                  "encrypted, or the key was never escrowed.";
    // Each case lists the paths the server knows, the paths that must be asked in that order, and
    // the text that results. When v4 has the key, v3 is not asked although it could answer. When
    // v4 says there is no record, the key waiting on v1 must stay unasked.
    const struct {
        QList<QPair<QByteArray, StubResponse>> server;
        QList<QByteArray> asked;
        QString shown; // the key, or the note
    } cases[] = {
        {{{v4, StubResponse::json(key)}, {v3, StubResponse::json(key)}}, {v4}, "KEY-1"},
        {{{v4, router}, {v3, StubResponse::json(key)}}, {v4, v3}, "KEY-1"},
        {{{v4, router}, {v3, router}, {v1, StubResponse::json(key)}}, {v4, v3, v1}, "KEY-1"},
        // The stand-in's own "no route" 404 is a router's too: only v1 is there.
        {{{v1, StubResponse::json(key)}}, {v4, v3, v1}, "KEY-1"},
        {{{v4, StubResponse::json(noRecord, 404)}, {v1, StubResponse::json(key)}}, {v4}, neverEscrowed},
        {{{v4, router}, {v3, router}, {v1, router}},
         {v4, v3, v1},
         "This Jamf Pro server has none of the FileVault recovery key paths the lookup knows (v4, v3 and "
         "v1)."},
    };
    for (const auto& c : cases) {
        // Answers outlive a case, so every path is first set back to a plain 404 and then the
        // case's own answers are laid over that.
        for (const QByteArray& p : {v4, v3, v1})
            answer("GET", p, StubResponse::text("no route", 404));
        for (const auto& [p, response] : c.server)
            answer("GET", p, response);
        auto card = open();
        // Drops the requests that opening the card made. Others may still follow, so the loop
        // below keeps only the recovery key paths.
        server.clearRequests();
        await(card->secrets().showRecoveryKey());
        QList<QByteArray> asked;
        for (const StubRequest& r : server.requests())
            if (r.path().endsWith("/filevault"))
                asked << r.path();
        EXPECT_EQ(asked, c.asked) << c.shown.toStdString();
        const auto& shown = card->secrets().fileVault();
        // Shows the key if there is one and otherwise the note; with neither, the empty string
        // fails the comparison.
        EXPECT_EQ(shown ? shown->key : card->secrets().note().value_or(QString()), c.shown);
    }
}

// The developer stand-in's Jamf Pro side, through the page and the card.
TEST_F(ComputerSecretsTest, TheJamfProStandInServesTheLookupAndItsSecrets) {
    JamfSampleInventory::fill(server);
    // The lookup is used without its page here, so the sample data is read by the same calls that
    // the page makes.
    ComputerLookup lookup(store);
    lookup.setTerm(QStringLiteral("lab"));
    await(lookup.search());
    ASSERT_EQ(lookup.hits().size(), 2);
    const ComputerHit hit = lookup.hits().first();
    EXPECT_EQ(hit.name, "Lab-MBP-01");
    await(lookup.open(hit));
    // The serial in the detail has to match the one in the hit, so both answers must describe the
    // same computer.
    EXPECT_EQ(lookup.detail().value("hardware").toObject().value("serialNumber").toString(), hit.serial);
    await(lookup.redeploy(hit));
    EXPECT_EQ(lookup.message(), "Framework redeploy queued for Lab-MBP-01.");

    // Built from the hit's own identifiers, as the management identifier is needed for the
    // accounts and the computer id for the key.
    ComputerSecrets secrets(store, hit.id, hit.managementId, hit.name);
    await(secrets.loadAccounts());
    ASSERT_EQ(secrets.accounts().size(), 2);
    await(secrets.showPassword(secrets.accounts().first()));
    EXPECT_EQ(secrets.shownPassword()->value, "Tulip-Harbor-42");
    await(secrets.showRecoveryKey());
    ASSERT_TRUE(secrets.fileVault());
    EXPECT_EQ(secrets.fileVault()->key, "K7QW-3XPD-9MNE-4RTY-ZB2C-HJ5L");

    // The other hit is a computer without a recovery key, so the refusal is covered by the sample
    // data as well.
    const ComputerHit noKey = lookup.hits().last();
    ComputerSecrets none(store, noKey.id, noKey.managementId, noKey.name);
    await(none.showRecoveryKey());
    EXPECT_EQ(none.note(), "Jamf Pro has no FileVault recovery key for Lab-MBA-02. The Mac may not be "
                           "encrypted, or the key was never escrowed.");
    // Goes past the lookup and asks through a client built from the server's own address and
    // credentials.
    EXPECT_EQ(await(JamfProClient::create(server.baseURL(), server.clientID, server.clientSecret,
                                          JamfProClient::sharedSession())
                        ->departments()),
              (QStringList{"Design", "Engineering", "Finance"}));
}
