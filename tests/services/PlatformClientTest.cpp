/*
 * Drives PlatformClient and PlatformConnection against a stub HTTP server and compares both sides:
 * the requests the stub recorded, and the values or Failure messages the caller got. The client
 * tests share a fixture with a clock the test moves by hand and a factory for clients aimed at the
 * stub; a test either fills the stub's data or puts its own answer on a route before it awaits a
 * call. A new client holds no token, so its first API call sends a token request ahead of its own,
 * and the request indexes below count on that order. The connection tests keep settings in a
 * temporary file and the secret in an in-memory vault, then look at the client built from them.
 */
#include "JamfProTestSupport.h"

#include "model/Clock.h"
#include "platform/Defaults.h"
#include "platform/UserDefaults.h"
#include "services/JamfProClient.h"
#include "services/KeychainStore.h"
#include "services/PlatformClient.h"
#include "services/PlatformConnection.h"
#include "support/InMemoryVault.h"
#include "support/PlatformStubServer.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs the task to its end and turns its outcome into text. A task that succeeds gives "<no
// failure>", so a missing error shows up as a readable mismatch. Exceptions of another type are
// not caught here and fail the test through the framework.
template <typename T> QString platformFailure(QCoro::Task<T>&& task) {
    try {
        await(std::move(task));
    } catch (const PlatformClient::Failure& e) {
        return e.message();
    }
    return QStringLiteral("<no failure>");
}

class PlatformClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        now = QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC);
        // The lambda reads the member on each call, so assigning to now moves the time without
        // setting a new source.
        Clock::setSource([this] { return now; });
    }
    // The source points into this fixture, which is destroyed after the test, so it has to be
    // dropped here.
    void TearDown() override { Clock::setSource({}); }
    // Each call builds a separate client that starts without a token; tests that count tokens or
    // look at the first request depend on it.
    std::shared_ptr<PlatformClient> client() {
        return PlatformClient::create("us", server.clientID, server.environmentID, server.clientSecret,
                                      JamfProClient::sharedSession(), server.baseURL());
    }
    // The response is captured by copy, so the route does not depend on the caller's argument
    // staying alive. Calling this again for the same method and path replaces the answer, which
    // the loops over cases rely on.
    void answer(const QByteArray& method, const QByteArray& path, StubResponse response) {
        server.route(method, path, [response](const StubRequest&) { return response; });
    }
    QDateTime now;
    PlatformStubServer server;
};

TEST_F(PlatformClientTest, RequestsCarryTokenEnvironmentAndJSONHeaders) {
    server.deviceGroups = QJsonArray{
        QJsonObject{{"id", "g1"}, {"name", "Macs"}, {"memberCount", 3}, {"deviceType", "COMPUTER"}}};
    auto c = client();
    const auto groups = await(c->deviceGroups());
    EXPECT_EQ(groups, (QList<PlatformClient::DeviceGroup>{{"g1", "Macs", 3, "COMPUTER"}}));

    // One call made two requests: the token at index 0, fetched on demand, then the GET at index
    // 1.
    const StubRequest& token = server.requests().at(0);
    EXPECT_EQ(token.target, "/auth/token");
    EXPECT_EQ(token.header("content-type"), "application/x-www-form-urlencoded");
    // The body is form-encoded, so the plus, slash and blank in the secret travel as %2B, %2F and
    // %20. A bare plus would be decoded as a blank and the secret would no longer match.
    EXPECT_EQ(
        token.body,
        "client_id=platform-client&client_secret=platform%2Bsecret%2F%20x&grant_type=client_credentials");
    for (const char* absent : {"authorization", "accept", "x-environment-id"})
        EXPECT_FALSE(token.hasHeader(absent)) << absent;

    const StubRequest& get = server.requests().at(1);
    EXPECT_EQ(get.method, "GET");
    // Pages count from zero and hold 100 groups.
    EXPECT_EQ(get.target, "/device-groups/v1/device-groups?page=0&page-size=100");
    EXPECT_EQ(get.header("authorization"), "Bearer platform-token-1");
    EXPECT_EQ(get.header("x-environment-id"), "env-1");
    EXPECT_EQ(get.header("accept"), "application/json");
    // A GET has no body, so it must not announce a type for one.
    EXPECT_FALSE(get.hasHeader("content-type"));
}

TEST_F(PlatformClientTest, TokenIsKeptUntilThirtySecondsBeforeItExpires) {
    server.tokenLifetime = QJsonValue(QJsonValue::Undefined); // 900 s by default
    auto c = client();
    await(c->token());
    // With 900 s of life and a margin of 30 s the token is good for 870 s. At 869 s it is reused;
    // two seconds later, at 871 s, a new one is fetched.
    now = now.addSecs(869);
    await(c->token());
    EXPECT_EQ(server.tokensIssued, 1);
    now = now.addSecs(2);
    await(c->token());
    EXPECT_EQ(server.tokensIssued, 2);

    // A life of 30 s less the 30 s margin leaves nothing, so both calls fetch a token and the
    // count goes from 2 to 4.
    server.tokenLifetime = 30;
    auto shortLived = client();
    await(shortLived->token());
    await(shortLived->token());
    EXPECT_EQ(server.tokensIssued, 4);

    // An empty token is a token.
    answer("POST", "/auth/token", StubResponse::json(R"({"access_token":""})"));
    // An object without results reads as no groups, so the call succeeds and leaves a request
    // whose header can be checked.
    answer("GET", "/device-groups/v1/device-groups", StubResponse::json("{}"));
    auto empty = client();
    await(empty->deviceGroups());
    // (HTTP drops the blank after "Bearer" from the header's value.)
    EXPECT_EQ(server.requests().last().header("authorization"), "Bearer");
}

TEST_F(PlatformClientTest, RefusedTokenRepliesMaskTheSecret) {
    // The first reply quotes the secret both raw and form-encoded, and both forms must be masked.
    // A 200 without a usable access_token is a failure too, and a reply that is not HTTP has no
    // status, which the message gives as 0.
    const struct {
        StubResponse reply;
        QString message;
    } cases[] = {
        {StubResponse::text("bad platform+secret/ x and platform%2Bsecret%2F%20x", 401),
         "HTTP 401. bad •••• and ••••"},
        {StubResponse::json(R"({"token":"x"})"), R"(HTTP 200. {"token":"x"})"},
        {StubResponse::json("not json"), "HTTP 200. not json"},
        {StubResponse::text({}, 500), "HTTP 500. "},
        {StubResponse::garbage(), "HTTP 0. "},
    };
    for (const auto& c : cases) {
        answer("POST", "/auth/token", c.reply);
        EXPECT_EQ(platformFailure(client()->token()), c.message);
    }
}

TEST_F(PlatformClientTest, FailureMessagesCarryTheHintAndTheFirst300Characters) {
    answer("GET", "/device-groups/v1/device-groups", StubResponse::text("no scope", 403));
    EXPECT_EQ(platformFailure(client()->deviceGroups()),
              QStringLiteral("HTTP 403. Check the integration's permissions and that it's scoped to a "
                             "Platform environment. no scope"));
    answer("GET", "/device-groups/v1/device-groups", StubResponse::text({}, 404));
    // A 404 gets no hint, and an empty body leaves the blank after the full stop in place.
    EXPECT_EQ(platformFailure(client()->deviceGroups()), QStringLiteral("HTTP 404. "));
    // The body has 401 characters: a line break, two blanks, 397 letters and one character of two
    // bytes. The message keeps the first 300 with the leading white space counted and not trimmed,
    // so 3 + 297 remain.
    const QByteArray long400 = "\n  " + QByteArray(397, 'z') + '\xc3' + '\xa9';
    answer("GET", "/device-groups/v1/device-groups", StubResponse::text(long400, 500));
    EXPECT_EQ(platformFailure(client()->deviceGroups()),
              QStringLiteral("HTTP 500. \n  ") + QString(297, QLatin1Char('z')));
}

TEST_F(PlatformClientTest, DeviceGroupsAreReadLeniantlyAndSortedByName) {
    server.deviceGroups = QJsonArray{
        QJsonObject{{"id", "b"}, {"name", "beta"}, {"memberCount", 2.5}},
        QJsonObject{{"id", 7}, {"name", "numeric id"}},
        QJsonObject{{"id", "a"}, {"name", "Alpha"}, {"deviceType", "MOBILE"}},
        QJsonObject{{"id", "gamma"}},
    };
    // The entry with a numeric id is dropped, while the others survive their gaps: a member count
    // of 2.5 is not a whole number and becomes nullopt, a missing device type becomes empty, and a
    // missing name is replaced by the id.
    const QList<PlatformClient::DeviceGroup> expected{{"a", "Alpha", std::nullopt, "MOBILE"},
                                                      {"b", "beta", std::nullopt, ""},
                                                      {"gamma", "gamma", std::nullopt, ""}};
    EXPECT_EQ(await(client()->deviceGroups()), expected);

    // Results of the wrong type count as no groups, but a body that cannot be parsed at all is an
    // error of kind json.
    answer("GET", "/device-groups/v1/device-groups", StubResponse::json(R"({"results":"none"})"));
    EXPECT_TRUE(await(client()->deviceGroups()).isEmpty());
    answer("GET", "/device-groups/v1/device-groups", StubResponse::json("{oops"));
    try {
        await(client()->deviceGroups());
        ADD_FAILURE() << "no error";
    } catch (const PlatformClient::Failure& e) {
        EXPECT_EQ(e.kind(), PlatformClient::Failure::Kind::json);
    }
}

TEST_F(PlatformClientTest, BlueprintsAreCreatedDeployedAndDeleted) {
    auto c = client();
    const QString id = await(c->createBlueprint(QJsonObject{{"name", "Wi-Fi"}, {"steps", QJsonArray{}}}));
    EXPECT_EQ(id, QStringLiteral("bp-1"));
    const StubRequest& post = server.requestsTo("/blueprints/v1/blueprints").value(0);
    EXPECT_EQ(post.header("content-type"), "application/json");
    // QJsonObject keeps its keys sorted, so the text sent can be compared byte for byte.
    EXPECT_EQ(post.body, R"({"name":"Wi-Fi","steps":[]})");

    await(c->deployBlueprint(id));
    EXPECT_TRUE(server.deployed.contains(id));
    EXPECT_TRUE(server.requestsTo("/blueprints/v1/blueprints/bp-1/deploy").value(0).body.isEmpty());
    await(c->deleteBlueprint(id));
    EXPECT_TRUE(server.blueprints.isEmpty());
    EXPECT_EQ(server.requests().last().method, "DELETE");

    // Identifiers stay one path segment.
    server.blueprints.insert("a/b c", {});
    await(c->deployBlueprint("a/b c"));
    // The raw target is compared. An unescaped slash would split the identifier into two segments
    // and address a different path.
    EXPECT_EQ(server.requests().last().target, "/blueprints/v1/blueprints/a%2Fb%20c/deploy");
}

TEST_F(PlatformClientTest, OnlyTheAgreedStatusCounts) {
    // Creation needs status 201 and a string id together. The first case has a good id under 200,
    // the second a 201 that is not JSON, the third a 201 whose id is a number.
    const struct {
        StubResponse reply;
        QString message;
    } creations[] = {
        {StubResponse::json(R"({"id":"x"})", 200), R"(HTTP 200. {"id":"x"})"},
        {StubResponse::text("created", 201), "HTTP 201. created"},
        {StubResponse::json(R"({"id":5})", 201), R"(HTTP 201. {"id":5})"},
    };
    for (const auto& c : creations) {
        answer("POST", "/blueprints/v1/blueprints", c.reply);
        EXPECT_EQ(platformFailure(client()->createBlueprint({})), c.message);
    }
    server.blueprints.insert("bp", {});
    // The prefix route answers for paths that carry an identifier. The 200 it gives must still
    // fail, so the status is compared exactly and not as any 2xx.
    server.routePrefix("POST", "/blueprints/v1/blueprints/",
                       [](const StubRequest&) { return StubResponse::json("{}", 200); });
    EXPECT_EQ(platformFailure(client()->deployBlueprint("bp")), QStringLiteral("HTTP 200. {}"));
    server.routePrefix("DELETE", "/blueprints/v1/blueprints/",
                       [](const StubRequest&) { return StubResponse::json("{}", 200); });
    EXPECT_EQ(platformFailure(client()->deleteBlueprint("bp")), QStringLiteral("HTTP 200. {}"));
}

TEST_F(PlatformClientTest, BadRegionsAndIdentifiersSendNothing) {
    // The region becomes part of the host name, so a dot, slash, blank, leading hyphen, non-ASCII
    // letter or empty text gives no URL at all. Otherwise the setting could change which host
    // receives the credentials.
    for (const char* region : {"us east", "eu.evil.com", "", "-us", "us/", "üs"})
        EXPECT_EQ(PlatformClient::baseURLFor(QString::fromUtf8(region)), std::nullopt) << region;
    // Jamf's released gateway, not the retired pre-release one (.apigw.jamf.com).
    EXPECT_EQ(PlatformClient::baseURLFor("eu"), QStringLiteral("https://eu.api.jamfcloud.com"));
    EXPECT_EQ(PlatformClient::hostSuffix(), QStringLiteral(".api.jamfcloud.com"));

    // Creating a client with a bad region does not fail by itself; the error comes from the first
    // call that needs the URL. No base URL is passed here, so the region has to supply it.
    auto badRegion =
        PlatformClient::create("eu.evil.com", "id", "env", "secret", JamfProClient::sharedSession());
    try {
        await(badRegion->deviceGroups());
        ADD_FAILURE() << "no error";
    } catch (const PlatformClient::Failure& e) {
        EXPECT_EQ(e.kind(), PlatformClient::Failure::Kind::invalid);
    }
    auto c = client();
    // Escaping does not help with these: dots are left as they are by percent-encoding, and URL
    // handling resolves "." and ".." as path steps. An empty identifier would leave an empty
    // segment.
    for (const char* id : {"", ".", ".."}) {
        EXPECT_THROW(await(c->deployBlueprint(QString::fromLatin1(id))), PlatformClient::Failure);
        EXPECT_THROW(await(c->deleteBlueprint(QString::fromLatin1(id))), PlatformClient::Failure);
    }
    // Not even a token was requested, so the identifiers are checked before anything goes out.
    EXPECT_TRUE(server.requests().isEmpty());
}

class PlatformConnectionTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Must stay below dir: the path comes from it, and members are destroyed in reverse order, so
    // the directory is removed after the defaults are gone.
    UserDefaults defaults{dir.filePath("defaults.plist")};
    InMemoryVault vault;
};

TEST_F(PlatformConnectionTest, DefaultsAreUsAndNothingElse) {
    PlatformConnection connection(defaults, vault, JamfProClient::sharedSession());
    EXPECT_EQ(connection.region(), QStringLiteral("us"));
    EXPECT_TRUE(connection.clientID().isEmpty());
    EXPECT_TRUE(connection.environmentID().isEmpty());
    EXPECT_FALSE(await(connection.isConfigured()));
    // Missing settings give a null client, not an exception, so callers have to test for it.
    EXPECT_EQ(await(connection.client()), nullptr);
}

TEST_F(PlatformConnectionTest, SettingsAreWrittenAtOnceAndTheClientIsBuiltFromThem) {
    PlatformConnection connection(defaults, vault, JamfProClient::sharedSession());
    QSignalSpy regionSpy(&connection, &PlatformConnection::regionChanged);
    connection.setRegion(" EU\t");
    connection.setRegion(" EU\t");
    connection.setClientID(" client ");
    connection.setEnvironmentID("\tenv-9 ");
    // The second call set the same text again and must not signal a change.
    EXPECT_EQ(regionSpy.count(), 1);
    // Settings are stored exactly as typed, blanks included; tidying waits until a client is
    // built.
    EXPECT_EQ(defaults.string(Defaults::platformRegion.key()), QStringLiteral(" EU\t"));
    EXPECT_EQ(defaults.string(Defaults::platformClientID.key()), QStringLiteral(" client "));

    EXPECT_FALSE(await(connection.isConfigured())); // no secret yet
    await(connection.saveSecret(QString()));        // an empty secret is a secret
    EXPECT_EQ(vault.items.value(KeychainStore::platformAccount), QString());
    EXPECT_TRUE(await(connection.isConfigured()));
    const auto client = await(connection.client());
    ASSERT_NE(client, nullptr);
    // Building the client trims and lowercases the region and trims the environment, but leaves
    // the client ID's blanks alone.
    EXPECT_EQ(client->region(), QStringLiteral("eu"));
    EXPECT_EQ(client->clientID(), QStringLiteral(" client "));
    EXPECT_EQ(client->environmentID(), QStringLiteral("env-9"));

    // A restart reads the same settings back.
    PlatformConnection again(defaults, vault, JamfProClient::sharedSession());
    EXPECT_EQ(again.environmentID(), QStringLiteral("\tenv-9 "));

    // An unreadable secret means no client.
    vault.failGet = KeychainError::locked();
    // The secret is still in the vault; the failed read is reported as not configured and as a
    // null client instead of being thrown.
    EXPECT_FALSE(await(connection.isConfigured()));
    EXPECT_EQ(await(connection.client()), nullptr);
}

// A session that counts the requests made through it.
class CountingSession : public QNetworkAccessManager {
public:
    int requests = 0;

protected:
    // QNetworkAccessManager passes get, post and its other verbs through this one virtual method,
    // so a single override counts them.
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request, QIODevice* data) override {
        ++requests;
        return QNetworkAccessManager::createRequest(op, request, data);
    }
};

TEST_F(PlatformConnectionTest, ItsClientsTalkThroughTheSessionItWasGiven) {
    PlatformStubServer server;
    // Declared before the connection and the client that use it, so that it is destroyed after
    // them.
    CountingSession session;
    PlatformConnection connection(defaults, vault, session, nullptr, server.baseURL());
    connection.setClientID(server.clientID);
    connection.setEnvironmentID(server.environmentID);
    await(connection.saveSecret(server.clientSecret));
    const auto client = await(connection.client());
    ASSERT_NE(client, nullptr);
    await(client->token());
    // The session and the server each saw one request, so the token request did not go round the
    // given session.
    EXPECT_EQ(session.requests, 1);
    EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(PlatformClientTest, DeviceGroupsAreReadPageByPageToTheTotal) {
    // Numbers are padded to three digits so that sorting by name keeps numeric order, and the last
    // group read has the number count - 1.
    const auto groups = [](int count) {
        QJsonArray out;
        for (int i = 0; i < count; ++i)
            out.append(QJsonObject{{"id", QStringLiteral("g%1").arg(i, 3, 10, QLatin1Char('0'))},
                                   {"name", QStringLiteral("Group %1").arg(i, 3, 10, QLatin1Char('0'))},
                                   {"deviceType", "COMPUTER"}});
        return out;
    };
    // 150 groups need a second page. Exactly 100 fill one page, and the total shows that no other
    // is needed; with 0 groups the first page is still asked for.
    const struct {
        int groups;
        QList<QByteArray> pages;
    } cases[] = {
        {150, {"page=0&page-size=100", "page=1&page-size=100"}},
        {100, {"page=0&page-size=100"}},
        {0, {"page=0&page-size=100"}},
    };
    for (const auto& c : cases) {
        server.deviceGroups = groups(c.groups);
        // Without this the pages asked for in earlier cases would be counted again.
        server.clearRequests();
        const QList<PlatformClient::DeviceGroup> read = await(client()->computerGroups());
        EXPECT_EQ(read.size(), c.groups);
        if (!read.isEmpty()) {
            EXPECT_EQ(read.last().id, QStringLiteral("g%1").arg(c.groups - 1, 3, 10, QLatin1Char('0')));
        }
        QList<QByteArray> asked;
        for (const StubRequest& r : server.requestsTo("/device-groups/v1/device-groups"))
            asked << r.query();
        EXPECT_EQ(asked, c.pages) << c.groups;
    }

    // A server whose total never stops growing is read to a bound, not for ever.
    int served = 0;
    // The total stays far above what has been read and each page brings a single group, so the
    // reading ends at 500 requests with 500 groups. The same group comes each time and is kept
    // each time: repeats are not merged.
    server.route("GET", "/device-groups/v1/device-groups", [&](const StubRequest&) {
        ++served;
        return StubResponse::json(
            QJsonDocument(QJsonObject{{"totalCount", 1000000000.0 + served}, {"results", groups(1)}})
                .toJson(QJsonDocument::Compact));
    });
    EXPECT_EQ(await(client()->deviceGroups()).size(), 500);
    EXPECT_EQ(served, 500);
}

TEST_F(PlatformClientTest, UnboundedShortAndStalledAnswersFailNamingThePlatform) {
    // The limits are shared by the whole process, so they are copied here and put back at the end.
    // Keep the checks in between to EXPECT, since a failing ASSERT would return before the
    // restore.
    const JamfProClient::Limits saved = JamfProClient::limits();
    // A small bound lets the endless answer reach it quickly.
    JamfProClient::limits().apiBytes = 1024 * 1024;
    // Only the stall waits for the short idle bound, so a loaded machine's pause between
    // two pieces never reads as a stall.
    const struct {
        StubResponse reply;
        int idleMs;
        QString message;
    } cases[] = {
        {StubResponse::endlessBlanks(), 60000, "The Jamf Platform API's answer is larger than 1 MB."},
        {StubResponse::cutShort(R"({"results":[)", 500), 60000,
         "The Jamf Platform API's answer broke off after 12 of 500 bytes."},
        {StubResponse::stalled(R"({"results":[)", 500), 200,
         "The Jamf Platform API stopped answering (no data for 0.2 s)."},
    };
    // The cut answer carries the 12 bytes of its opening text out of 500 announced, hence "12 of
    // 500"; the idle bound of 200 ms is reported as 0.2 s.
    for (const auto& c : cases) {
        // Set before the client is used, so the token request that comes first runs under the same
        // idle bound.
        JamfProClient::limits().idleMs = c.idleMs;
        answer("GET", "/device-groups/v1/device-groups", c.reply);
        EXPECT_EQ(platformFailure(client()->deviceGroups()), c.message);
    }
    JamfProClient::limits() = saved;
}

} // namespace
