#include "JamfProTestSupport.h"

#include "model/Clock.h"
#include "model/PlistCodec.h"
#include "platform/Defaults.h"
#include "platform/UserDefaults.h"
#include "services/JamfProClient.h"
#include "services/JamfProConnections.h"
#include "support/InMemoryVault.h"
#include "support/JamfProStubServer.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const JamfProConnection a{"11111111-1111-4111-8111-111111111111", "Prod", "jamf.example.com/", "client-a"};
const JamfProConnection b{"22222222-2222-4222-8222-222222222222", "Test", "https://test.example.com",
                          "client-b"};
const JamfProConnection c{"33333333-3333-4333-8333-333333333333", "Dev", "http://dev.example.com",
                          "client-c"};

QByteArray listJSON(const QList<JamfProConnection>& list) {
    QJsonArray array;
    for (const auto& r : list)
        array.append(r.toJSON());
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

class JamfProConnectionsTest : public ::testing::Test {
protected:
    QString defaultsPath() const { return dir.filePath("defaults.plist"); }
    QString legacyPath() const { return dir.filePath("legacy.plist"); }
    std::unique_ptr<JamfProConnections> open(std::optional<QString> legacy = std::nullopt) {
        return std::make_unique<JamfProConnections>(*defaults, legacy, vault, network);
    }
    void reopenDefaults() { defaults = std::make_unique<UserDefaults>(defaultsPath()); }
    std::optional<QList<JamfProConnection>> storedList() const {
        const auto bytes = defaults->data(Defaults::jamfProConnections.key());
        if (!bytes)
            return std::nullopt;
        QList<JamfProConnection> out;
        for (const QJsonValue& v : QJsonDocument::fromJson(*bytes).array())
            out.append(*JamfProConnection::fromJSON(v.toObject()));
        return out;
    }
    void writeLegacy(const ConfigDict& dict) {
        QFile f(legacyPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(PlistCodec::encodeData(ConfigValue(dict)));
    }

    QTemporaryDir dir;
    std::unique_ptr<UserDefaults> defaults = std::make_unique<UserDefaults>(defaultsPath());
    QNetworkAccessManager network;
    InMemoryVault vault;
};

TEST_F(JamfProConnectionsTest, TheFirstConnectionAddedBecomesActive) {
    auto store = open();
    EXPECT_EQ(store->active(), std::nullopt);
    EXPECT_EQ(await(store->activeClient()), nullptr);
    EXPECT_FALSE(defaults->contains(Defaults::jamfProActiveConnection.key()));

    QSignalSpy listSpy(store.get(), &JamfProConnections::connectionsChanged);
    QSignalSpy activeSpy(store.get(), &JamfProConnections::activeIDChanged);
    store->add(a);
    store->add(b);
    EXPECT_EQ(store->connections(), (QList<JamfProConnection>{a, b}));
    EXPECT_EQ(store->active(), a);
    EXPECT_EQ(listSpy.count(), 2);
    EXPECT_EQ(activeSpy.count(), 1);
    EXPECT_EQ(storedList(), (QList<JamfProConnection>{a, b}));
    EXPECT_EQ(defaults->string(Defaults::jamfProActiveConnection.key()), a.id);

    // The saved form is a compact array of four-string objects, and the secret is not in it.
    const QJsonArray saved =
        QJsonDocument::fromJson(*defaults->data(Defaults::jamfProConnections.key())).array();
    EXPECT_EQ(
        saved.at(0).toObject(),
        (QJsonObject{
            {"id", a.id}, {"name", "Prod"}, {"serverURL", "jamf.example.com/"}, {"clientID", "client-a"}}));
    EXPECT_FALSE(defaults->data(Defaults::jamfProConnections.key())->contains('\n'));

    // Everything survives a restart.
    reopenDefaults();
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
    store->setActiveID(b.id);
    EXPECT_TRUE(await(store->remove(b)));
    EXPECT_EQ(store->connections(), (QList<JamfProConnection>{a, c}));
    EXPECT_EQ(store->activeID(), a.id);
    EXPECT_FALSE(vault.items.contains(b.id));

    // A failing deletion of the secret does not stop the removal, and is told.
    vault.failRemove = KeychainError::locked();
    EXPECT_FALSE(await(store->remove(a)));
    EXPECT_EQ(store->connections(), QList<JamfProConnection>{c});
    EXPECT_EQ(store->activeID(), c.id);
    vault.failRemove.reset();

    await(store->remove(c));
    EXPECT_EQ(store->active(), std::nullopt);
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
    EXPECT_EQ(store->activeID(), c.id);
    EXPECT_EQ(store->active(), std::nullopt);
}

TEST_F(JamfProConnectionsTest, AStaleOrMalformedActiveKeyIsDroppedAtLoad) {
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
    const QList<QByteArray> unreadable{
        "{not json",
        R"([{"id":"11111111-1111-4111-8111-111111111111","name":"x","serverURL":"s"}])", // a member missing
        R"([{"id":"nope","name":"x","serverURL":"s","clientID":"c"}])",
    };
    writeLegacy(ConfigDict{{"jamfProConnections", listJSON({c})}});
    for (const QByteArray& bytes : unreadable) {
        defaults->set(Defaults::jamfProConnections.key(), bytes);
        defaults->set(Defaults::jamfProActiveConnection.key(), a.id);
        auto store = open(legacyPath());
        EXPECT_TRUE(store->connections().isEmpty());
        // Neither the load nor the migration wrote over it.
        EXPECT_EQ(defaults->data(Defaults::jamfProConnections.key()), bytes);
        EXPECT_EQ(defaults->string(Defaults::jamfProActiveConnection.key()), a.id);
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
        auto store = open(legacyPath());
        EXPECT_EQ(store->connections(), (QList<JamfProConnection>{a, b}));
        EXPECT_EQ(store->activeID(), b.id);
        await(store->remove(a));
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
        defaults->remove(Defaults::jamfProConnections.key());
        writeLegacy(legacy);
        EXPECT_TRUE(open(legacyPath())->connections().isEmpty());
    }
    QFile(legacyPath()).remove();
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
    EXPECT_EQ(client->serverURL(), QStringLiteral("https://jamf.example.com"));
    EXPECT_EQ(client->clientID(), QStringLiteral("client-a"));
    EXPECT_EQ(client->session(), &network);          // the store's session, never the process's
    EXPECT_NE(await(store->activeClient()), client); // a new client every time

    // A locked keyring gives no client, and says so.
    QSignalSpy problem(store.get(), &JamfProConnections::keychainProblemChanged);
    vault.failGet = KeychainError::locked();
    EXPECT_EQ(await(store->activeClient()), nullptr);
    EXPECT_EQ(store->keychainProblem(), KeychainError::locked().message());
    vault.failGet.reset();
    EXPECT_NE(await(store->activeClient()), nullptr);
    EXPECT_TRUE(store->keychainProblem().isEmpty());
    EXPECT_EQ(problem.count(), 2);
}

TEST_F(JamfProConnectionsTest, ASavedConnectionIsUsedAgainstTheServer) {
    JamfProStubServer server;
    server.lists["departments"] = QJsonArray{QJsonObject{{"name", "Sales"}}, QJsonObject{{"name", "IT"}}};
    auto store = open();
    const JamfProConnection local{"44444444-4444-4444-8444-444444444444", "Local", server.baseURL(),
                                  server.clientID};
    store->add(local);
    await(store->saveSecret(local.id, server.clientSecret));
    EXPECT_EQ(vault.items.value(local.id), server.clientSecret);
    const auto client = await(store->activeClient());
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(await(client->departments()), (QStringList{"IT", "Sales"}));
}

TEST_F(JamfProConnectionsTest, TheClientsOfOneConnectionShareItsTokenUntilItAgesOrChanges) {
    QDateTime now(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC);
    Clock::setSource([&] { return now; });
    JamfProStubServer server;
    server.lists["departments"] = QJsonArray{QJsonObject{{"name", "IT"}}};
    auto store = open();
    JamfProConnection local{"44444444-4444-4444-8444-444444444444", "Local", server.baseURL(),
                            server.clientID};
    store->add(local);
    await(store->saveSecret(local.id, server.clientSecret));
    // One page action: a fresh client from the store, one request.
    const auto action = [&] {
        const auto client = await(store->activeClient());
        return client ? await(client->departments()) : QStringList{QStringLiteral("<no client>")};
    };

    // An hour-long token serves every action until 60 s before it ends.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(action(), QStringList{"IT"});
    EXPECT_EQ(server.tokensIssued, 1);
    now = now.addSecs(3539);
    action();
    EXPECT_EQ(server.tokensIssued, 1);
    now = now.addSecs(2);
    action();
    EXPECT_EQ(server.tokensIssued, 2);

    // A token of 60 s is never reused.
    server.tokenLifetime = 60;
    store->dropTokens();
    server.tokensIssued = 0;
    for (int i = 0; i < 4; ++i)
        action();
    EXPECT_EQ(server.tokensIssued, 4);
    server.tokenLifetime = 3600;
    action();
    server.tokensIssued = 0;

    // A renamed connection keeps it; a refused token, a new secret (through the store or
    // behind it), another address and quitting each start anew.
    store->update({local.id, "Renamed", local.serverURL, local.clientID});
    action();
    EXPECT_EQ(server.tokensIssued, 0);
    server.route("GET", "/api/v1/departments",
                 [](const StubRequest&) { return StubResponse::json("{}", 401); });
    EXPECT_EQ(failureOf(await(store->activeClient())->departments()), QStringLiteral("HTTP 401. {}"));
    server.unroute("GET", "/api/v1/departments");
    action();
    EXPECT_EQ(server.tokensIssued, 1);
    server.clientSecret = QStringLiteral("rotated");
    await(store->saveSecret(local.id, server.clientSecret));
    EXPECT_EQ(action(), QStringList{"IT"});
    EXPECT_EQ(server.tokensIssued, 2);
    server.clientSecret = QStringLiteral("rotated again");
    vault.items.insert(local.id, server.clientSecret);
    EXPECT_EQ(action(), QStringList{"IT"});
    EXPECT_EQ(server.tokensIssued, 3);
    local.serverURL = QStringLiteral("http://localhost:%1/").arg(server.port());
    store->update(local);
    action();
    EXPECT_EQ(server.tokensIssued, 4);
    ASSERT_TRUE(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection));
    action();
    EXPECT_EQ(server.tokensIssued, 5);

    // A second saved connection with the same server and client ID shares the slot;
    // saving its secret starts it anew.
    const JamfProConnection other{"55555555-5555-4555-8555-555555555555", "Other", server.baseURL(),
                                  server.clientID};
    store->add(other);
    await(store->saveSecret(other.id, server.clientSecret));
    store->setActiveID(other.id);
    action();
    EXPECT_EQ(server.tokensIssued, 6);
    store->setActiveID(local.id);
    action();
    EXPECT_EQ(server.tokensIssued, 6);
    Clock::setSource({});
}

} // namespace
