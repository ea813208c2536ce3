/*
 * Checks the store that keeps connection records in the settings file and their secrets in a
 * separate vault, and hands out clients for the active record. The first tests cover the records:
 * what is saved, announced, reloaded or taken over from a legacy file. Later ones use a stub
 * server to follow tokens shared between clients of one connection. The fault tests make the
 * settings file or the vault refuse a change, or answer late, and then compare the store, the file
 * and the secrets. Second stores are opened on the same file to show what a restart would find.
 */
#include "JamfProTestSupport.h"

#include "model/Clock.h"
#include "model/PlistCodec.h"
#include "platform/Defaults.h"
#include "platform/UserDefaults.h"
#include "services/JamfProClient.h"
#include "services/JamfProConnections.h"
#include "support/InMemoryVault.h"
#include "support/JamfProStubServer.h"
#include "support/LateVault.h"
#include "support/WriteFault.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The address is left without a scheme and with a slash at its end, so tests can tell the text as
// saved from the normalised address a client uses.
const JamfProConnection a{"11111111-1111-4111-8111-111111111111", "Prod", "jamf.example.com/", "client-a"};
const JamfProConnection b{"22222222-2222-4222-8222-222222222222", "Test", "https://test.example.com",
                          "client-b"};
const JamfProConnection c{"33333333-3333-4333-8333-333333333333", "Dev", "http://dev.example.com",
                          "client-c"};

// Produces the form the store saves, so a test can plant a list in the settings or a legacy file
// without going through a store.
QByteArray listJSON(const QList<JamfProConnection>& list) {
    QJsonArray array;
    for (const auto& r : list)
        array.append(r.toJSON());
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// A new secret for a saved connection, through the store's one way of saving.
void saveSecret(JamfProConnections& store, const QString& id, const QString& secret) {
    // save() takes the whole record, so the one the store holds is looked up and passed back
    // unchanged. An identifier the store doesn't know saves nothing and reports nothing.
    for (const JamfProConnection& saved : store.connections())
        if (saved.id == id) {
            EXPECT_TRUE(await(store.save(saved, secret)).done);
        }
}

// Gives each test its own directory, settings file and vault. Stores come from open() and are
// built on these members, so they have to be gone before the fixture is; the tests keep them as
// locals.
class JamfProConnectionsTest : public ::testing::Test {
protected:
    QString defaultsPath() const { return dir.filePath("defaults.plist"); }
    QString legacyPath() const { return dir.filePath("legacy.plist"); }
    // Without an argument there is no legacy file, and so nothing to take over.
    std::unique_ptr<JamfProConnections> open(std::optional<QString> legacy = std::nullopt) {
        return std::make_unique<JamfProConnections>(*defaults, legacy, vault, network);
    }
    // Reads the file afresh, which stands for a restart. Stores opened earlier were built on the
    // replaced object, so open a new one afterwards.
    void reopenDefaults() { defaults = std::make_unique<UserDefaults>(defaultsPath()); }
    // Reads the list from the settings, past the store. No value means that the key is absent or
    // holds something other than data, which differs from a saved empty list.
    std::optional<QList<JamfProConnection>> storedList() const {
        const auto bytes = defaults->data(Defaults::jamfProConnections.key());
        if (!bytes)
            return std::nullopt;
        QList<JamfProConnection> out;
        // fromJSON() gives an optional that is read without a check, so use this helper where the
        // saved list is expected to be well formed.
        for (const QJsonValue& v : QJsonDocument::fromJson(*bytes).array())
            out.append(*JamfProConnection::fromJSON(v.toObject()));
        return out;
    }
    // Each call replaces the whole file. A failed ASSERT leaves this helper but not the test that
    // called it.
    void writeLegacy(const ConfigDict& dict) {
        QFile f(legacyPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(PlistCodec::encodeData(ConfigValue(dict)));
    }

    QTemporaryDir dir;
    // Its initialiser uses dir, and members are built in the order of declaration, so dir has to
    // stay above it.
    std::unique_ptr<UserDefaults> defaults = std::make_unique<UserDefaults>(defaultsPath());
    QNetworkAccessManager network;
    InMemoryVault vault;
};

TEST_F(JamfProConnectionsTest, TheFirstConnectionAddedBecomesActive) {
    auto store = open();
    EXPECT_EQ(store->active(), std::nullopt);
    // With no active record the client is null, not an error.
    EXPECT_EQ(await(store->activeClient()), nullptr);
    EXPECT_FALSE(defaults->contains(Defaults::jamfProActiveConnection.key()));

    // The spies are attached before the first change, so their counts cover both additions: two
    // changes of the list, but one of the active record, as the second addition leaves the role
    // alone.
    QSignalSpy listSpy(store.get(), &JamfProConnections::connectionsChanged);
    QSignalSpy activeSpy(store.get(), &JamfProConnections::activeIDChanged);
    store->add(a);
    store->add(b);
    EXPECT_EQ(store->connections(), (QList<JamfProConnection>{a, b}));
    EXPECT_EQ(store->active(), a);
    EXPECT_EQ(listSpy.count(), 2);
    EXPECT_EQ(activeSpy.count(), 1);
    // Written at once by add(); no separate save step is needed.
    EXPECT_EQ(storedList(), (QList<JamfProConnection>{a, b}));
    EXPECT_EQ(defaults->string(Defaults::jamfProActiveConnection.key()), a.id);

    // The saved form is a compact array of four-string objects, and the secret is not in it.
    const QJsonArray saved =
        QJsonDocument::fromJson(*defaults->data(Defaults::jamfProConnections.key())).array();
    // The address is saved as typed, with its slash; normalising is left to the client.
    EXPECT_EQ(
        saved.at(0).toObject(),
        (QJsonObject{
            {"id", a.id}, {"name", "Prod"}, {"serverURL", "jamf.example.com/"}, {"clientID", "client-a"}}));
    EXPECT_FALSE(defaults->data(Defaults::jamfProConnections.key())->contains('\n'));

    // Everything survives a restart.
    reopenDefaults();
    // The new store reads the reopened file, so these values can't come from the memory of the
    // first one.
    auto again = open();
    EXPECT_EQ(again->connections(), (QList<JamfProConnection>{a, b}));
    EXPECT_EQ(again->activeID(), a.id);
}

TEST_F(JamfProConnectionsTest, RemovingPassesTheActiveRoleToTheFirstRemainingRecord) {
    auto store = open();
    for (const auto& r : {a, b, c}) {
        store->add(r);
        vault.items.insert(r.id, "secret-" + r.name);
    }
    // The middle record is made active on purpose: after its removal [a, c] remain and the role
    // goes to a, the first, not to c, which moved into its place.
    store->setActiveID(b.id);
    EXPECT_TRUE(await(store->remove(b)).done);
    EXPECT_EQ(store->connections(), (QList<JamfProConnection>{a, c}));
    EXPECT_EQ(store->activeID(), a.id);
    // Removing a record takes its secret along, so none is left without a record.
    EXPECT_FALSE(vault.items.contains(b.id));
    await(store->remove(a));

    await(store->remove(c));
    EXPECT_EQ(store->active(), std::nullopt);
    // The two keys differ once the store is empty: the active key disappears, while the list stays
    // as an empty array.
    EXPECT_FALSE(defaults->contains(Defaults::jamfProActiveConnection.key()));
    EXPECT_EQ(defaults->data(Defaults::jamfProConnections.key()), QByteArray("[]"));
}

TEST_F(JamfProConnectionsTest, UpdateKeepsThePositionAndIgnoresUnknownIdentifiers) {
    auto store = open();
    store->add(a);
    store->add(b);
    JamfProConnection renamed = a;
    renamed.name = "Production";
    store->update(renamed);
    EXPECT_EQ(store->connections(), (QList<JamfProConnection>{renamed, b}));
    EXPECT_EQ(storedList(), (QList<JamfProConnection>{renamed, b}));

    QSignalSpy spy(store.get(), &JamfProConnections::connectionsChanged);
    // The key is deleted behind the store's back, so a write by update() would show as the key
    // coming back.
    defaults->remove(Defaults::jamfProConnections.key());
    store->update(c);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_FALSE(defaults->contains(Defaults::jamfProConnections.key())); // nothing written
}

TEST_F(JamfProConnectionsTest, AssigningAnEqualValueNotifiesNobodyButStillWrites) {
    auto store = open();
    store->add(a);
    QSignalSpy activeSpy(store.get(), &JamfProConnections::activeIDChanged);
    QSignalSpy listSpy(store.get(), &JamfProConnections::connectionsChanged);
    // Both keys are removed under the store, so finding them again below proves that assigning an
    // equal value wrote them. The spies show that nobody was told, since nothing changed for a
    // listener.
    defaults->remove(Defaults::jamfProActiveConnection.key());
    defaults->remove(Defaults::jamfProConnections.key());
    store->setActiveID(a.id);
    store->setConnections({a});
    EXPECT_EQ(activeSpy.count(), 0);
    EXPECT_EQ(listSpy.count(), 0);
    EXPECT_EQ(defaults->string(Defaults::jamfProActiveConnection.key()), a.id);
    EXPECT_EQ(storedList(), QList<JamfProConnection>{a});

    // An identifier that names no record is kept, with no active record.
    store->setActiveID(c.id);
    // While running, the store keeps such an identifier; at load it is dropped instead, as the
    // next test shows.
    EXPECT_EQ(store->activeID(), c.id);
    EXPECT_EQ(store->active(), std::nullopt);
}

TEST_F(JamfProConnectionsTest, AStaleOrMalformedActiveKeyIsDroppedAtLoad) {
    // One identifier is well formed but names no saved record, the other is no UUID. Both end the
    // same way: the key is removed, the list stays, and no other record is made active in its
    // stead.
    for (const QString& active : {c.id, QStringLiteral("not-a-uuid")}) {
        defaults->set(Defaults::jamfProConnections.key(), listJSON({a, b}));
        defaults->set(Defaults::jamfProActiveConnection.key(), active);
        auto store = open();
        EXPECT_EQ(store->active(), std::nullopt);
        EXPECT_FALSE(defaults->contains(Defaults::jamfProActiveConnection.key()));
        EXPECT_EQ(storedList(), (QList<JamfProConnection>{a, b}));
    }
    // Lower-case identifiers read as the same UUID.
    JamfProConnection lower = a;
    lower.id = a.id.toLower();
    defaults->set(Defaults::jamfProConnections.key(), listJSON({lower}));
    defaults->set(Defaults::jamfProActiveConnection.key(), a.id.toLower());
    EXPECT_EQ(open()->activeID(), a.id);
}

TEST_F(JamfProConnectionsTest, AnUnreadableSavedListIsLeftAloneUntilTheUserChangesIt) {
    // One faulty record makes the whole list unreadable; the good ones are not picked out, since
    // the next write would then lose the rest.
    const QList<QByteArray> unreadable{
        "{not json",
        R"([{"id":"11111111-1111-4111-8111-111111111111","name":"x","serverURL":"s"}])", // a member missing
        R"([{"id":"nope","name":"x","serverURL":"s","clientID":"c"}])",
    };
    // A usable legacy list is at hand, so a store that took "unreadable" for "empty" would fill
    // itself from it and overwrite the bytes.
    writeLegacy(ConfigDict{{"jamfProConnections", listJSON({c})}});
    for (const QByteArray& bytes : unreadable) {
        defaults->set(Defaults::jamfProConnections.key(), bytes);
        defaults->set(Defaults::jamfProActiveConnection.key(), a.id);
        auto store = open(legacyPath());
        EXPECT_TRUE(store->connections().isEmpty());
        // Neither the load nor the migration wrote over it.
        EXPECT_EQ(defaults->data(Defaults::jamfProConnections.key()), bytes);
        EXPECT_EQ(defaults->string(Defaults::jamfProActiveConnection.key()), a.id);
        // A change by the user does replace the unreadable bytes, and the active key that was left
        // beside them no longer keeps the list from being written.
        store->add(b);
        EXPECT_EQ(storedList(), QList<JamfProConnection>{b});
    }
    // Stored as another kind of value: also left alone.
    defaults->set(Defaults::jamfProConnections.key(), QStringLiteral("[]"));
    open(legacyPath());
    EXPECT_EQ(defaults->string(Defaults::jamfProConnections.key()), QStringLiteral("[]"));
}

TEST_F(JamfProConnectionsTest, ASandboxedBuildsConnectionsAreTakenOverWhenThereAreNone) {
    writeLegacy(ConfigDict{{"jamfProConnections", listJSON({a, b})}, {"jamfProActiveConnection", b.id}});
    {
        // The inner block ends this store before the next one is opened on the same settings.
        auto store = open(legacyPath());
        EXPECT_EQ(store->connections(), (QList<JamfProConnection>{a, b}));
        EXPECT_EQ(store->activeID(), b.id);
        await(store->remove(a));
        // The last removal leaves a saved empty list. For the takeover that is the same as having
        // no list.
        await(store->remove(b));
    }
    // While the legacy file exists, an emptied store takes the records over again.
    auto again = open(legacyPath());
    EXPECT_EQ(again->connections(), (QList<JamfProConnection>{a, b}));

    // A store that has records keeps them.
    again->setConnections({c});
    EXPECT_EQ(open(legacyPath())->connections(), QList<JamfProConnection>{c});

    // Legacy files that hold nothing usable migrate nothing.
    const QList<ConfigDict> useless{
        ConfigDict{{"jamfProConnections", QByteArray("[]")}},
        ConfigDict{{"jamfProConnections", QString::fromUtf8(listJSON({a}))}},
        ConfigDict{{"other", 1}},
    };
    for (const ConfigDict& legacy : useless) {
        // The saved list must go first, or the store would have records and not look at the legacy
        // file.
        defaults->remove(Defaults::jamfProConnections.key());
        writeLegacy(legacy);
        EXPECT_TRUE(open(legacyPath())->connections().isEmpty());
    }
    QFile(legacyPath()).remove();
    // A path with no file behind it is no error; the store simply starts empty.
    EXPECT_TRUE(open(legacyPath())->connections().isEmpty());
}

TEST_F(JamfProConnectionsTest, ActiveClientNeedsTheSecretAndUsesTheNormalisedServer) {
    auto store = open();
    store->add(a);
    EXPECT_EQ(await(store->activeClient()), nullptr); // no secret

    vault.items.insert(a.id, QString()); // an empty secret gives no client either
    EXPECT_EQ(await(store->activeClient()), nullptr);

    vault.items.insert(a.id, QStringLiteral("s"));
    const auto client = await(store->activeClient());
    ASSERT_NE(client, nullptr);
    // The record says "jamf.example.com/", so the address was completed when the client was made.
    EXPECT_EQ(client->serverURL(), QStringLiteral("https://jamf.example.com"));
    EXPECT_EQ(client->clientID(), QStringLiteral("client-a"));
    EXPECT_EQ(client->session(), &network);          // the store's session, never the process's
    EXPECT_NE(await(store->activeClient()), client); // a new client every time

    // A locked keyring gives no client, and says so.
    QSignalSpy problem(store.get(), &JamfProConnections::keychainProblemChanged);
    // The fault stays in force until it is reset, and it affects reading alone; the secret is
    // still in the vault.
    vault.failGet = KeychainError::locked();
    EXPECT_EQ(await(store->activeClient()), nullptr);
    EXPECT_EQ(store->keychainProblem(), KeychainError::locked().message());
    vault.failGet.reset();
    EXPECT_NE(await(store->activeClient()), nullptr);
    EXPECT_TRUE(store->keychainProblem().isEmpty());
    // One signal when the problem appears and one when a successful read clears it.
    EXPECT_EQ(problem.count(), 2);
}

TEST_F(JamfProConnectionsTest, ASavedConnectionIsUsedAgainstTheServer) {
    JamfProStubServer server;
    server.lists["departments"] = QJsonArray{QJsonObject{{"name", "Sales"}}, QJsonObject{{"name", "IT"}}};
    auto store = open();
    // The record points at the stub and uses its client ID, so the token exchange runs with the
    // secret read from the vault.
    const JamfProConnection local{"44444444-4444-4444-8444-444444444444", "Local", server.baseURL(),
                                  server.clientID};
    store->add(local);
    saveSecret(*store, local.id, server.clientSecret);
    EXPECT_EQ(vault.items.value(local.id), server.clientSecret);
    const auto client = await(store->activeClient());
    ASSERT_NE(client, nullptr);
    // The stub's list has Sales first, while the result is in order of name.
    EXPECT_EQ(await(client->departments()), (QStringList{"IT", "Sales"}));
}

TEST_F(JamfProConnectionsTest, TheClientsOfOneConnectionShareItsTokenUntilItAgesOrChanges) {
    QDateTime now(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC);
    // The source refers to a local variable, so it has to be cleared at the end of this test; the
    // fixture doesn't do it.
    Clock::setSource([&] { return now; });
    JamfProStubServer server;
    server.lists["departments"] = QJsonArray{QJsonObject{{"name", "IT"}}};
    auto store = open();
    JamfProConnection local{"44444444-4444-4444-8444-444444444444", "Local", server.baseURL(),
                            server.clientID};
    store->add(local);
    saveSecret(*store, local.id, server.clientSecret);
    // One page action: a fresh client from the store, one request.
    const auto action = [&] {
        const auto client = await(store->activeClient());
        return client ? await(client->departments()) : QStringList{QStringLiteral("<no client>")};
    };

    // An hour-long token serves every action until 60 s before it ends.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(action(), QStringList{"IT"});
    EXPECT_EQ(server.tokensIssued, 1);
    // 3539 seconds is just short of 3600 - 60 = 3540, and the two seconds added below pass it.
    now = now.addSecs(3539);
    action();
    EXPECT_EQ(server.tokensIssued, 1);
    now = now.addSecs(2);
    action();
    EXPECT_EQ(server.tokensIssued, 2);

    // A token of 60 s is never reused.
    server.tokenLifetime = 60;
    // The token at hand is still good for most of an hour and would go on being used, so the new
    // lifetime would have no effect without dropping it.
    store->dropTokens();
    server.tokensIssued = 0;
    for (int i = 0; i < 4; ++i)
        action();
    EXPECT_EQ(server.tokensIssued, 4);
    server.tokenLifetime = 3600;
    // Fetches an hour-long token before the count goes back to zero. From here on the count rises
    // by one for each event that costs a token.
    action();
    server.tokensIssued = 0;

    // A renamed connection keeps it; a refused token, a new secret (through the store or
    // behind it), another address and quitting each start anew.
    store->update({local.id, "Renamed", local.serverURL, local.clientID});
    action();
    // The name takes no part in the token request, so the token outlives the change.
    EXPECT_EQ(server.tokensIssued, 0);
    server.route("GET", "/api/v1/departments",
                 [](const StubRequest&) { return StubResponse::json("{}", 401); });
    // The refused client was handed out by the store, and its 401 must reach the shared token.
    // Otherwise the next action would take the refused one again.
    EXPECT_EQ(failureOf(await(store->activeClient())->departments()), QStringLiteral("HTTP 401. {}"));
    server.unroute("GET", "/api/v1/departments");
    action();
    EXPECT_EQ(server.tokensIssued, 1);
    server.clientSecret = QStringLiteral("rotated");
    saveSecret(*store, local.id, server.clientSecret);
    EXPECT_EQ(action(), QStringList{"IT"});
    EXPECT_EQ(server.tokensIssued, 2);
    server.clientSecret = QStringLiteral("rotated again");
    // Changed in the vault without telling the store. It is noticed because making a client reads
    // the secret, which no longer matches the one the token was obtained with.
    vault.items.insert(local.id, server.clientSecret);
    EXPECT_EQ(action(), QStringList{"IT"});
    EXPECT_EQ(server.tokensIssued, 3);
    // The same server under another spelling counts as another address, so a token is not carried
    // over from one address to the next.
    local.serverURL = QStringLiteral("http://localhost:%1/").arg(server.port());
    store->update(local);
    action();
    EXPECT_EQ(server.tokensIssued, 4);
    // The signal can't be emitted from outside its class, so it is invoked by name. The direct
    // connection runs it before the call returns, and the application doesn't quit.
    ASSERT_TRUE(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection));
    action();
    EXPECT_EQ(server.tokensIssued, 5);

    // A second saved connection with the same server and client ID shares the slot;
    // saving its secret starts it anew.
    const JamfProConnection other{"55555555-5555-4555-8555-555555555555", "Other", server.baseURL(),
                                  server.clientID};
    store->add(other);
    saveSecret(*store, other.id, server.clientSecret);
    store->setActiveID(other.id);
    action();
    EXPECT_EQ(server.tokensIssued, 6);
    store->setActiveID(local.id);
    action();
    // Switching the active record back costs no token by itself.
    EXPECT_EQ(server.tokensIssued, 6);
    Clock::setSource({});
}

} // namespace

namespace {

// The changes the editors make: a new connection with its secret (made active, as the
// Icon Uploader's card does), a saved one moved to another server with a secret for it,
// and a removal.
enum class Change { addNew, changeSaved, remove };
// Has the identifier of the record c. The fault tests name their loop variable c, which hides that
// record, so they refer to this constant.
const JamfProConnection added{::c.id, "Dev", "dev.example.com", "client-c"};
// Keeps the identifier of a, so saving it replaces that record instead of adding one.
JamfProConnection moved() {
    JamfProConnection elsewhere = a;
    elsewhere.serverURL = QStringLiteral("https://elsewhere.example.com");
    return elsewhere;
}
// Waits for the change and returns what the store says about it, so the fault tests can treat the
// three changes alike. Removal is handled after the switch, which gives the function a return
// value on each path.
JamfProConnections::Outcome make(JamfProConnections& store, Change change) {
    switch (change) {
    case Change::addNew:
        return await(store.save(added, QStringLiteral("secret for dev"), /*makeActive=*/true));
    case Change::changeSaved:
        return await(store.save(moved(), QStringLiteral("secret for elsewhere")));
    case Change::remove:
        break;
    }
    return await(store.remove(a));
}

// A change the settings file or the keychain refuses leaves both as they were and says
// which part refused: removing deletes no secret the settings file still names, and
// puts the record back when the keychain keeps its secret.
TEST(JamfProConnectionsFaults, AChangeEitherPartRefusesLeavesBothAsTheyWere) {
    const QString locked = KeychainError::locked().message();
    const struct {
        const char* name;
        Change change;
        bool keychainFails; // else the settings file can't be written
        QString failure;    // before the settings file's reason, when it is the one that failed
    } cases[] = {
        {"new connection, settings fail", Change::addNew, false,
         "Not saved: the connection couldn't be written to the settings file: "},
        {"saved connection, settings fail", Change::changeSaved, false,
         "Not saved: the connection couldn't be written to the settings file: "},
        {"removal, settings fail", Change::remove, false,
         "Not removed: the connection couldn't be written to the settings file: "},
        {"new connection, keychain fails", Change::addNew, true,
         "Not saved: the secret couldn't be stored in the Keychain. " + locked},
        {"saved connection, keychain fails", Change::changeSaved, true,
         "Not saved: the secret couldn't be stored in the Keychain. " + locked},
        {"removal, keychain fails", Change::remove, true,
         "Not removed: the secret couldn't be removed from the Keychain. " + locked},
    };
    // The body runs once for each way a file write can fail. The keychain cases don't depend on
    // that, so they run with the first kind alone.
    WriteFault::forEachKind([&](WriteFault& fault) {
        for (const auto& c : cases) {
            if (c.keychainFails && fault.kind() != WriteFault::kinds().first())
                continue; // no file fault is made for these
            SCOPED_TRACE(c.name);
            const QString file = fault.path(QStringLiteral("com.brisvale.Plumora.plist"));
            // The cases share one path, so what the last one left is deleted before a new store
            // reads it.
            QFile::remove(file);
            InMemoryVault vault;
            QNetworkAccessManager network;
            UserDefaults defaults(file);
            JamfProConnections store(defaults, std::nullopt, vault, network);
            ASSERT_TRUE(store.add(a));
            ASSERT_TRUE(store.add(b));
            // Put straight into the vault, before the fault is set, so there is something a
            // refused change could damage.
            vault.items.insert(a.id, "secret A");
            vault.items.insert(b.id, "secret B");
            // The three snapshots are taken after the set-up and before the fault, and cover the
            // file's bytes, the list in memory and the secrets.
            const QByteArray fileBefore = WriteFault::bytesOf(file);
            const QList<JamfProConnection> before = store.connections();
            const QMap<QString, QString> secretsBefore = vault.items;
            QSignalSpy listSpy(&store, &JamfProConnections::connectionsChanged);

            if (c.keychainFails)
                (c.change == Change::remove ? vault.failRemove : vault.failSet) = KeychainError::locked();
            else
                fault.arm(64);
            const JamfProConnections::Outcome outcome = make(store, c.change);
            // Lifted before the checks, so that the stores and files opened below aren't disturbed
            // by it.
            fault.disarm();

            EXPECT_FALSE(outcome.done);
            // For a settings failure the table holds the start of the message and the fault
            // supplies the reason; a keychain message is complete in the table.
            EXPECT_EQ(outcome.failure, c.keychainFails ? c.failure : c.failure + fault.reason());
            EXPECT_EQ(store.connections(), before);
            // Matters most for the new connection, which asked to become active and must not keep
            // the role.
            EXPECT_EQ(store.activeID(), a.id);
            EXPECT_EQ(vault.items, secretsBefore);
            EXPECT_EQ(WriteFault::bytesOf(file), fileBefore);
            UserDefaults reread(file);
            EXPECT_EQ(JamfProConnections(reread, std::nullopt, vault, network).connections(), before)
                << "the next start finds what was there";
            // Left out for the keychain cases, where the record may be changed first and put back
            // afterwards, so listeners can hear of it.
            if (!c.keychainFails) {
                EXPECT_EQ(listSpy.count(), 0) << "nothing was announced";
            }
        }
    });
}

// A keychain that answers after the bound may still carry out the change it was asked
// for. Until it answers the record stays as it was (and the keychain still holds what it
// did); once it answers, the record is the one that goes with what the keychain holds.
TEST(JamfProConnectionsFaults, AKeychainThatAnswersLateLeavesTheRecordThatMatchesWhatItHolds) {
    const QString notAnswering = KeychainError::notAnswering().message();
    // Each change comes twice, once carried out late and once refused late. The immediate message
    // is the same for both, since the outcome isn't known yet; the late text is empty where
    // nothing will be announced.
    const struct {
        const char* name;
        Change change;
        bool lands;
        QString failure, late; // what the store says at once, and when the answer lands
    } cases[] = {
        {"saved connection, lands", Change::changeSaved, true,
         "Not saved: the secret couldn't be stored in the Keychain. " + notAnswering,
         "Saved after all: the Keychain answered late."},
        {"saved connection, fails late", Change::changeSaved, false,
         "Not saved: the secret couldn't be stored in the Keychain. " + notAnswering, ""},
        {"new connection, lands", Change::addNew, true,
         "Not saved: the secret couldn't be stored in the Keychain. " + notAnswering,
         "Saved after all: the Keychain answered late."},
        {"new connection, fails late", Change::addNew, false,
         "Not saved: the secret couldn't be stored in the Keychain. " + notAnswering, ""},
        {"removal, lands", Change::remove, true,
         "Not removed: the secret couldn't be removed from the Keychain. " + notAnswering,
         "Removed after all: the Keychain answered late."},
        {"removal, fails late", Change::remove, false,
         "Not removed: the secret couldn't be removed from the Keychain. " + notAnswering, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        LateVault vault;
        QNetworkAccessManager network;
        UserDefaults defaults(dir.filePath("defaults.plist"));
        JamfProConnections store(defaults, std::nullopt, vault, network);
        store.add(a);
        store.add(b);
        // Names the server it belongs to, so a secret paired with the wrong record can be
        // recognised.
        vault.items.insert(a.id, "secret for jamf.example.com");
        QSignalSpy late(&store, &JamfProConnections::lateKeychainAnswer);

        // The identifier the store is waiting for. A removal and a change of the saved record both
        // concern a.
        const JamfProConnection& subject = c.change == Change::addNew ? added : a;
        // Switched on for this one change, so that its answer is held back and later calls to the
        // vault are not.
        vault.answerLate = true;
        const JamfProConnections::Outcome outcome = make(store, c.change);
        vault.answerLate = false;
        EXPECT_FALSE(outcome.done);
        EXPECT_EQ(outcome.failure, c.failure);
        EXPECT_EQ(store.connections(), (QList<JamfProConnection>{a, b})) << "as they were until it answers";
        // A new connection that is to become active doesn't get the role before its secret is
        // known to be stored.
        EXPECT_EQ(store.activeID(), a.id);
        EXPECT_TRUE(store.awaitsKeychain(subject.id));

        // Meanwhile a second change of the same connection would race the late one.
        const auto again = await(store.save(subject, QStringLiteral("another")));
        EXPECT_FALSE(again.done);
        EXPECT_EQ(again.failure, "Not saved: the Keychain hasn't answered the last change of this "
                                 "connection yet. Try again later.");
        EXPECT_EQ(await(store.remove(subject)).failure,
                  "Not removed: the Keychain hasn't answered the last change of this connection yet. Try "
                  "again later.");
        EXPECT_EQ(vault.items.value(a.id), "secret for jamf.example.com");

        vault.answer(subject.id, c.lands);
        // Lets the event loop run until the store has dealt with the answer, for five seconds at
        // most. Checking straight after answer() could see the old state.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !store.awaitsKeychain(subject.id); }, 5000));
        UserDefaults reread(dir.filePath("defaults.plist"));
        // Holds for both outcomes: after a restart the list is the one the store shows now.
        EXPECT_EQ(JamfProConnections(reread, std::nullopt, vault, network).connections(), store.connections())
            << "the settings file holds what the store shows";
        if (!c.lands) {
            EXPECT_EQ(store.connections(), (QList<JamfProConnection>{a, b}));
            EXPECT_EQ(vault.items.value(a.id), "secret for jamf.example.com");
            // A late refusal is not announced: the first message already said that the change
            // wasn't made, and that stays true.
            EXPECT_EQ(late.count(), 0);
            continue;
        }
        // One signal, carrying the connection's identifier and the text for the user. ASSERT
        // guards the at(0) calls that follow.
        ASSERT_EQ(late.count(), 1);
        EXPECT_EQ(late.at(0).at(0).toString(), subject.id);
        EXPECT_EQ(late.at(0).at(1).toString(), c.late);
        switch (c.change) {
        case Change::changeSaved:
            // The new server's secret is never left under the old server's record.
            EXPECT_EQ(store.connections(), (QList<JamfProConnection>{moved(), b}));
            // Record and secret changed together: the new address with the new secret, and the old
            // pair gone.
            EXPECT_EQ(vault.items.value(a.id), "secret for elsewhere");
            break;
        case Change::addNew:
            EXPECT_EQ(store.connections(), (QList<JamfProConnection>{a, b, added}));
            // The wish to become active is remembered with the pending change and carried out when
            // it lands.
            EXPECT_EQ(store.activeID(), added.id);
            EXPECT_EQ(vault.items.value(added.id), "secret for dev");
            break;
        case Change::remove:
            EXPECT_EQ(store.connections(), QList<JamfProConnection>{b});
            // The record goes once the secret is known to be gone, not before.
            EXPECT_FALSE(vault.items.contains(a.id));
            break;
        }
    }
}

TEST_F(JamfProConnectionsTest, AMissingSecretIsKnownOnceTheKeychainHasBeenAsked) {
    auto store = open();
    store->add(a);
    QSignalSpy changed(store.get(), &JamfProConnections::secretsChanged);
    // Until the vault has been asked, the store can't tell a missing secret from an unknown one;
    // this call does the asking.
    await(store->checkSecret(a.id));
    EXPECT_TRUE(store->secretMissing(a.id));
    vault.items.insert(a.id, "");
    // Making a client reads the secret too, so it updates the same knowledge as checkSecret().
    await(store->activeClient());
    EXPECT_TRUE(store->secretMissing(a.id)) << "an empty secret is no usable one";
    EXPECT_TRUE(await(store->save(a, QStringLiteral("secret"))).done);
    EXPECT_FALSE(store->secretMissing(a.id));
    vault.items.clear();
    // The vault is empty now, but the locked error hides that. The store keeps its last answer
    // instead of calling the secret missing.
    vault.failGet = KeychainError::locked();
    await(store->checkSecret(a.id));
    EXPECT_FALSE(store->secretMissing(a.id)) << "a locked keychain tells nothing";
    // One signal when the secret was first found missing and one when it was saved. The empty
    // secret changed nothing, since it was missing already, and the locked keychain gave no new
    // answer.
    EXPECT_EQ(changed.count(), 2);
}

} // namespace
