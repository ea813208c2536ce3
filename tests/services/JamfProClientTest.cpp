/*
 * Drives JamfProClient against local stub servers and checks both what the caller gets back and
 * what went over the wire. The fixture supplies a clock moved by hand, a server with a guarded
 * route and a factory for fresh clients; a test replaces routes to shape the next reply, then
 * reads the server's request log. The client posts its credentials for a token before the real
 * request, so counting issued tokens shows when one was reused. await() hands over a result or
 * throws the JamfProError, while failureOf() yields that error's message. The clock source and the
 * client's limits are shared by the process, so whatever changes them must put them back.
 */
#include "JamfProTestSupport.h"

#include "model/Clock.h"
#include "services/JamfProClient.h"
#include "services/PlatformClient.h"
#include "support/JamfProStubServer.h"
#include "support/ServerAddresses.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>

#include <gtest/gtest.h>

namespace {

class JamfProClientTest : public ::testing::Test {
protected:
    // Runs before each fixture test, so they start at the same fixed instant with a route that
    // answers 401 unless the request carries a token the stub accepts. A test that gets
    // {"ok":true} from it has therefore gone through the token exchange.
    void SetUp() override {
        now = QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC);
        // The lambda reads the member at each call, so assigning to now moves the client's clock
        // without real waiting. It holds this, which is why TearDown must clear the source before
        // the fixture is destroyed.
        Clock::setSource([this] { return now; });
        server.route("GET", "/api/v1/thing", [this](const StubRequest& r) {
            if (!server.authorised(r))
                return StubResponse::json("{}", 401);
            return StubResponse::json(R"({"ok":true})");
        });
    }
    void TearDown() override { Clock::setSource({}); }

    // Builds a new client at each call, with no token of its own. Tests about reuse must keep one
    // result in a variable; calling client() twice costs two token requests.
    std::shared_ptr<JamfProClient> client() {
        return JamfProClient::create(server.baseURL(), server.clientID, server.clientSecret,
                                     JamfProClient::sharedSession());
    }
    QDateTime now;
    JamfProStubServer server;
};

TEST(JamfProClientNormalize, GivesTheCanonicalServerAddress) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"  jamf.example.com//  ", "https://jamf.example.com"},
        {"HTTP://jamf.example.com:8080/", "HTTP://jamf.example.com:8080"},
        {"HTTPS://Jamf.Example.com/tenant/", "HTTPS://Jamf.Example.com/tenant"},
        {"https://jamf.example.com", "https://jamf.example.com"},
        {"", ""},
        {" \t\n ", ""},
        {"///", ""},
        {"Jamf.Example.com:8443", "https://Jamf.Example.com:8443"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JamfProClient::normalize(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
    // create() normalises by itself, so callers may pass the address as the user typed it.
    EXPECT_EQ(
        JamfProClient::create(QStringLiteral(" jamf.example.com/ "), {}, {}, JamfProClient::sharedSession())
            ->serverURL(),
        QStringLiteral("https://jamf.example.com"));
}

TEST(JamfProClientPathSegment, EncodesOneSegmentAndRefusesDotSegments) {
    EXPECT_EQ(JamfProClient::pathSegment(QStringLiteral("42")), QStringLiteral("42"));
    // A slash, question mark or hash left as it is would end the segment and change which resource
    // is addressed. The percent sign is escaped too, so text that already looks like an escape
    // stays literal.
    EXPECT_EQ(JamfProClient::pathSegment(QStringLiteral("a/b?c#d e%")),
              QStringLiteral("a%2Fb%3Fc%23d%20e%25"));
    // Dot segments are resolved away when a URL is normalised, and an empty one leaves the address
    // of the parent collection, so a request could reach another resource than the one named.
    // Escaping can't help there, hence the exception.
    for (const char* bad : {"", ".", ".."})
        EXPECT_THROW(JamfProClient::pathSegment(QString::fromLatin1(bad)), JamfProError) << bad;
}

// A session nobody owns keeps its network thread running while the process exits,
// which crashed test programs at their end; the application object must take it down.
TEST(JamfProClientSessions, TheSharedSessionEndsWithTheApplication) {
    // A QObject is deleted with its parent, so having the application object as parent is what
    // ties the session's life to it.
    EXPECT_EQ(JamfProClient::sharedSession().parent(), QCoreApplication::instance());
    // Compares addresses: both calls must return the same object, not two equal sessions.
    EXPECT_EQ(&JamfProClient::sharedSession(), &JamfProClient::sharedSession());
}

TEST_F(JamfProClientTest, TokenRequestIsAFormPostAndRequestsCarryTheBearer) {
    const QJsonObject reply = await(client()->getJSON(QStringLiteral("/api/v1/thing")));
    EXPECT_TRUE(reply.value("ok").toBool());

    // ASSERT rather than EXPECT, because the at(0) and at(1) below are out of range if a request
    // is missing.
    ASSERT_EQ(server.requests().size(), 2);
    const StubRequest& token = server.requests().at(0);
    EXPECT_EQ(token.method, "POST");
    EXPECT_EQ(token.target, "/api/v1/oauth/token");
    EXPECT_EQ(token.header("content-type"), "application/x-www-form-urlencoded");
    // The credentials travel in the form body alone, and there is no bearer yet to send.
    EXPECT_FALSE(token.hasHeader("authorization"));
    EXPECT_FALSE(token.hasHeader("accept"));
    // "+" must not reach the server as a space; "/" and " " are escaped too.
    EXPECT_EQ(token.body,
              "client_id=client-id&client_secret=s3cret%2B%2F%20value&grant_type=client_credentials");

    // The second request shows the token from the first reply in use.
    const StubRequest& get = server.requests().at(1);
    EXPECT_EQ(get.method, "GET");
    EXPECT_EQ(get.target, "/api/v1/thing");
    EXPECT_EQ(get.header("authorization"), "Bearer token-1");
    EXPECT_EQ(get.header("accept"), "application/json");
}

// With an hour-long token, reuse ends 3600 - 60 = 3540 seconds after it was issued. The test looks
// one second to either side: at 3539 the first token still serves, at 3541 a second one is
// fetched.
TEST_F(JamfProClientTest, TokenIsReusedUntilSixtySecondsBeforeItExpires) {
    auto c = client();
    await(c->getJSON(QStringLiteral("/api/v1/thing")));
    now = now.addSecs(3539);
    await(c->getJSON(QStringLiteral("/api/v1/thing")));
    EXPECT_EQ(server.tokensIssued, 1);
    // Two seconds more make 3541, past the limit although the token itself would last another 59
    // seconds.
    now = now.addSecs(2);
    await(c->getJSON(QStringLiteral("/api/v1/thing")));
    EXPECT_EQ(server.tokensIssued, 2);
    EXPECT_EQ(server.requests().last().header("authorization"), "Bearer token-2");

    // A new client starts without a token.
    await(client()->getJSON(QStringLiteral("/api/v1/thing")));
    EXPECT_EQ(server.tokensIssued, 3);
}

TEST_F(JamfProClientTest, ShortOrMissingLifetimeMeansATokenBeforeEveryRequest) {
    // A missing, null or textual lifetime counts as none, and the string "3600" is not parsed as a
    // number. A lifetime of 60 leaves 60 - 60 = 0 seconds of reuse. The clock stands still here,
    // so the second token can't be due to elapsed time.
    for (const QJsonValue& lifetime : {QJsonValue(QJsonValue::Undefined), QJsonValue("3600"), QJsonValue(60),
                                       QJsonValue(QJsonValue::Null)}) {
        server.tokenLifetime = lifetime;
        // The stub counts over its whole life, so the count starts again for each lifetime.
        server.tokensIssued = 0;
        auto c = client();
        await(c->getJSON(QStringLiteral("/api/v1/thing")));
        await(c->getJSON(QStringLiteral("/api/v1/thing")));
        // The lifetime is wrapped in an array for the failure text because a QJsonDocument is
        // built from an array or an object, not from a bare value.
        EXPECT_EQ(server.tokensIssued, 2) << QJsonDocument(QJsonArray{lifetime}).toJson().constData();
    }
    // A fractional lifetime counts.
    server.tokenLifetime = 3600.5;
    server.tokensIssued = 0;
    auto c = client();
    await(c->getJSON(QStringLiteral("/api/v1/thing")));
    await(c->getJSON(QStringLiteral("/api/v1/thing")));
    EXPECT_EQ(server.tokensIssued, 1);
}

// A 200 reply without a non-empty string as access_token gives one fixed text, whether the member
// is empty, a number or the reply is no object at all. Other statuses give the status and the
// trimmed body, so a body of blanks leaves just "HTTP 500.". A reply that isn't HTTP is reported
// as status 0.
TEST_F(JamfProClientTest, UnusableTokenRepliesFailWithTheirTexts) {
    const struct {
        StubResponse reply;
        QString message;
    } cases[] = {
        {StubResponse::json(R"({"access_token":""})"), "No access_token returned by Jamf Pro."},
        {StubResponse::json(R"({"access_token":5})"), "No access_token returned by Jamf Pro."},
        {StubResponse::json(R"(["access_token"])"), "No access_token returned by Jamf Pro."},
        {StubResponse::json(R"({"error":"invalid_client"})", 401), R"(HTTP 401. {"error":"invalid_client"})"},
        {StubResponse::text(" \n\t \r\n", 500), "HTTP 500."},
        {StubResponse::garbage(), "HTTP 0. No HTTP response from Jamf Pro."},
    };
    for (const auto& c : cases) {
        // Capturing c by reference is enough, since failureOf() has waited for the reply before
        // the loop moves on.
        server.route("POST", "/api/v1/oauth/token", [&](const StubRequest&) { return c.reply; });
        EXPECT_EQ(failureOf(client()->getJSON(QStringLiteral("/api/v1/thing"))), c.message);
    }
    // The log covers the whole loop: in none of the cases was the real request sent without a
    // token.
    EXPECT_TRUE(server.requestsTo("/api/v1/thing").isEmpty());
}

TEST_F(JamfProClientTest, SecretIsMaskedInEveryFormBeforeTheCut) {
    // The secret appears raw, as sent in the form, with lower-case escapes, and
    // with "+" for spaces; the 300-character cut comes after the masking, so a
    // secret that straddles the cut cannot leak its first half.
    const QByteArray echo = "raw=s3cret+/ value sent=s3cret%2B%2F%20value lower=s3cret%2b%2f%20value "
                            "form=s3cret%2B%2F+value";
    server.route("POST", "/api/v1/oauth/token",
                 [&](const StubRequest&) { return StubResponse::text(echo, 401); });
    // token() is called directly, so the message comes from the token exchange itself.
    const QString message = failureOf(client()->token());
    // Each form is replaced by four dots whatever its length, so the message doesn't tell how long
    // the secret is.
    EXPECT_EQ(message, QStringLiteral("HTTP 401. raw=•••• sent=•••• lower=•••• form=••••"));

    // Masking first gives 298 + 4 = 302 characters, and the cut to 300 leaves two dots. Cutting
    // first would leave 298 letters and "s3", which no longer matches the secret and would go
    // unmasked.
    const QByteArray straddling = QByteArray(298, 'x') + "s3cret+/ value";
    server.route("POST", "/api/v1/oauth/token",
                 [&](const StubRequest&) { return StubResponse::text(straddling, 401); });
    EXPECT_EQ(failureOf(client()->token()),
              QStringLiteral("HTTP 401. ") + QString(298, QLatin1Char('x')) + QStringLiteral("••"));

    // getJSON masks too.
    server.unroute("POST", "/api/v1/oauth/token");
    // One call for each of the two token replies set above. The request below needs a real token
    // before it can meet its 403.
    server.unroute("POST", "/api/v1/oauth/token");
    server.route("GET", "/api/v1/thing",
                 [&](const StubRequest&) { return StubResponse::text("bad s3cret+/ value", 403); });
    EXPECT_EQ(failureOf(client()->getJSON(QStringLiteral("/api/v1/thing"))),
              QStringLiteral("HTTP 403. bad ••••"));
}

// Blanks are trimmed before the cut: cutting first would spend three of the 300 characters on the
// leading blanks and show 297 letters. Characters are counted as the reader sees them, so 300
// accented letters take 600 UTF-16 units and 300 flags take 1200. Counting units would show fewer
// and could split a character in the middle.
TEST_F(JamfProClientTest, ErrorBodyIsTrimmedAndCutAtThreeHundredCharactersAsSeen) {
    const struct {
        QString body;
        QString expectedTail;
    } cases[] = {
        {QStringLiteral("\n  ") + QString(1000, QLatin1Char('a')) + QStringLiteral("  \n"),
         QString(300, QLatin1Char('a'))},
        // "e" + combining acute: one character as seen, two UTF-16 units.
        {QStringLiteral("e\u0301").repeated(400), QStringLiteral("e\u0301").repeated(300)},
        // A flag is two code points outside the BMP: one character, four units.
        {QStringLiteral("🇩🇪").repeated(301), QStringLiteral("🇩🇪").repeated(300)},
        {QStringLiteral("short body"), QStringLiteral("short body")},
    };
    for (const auto& c : cases) {
        const QByteArray body = c.body.toUtf8();
        // The status prefix is not part of the 300 characters, as the expected text adds it in
        // front of the full tail.
        server.route("GET", "/api/v1/thing",
                     [body](const StubRequest&) { return StubResponse::text(body, 500); });
        EXPECT_EQ(failureOf(client()->getJSON(QStringLiteral("/api/v1/thing"))),
                  QStringLiteral("HTTP 500. ") + c.expectedTail);
    }
    // A reply that is not UTF-8 shows no body.
    server.route("GET", "/api/v1/thing",
                 [](const StubRequest&) { return StubResponse::text("\xff\xfe bad", 502); });
    // The status is still reported; the undecodable bytes are dropped as a whole rather than shown
    // with replacement characters.
    EXPECT_EQ(failureOf(client()->getJSON(QStringLiteral("/api/v1/thing"))), QStringLiteral("HTTP 502."));
}

// getJSON is stricter about status than about shape. Valid JSON that is no object comes back as an
// empty object, while 201 and 204 are failures here although they are successes in HTTP. Callers
// that expect such statuses use send(), which returns them.
TEST_F(JamfProClientTest, GetJSONJudgesStatusAndShape) {
    server.route("GET", "/api/v1/array", [](const StubRequest&) { return StubResponse::json("[1,2]"); });
    EXPECT_TRUE(await(client()->getJSON(QStringLiteral("/api/v1/array"))).isEmpty());

    for (int status : {201, 404}) {
        server.route("GET", "/api/v1/thing",
                     [status](const StubRequest&) { return StubResponse::json("{}", status); });
        EXPECT_EQ(failureOf(client()->getJSON(QStringLiteral("/api/v1/thing"))),
                  QStringLiteral("HTTP %1. {}").arg(status));
    }
    server.route("GET", "/api/v1/thing", [](const StubRequest&) { return StubResponse::text({}, 204); });
    // With no body there is nothing after the status, not even a trailing blank.
    EXPECT_EQ(failureOf(client()->getJSON(QStringLiteral("/api/v1/thing"))), QStringLiteral("HTTP 204."));

    server.route("GET", "/api/v1/thing", [](const StubRequest&) { return StubResponse::json("{not json"); });
    try {
        await(client()->getJSON(QStringLiteral("/api/v1/thing")));
        // Reached when nothing was thrown; without it the test would pass although the broken JSON
        // was accepted.
        ADD_FAILURE() << "no error";
    } catch (const JamfProError& e) {
        // The kind tells a malformed answer from a refused or failed request. The text is checked
        // for being present, not for its wording.
        EXPECT_EQ(e.kind(), JamfProError::Kind::json);
        EXPECT_FALSE(e.message().isEmpty());
    }
}

TEST_F(JamfProClientTest, QueryValuesKeepTheirPlusSigns) {
    server.route("GET", "/api/v1/computers-inventory",
                 [](const StubRequest&) { return StubResponse::json("{}"); });
    // Items are sent in the order given. The values hold the characters that have a meaning in a
    // query, so a wrongly escaped one would change the number of items or their content.
    const JamfProClient::QueryItems query{{QStringLiteral("filter"), QStringLiteral("name==\"a+b c\"")},
                                          {QStringLiteral("page-size"), QStringLiteral("1")},
                                          {QStringLiteral("section"), QStringLiteral("A&B=C")}};
    await(client()->getJSON(QStringLiteral("/api/v1/computers-inventory"), query));
    // value(0) yields a default request when the log is empty, so a missing request fails the
    // comparisons instead of reading out of range. The reference keeps that returned copy alive.
    const StubRequest& r = server.requestsTo("/api/v1/computers-inventory").value(0);
    // A bare "+" is commonly read as a space in a query, so it goes out as %2B and the space as
    // %20.
    EXPECT_EQ(r.query(), "filter=name%3D%3D%22a%2Bb%20c%22&page-size=1&section=A%26B%3DC");
    EXPECT_EQ(r.queryItem(QStringLiteral("filter")), QStringLiteral("name==\"a+b c\""));
}

TEST_F(JamfProClientTest, SendReturnsAnyStatusWithItsBody) {
    server.route("DELETE", "/api/v1/thing/7",
                 [](const StubRequest&) { return StubResponse::text("gone", 404); });
    // A 404 is a result here, not an exception, so the caller of send() must look at the status
    // itself.
    const auto gone = await(client()->send(QStringLiteral("DELETE"), QStringLiteral("/api/v1/thing/7")));
    EXPECT_EQ(gone.status, 404);
    EXPECT_EQ(gone.body, "gone");
    const StubRequest& del = server.requestsTo("/api/v1/thing/7").value(0);
    // No body was given, so no content type is announced for one.
    EXPECT_FALSE(del.hasHeader("content-type"));
    EXPECT_TRUE(del.body.isEmpty());

    server.route("POST", "/api/v1/thing",
                 [](const StubRequest&) { return StubResponse::json(R"({"id":"9"})", 201); });
    const auto made = await(client()->send(QStringLiteral("POST"), QStringLiteral("/api/v1/thing"),
                                           QJsonObject{{"name", "x"}, {"n", 1}}));
    EXPECT_EQ(made.status, 201);
    const StubRequest& post = server.requestsTo("/api/v1/thing").value(0);
    EXPECT_EQ(post.header("content-type"), "application/json");
    EXPECT_EQ(post.header("accept"), "application/json");
    // QJsonObject keeps its keys sorted, which puts "n" before "name" although it was inserted
    // second. The body is written compactly.
    EXPECT_EQ(post.body, R"({"n":1,"name":"x"})");
}

TEST_F(JamfProClientTest, RepliesThatAreNoHTTPAndTransportFailures) {
    // The server is reached but answers with no HTTP, or hangs up without answering.
    for (const StubResponse& reply : {StubResponse::garbage(), StubResponse::dropped()}) {
        server.route("GET", "/x", [reply](const StubRequest&) { return reply; });
        // The host was reached, so these count as an answer with status 0 and not as a transport
        // failure like the one below.
        EXPECT_EQ(failureOf(client()->send(QStringLiteral("GET"), QStringLiteral("/x"))),
                  QStringLiteral("HTTP 0. No HTTP response from Jamf Pro."));
    }

    // A closed port is a transport failure, reported with the transport's own text.
    quint16 closedPort = 0;
    {
        // The server lives just long enough to be given a port. Leaving the block closes it, so
        // the port was valid but nothing listens there.
        StubHttpServer gone;
        closedPort = gone.port();
    }
    try {
        // The temporary client lives until the end of the full expression, and so until await()
        // has returned or thrown.
        await(JamfProClient::create(QStringLiteral("http://127.0.0.1:%1").arg(closedPort), "a", "b",
                                    JamfProClient::sharedSession())
                  ->token());
        ADD_FAILURE() << "no error";
    } catch (const JamfProError& e) {
        EXPECT_EQ(e.kind(), JamfProError::Kind::transport);
        EXPECT_FALSE(e.message().isEmpty());
    }
}

TEST_F(JamfProClientTest, CredentialsNeverTravelInClear) {
    for (const char* address :
         {"http://jamf.example.com", "HTTP://10.0.0.5:8080", "http://127.example.com"}) {
        auto c = JamfProClient::create(QString::fromLatin1(address), "id", "secret",
                                       JamfProClient::sharedSession());
        EXPECT_EQ(
            failureOf(c->token()),
            QStringLiteral(
                "Refusing to send Jamf Pro credentials over plain HTTP. Use an https:// server address."))
            << address;
        // Asked through send() as well, so the refusal covers ordinary requests and not just the
        // token call.
        EXPECT_EQ(
            failureOf(c->send(QStringLiteral("GET"), QStringLiteral("/api/v1/thing"))),
            QStringLiteral(
                "Refusing to send Jamf Pro credentials over plain HTTP. Use an https:// server address."));
    }
    // Loopback in any spelling may use plain HTTP (the local stand-in servers do).
    server.route("GET", "/api/v1/thing", [](const StubRequest&) { return StubResponse::json("{}"); });
    // The stub listens on the loopback interface, so both names reach it, and the whole exchange
    // of token and request must succeed.
    for (const QString& host : {QStringLiteral("localhost"), QStringLiteral("127.0.0.1")})
        EXPECT_NO_THROW(
            await(JamfProClient::create(QStringLiteral("http://%1:%2").arg(host).arg(server.port()),
                                        server.clientID, server.clientSecret, JamfProClient::sharedSession())
                      ->getJSON(QStringLiteral("/api/v1/thing"))));
}

TEST_F(JamfProClientTest, InvalidAddressesSendNothing) {
    // Blank input has no host, 99999 lies above the highest port 65535, and a host can't hold a
    // space. create() accepts them all; the error comes with the first request.
    for (const char* address : {"", "   ", "https://jamf.example.com:99999", "https://jamf example.com"}) {
        auto c = JamfProClient::create(QString::fromLatin1(address), "id", "secret",
                                       JamfProClient::sharedSession());
        EXPECT_EQ(failureOf(c->getJSON(QStringLiteral("/api/v1/thing"))),
                  QStringLiteral("Invalid Jamf Pro URL."))
            << address;
    }
    // Here the server is fine and the path is not: a raw space must already be escaped, as
    // pathSegment() does.
    EXPECT_EQ(failureOf(client()->getJSON(QStringLiteral("/api/v1/a thing"))),
              QStringLiteral("Invalid Jamf Pro URL."));
    // The log is empty even of token requests, so the address and the path are checked before the
    // credentials are sent.
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(JamfProClientTest, RedirectsToAnotherOriginAreNotFollowed) {
    // A second server on another port is another origin, even on the same machine.
    StubHttpServer elsewhere;
    elsewhere.routePrefix("GET", "/", [](const StubRequest&) { return StubResponse::json("{}"); });
    const QByteArray target = elsewhere.baseURL().toUtf8() + "/api/v1/thing";
    server.route("GET", "/api/v1/moved", [&](const StubRequest&) { return StubResponse::redirect(target); });
    // The redirect itself becomes the error. Following it would hand the bearer token to the other
    // server.
    EXPECT_EQ(failureOf(client()->getJSON(QStringLiteral("/api/v1/moved"))), QStringLiteral("HTTP 302."));
    EXPECT_TRUE(elsewhere.requests().isEmpty());

    // A redirect on the same server is followed, still authorised.
    server.route("GET", "/api/v1/moved",
                 [](const StubRequest&) { return StubResponse::redirect("/api/v1/thing"); });
    EXPECT_TRUE(await(client()->getJSON(QStringLiteral("/api/v1/moved"))).value("ok").toBool());
    // Compared with the last token issued, not a fixed name, because the two client() calls in
    // this test each fetched their own.
    EXPECT_EQ(server.requests().last().header("authorization"), "Bearer " + server.lastToken.toUtf8());
}

// Both requests start before either is awaited, while the client has no token. It may fetch one
// for both or one for each, so the count is accepted at 1 or 2, but neither request may go out
// unauthorised.
TEST_F(JamfProClientTest, ConcurrentRequestsOnAFreshClientBothSucceed) {
    server.route("GET", "/api/v1/slow", [this](const StubRequest& r) {
        StubResponse ok = StubResponse::json(R"({"ok":true})");
        // The delay keeps the first answer from arriving at once, so the requests can overlap.
        ok.delayMs = 10;
        return server.authorised(r) ? ok : StubResponse::json("{}", 401);
    });
    auto c = client();
    auto a = c->getJSON(QStringLiteral("/api/v1/slow"));
    auto b = c->getJSON(QStringLiteral("/api/v1/slow"));
    EXPECT_TRUE(await(std::move(a)).value("ok").toBool());
    EXPECT_TRUE(await(std::move(b)).value("ok").toBool());
    EXPECT_GE(server.tokensIssued, 1);
    EXPECT_LE(server.tokensIssued, 2);
}

TEST_F(JamfProClientTest, AFailureLeavesTheClientUsable) {
    auto c = client();
    await(c->getJSON(QStringLiteral("/api/v1/thing")));
    server.route("GET", "/api/v1/thing", [](const StubRequest&) { return StubResponse::json("{}", 401); });
    // The 401 goes to the caller; the client doesn't fetch a token and repeat the request on its
    // own. A hidden retry would raise the count of 2 checked below.
    EXPECT_EQ(failureOf(c->getJSON(QStringLiteral("/api/v1/thing"))), QStringLiteral("HTTP 401. {}"));
    // The refused token is dropped, so the next request asks for a new one.
    server.route("GET", "/api/v1/thing",
                 [](const StubRequest&) { return StubResponse::json(R"({"ok":true})"); });
    EXPECT_TRUE(await(c->getJSON(QStringLiteral("/api/v1/thing"))).value("ok").toBool());
    EXPECT_EQ(server.tokensIssued, 2);
    EXPECT_EQ(server.requests().last().header("authorization"), "Bearer token-2");
    // Other refusals keep it.
    server.route("GET", "/api/v1/thing", [](const StubRequest&) { return StubResponse::json("{}", 403); });
    EXPECT_EQ(failureOf(c->getJSON(QStringLiteral("/api/v1/thing"))), QStringLiteral("HTTP 403. {}"));
    EXPECT_EQ(failureOf(c->getJSON(QStringLiteral("/api/v1/thing"))), QStringLiteral("HTTP 403. {}"));
    // Two refusals with 403 cost no token: the status says the token is known but lacks the right,
    // so a new one wouldn't help.
    EXPECT_EQ(server.tokensIssued, 2);
}

TEST_F(JamfProClientTest, AnswersAreReadWithinTheirSizeAndIdleBounds) {
    // limits() returns a reference to settings shared by the clients, so the old values are kept
    // here and restored at the end for the tests that follow.
    const JamfProClient::Limits saved = JamfProClient::limits();
    // Only the stall waits for the short idle bound; the others keep a long one, so a
    // loaded machine's pause between two pieces never reads as a stall.
    const int patient = 60000;
    // In order: the bound for answers in bytes, the bound for images in bytes, and the idle time
    // in milliseconds.
    JamfProClient::limits() = {1024 * 1024, 2 * 1024 * 1024, patient};
    // The second case is one byte over the bound, 1048577 bytes. The third announces 400 bytes and
    // closes after the 10 of {"ok":true, so the message can name both numbers. The last keeps the
    // connection open, and 200 ms appear as 0.2 s.
    const struct {
        StubResponse reply;
        int idleMs;
        QString message;
    } cases[] = {
        {StubResponse::endlessBlanks(), patient, "Jamf Pro's answer is larger than 1 MB."},
        {StubResponse::json(QByteArray(1024 * 1024 + 1, ' ')), patient,
         "Jamf Pro's answer is larger than 1 MB."},
        {StubResponse::cutShort(R"({"ok":true)", 400), patient,
         "Jamf Pro's answer broke off after 10 of 400 bytes."},
        {StubResponse::stalled(R"({"ok":)", 400), 200, "Jamf Pro stopped answering (no data for 0.2 s)."},
    };
    for (const auto& c : cases) {
        // Set before the request of each case, since the idle bound differs between them.
        JamfProClient::limits().idleMs = c.idleMs;
        server.route("GET", "/api/v1/big", [reply = c.reply](const StubRequest&) { return reply; });
        EXPECT_EQ(failureOf(client()->getJSON(QStringLiteral("/api/v1/big"))), c.message);
        // send() must stop at the same bounds with the same texts, although it doesn't judge
        // status or JSON.
        EXPECT_EQ(failureOf(client()->send(QStringLiteral("GET"), QStringLiteral("/api/v1/big"))), c.message);
    }
    // The last case left the idle bound at 200 ms, too short for the large answers below.
    JamfProClient::limits().idleMs = patient;
    // An answer within the bound is read whole, in however many pieces it comes.
    QByteArray large = "{\"pad\":\"" + QByteArray(900 * 1024, 'x') + "\"}";
    server.route("GET", "/api/v1/big", [&](const StubRequest&) { return StubResponse::json(large); });
    // The answer is 900 * 1024 + 10 = 921610 bytes with its wrapping, below the bound of 1048576.
    // Comparing the length of the value shows that no piece was lost.
    EXPECT_EQ(await(client()->getJSON(QStringLiteral("/api/v1/big"))).value("pad").toString().size(),
              900 * 1024);
    // Icon downloads have a bound of their own.
    server.routePrefix("GET", "/img/", [&](const StubRequest& r) {
        return r.path() == "/img/endless" ? StubResponse::endlessBlanks() : StubResponse::text(large, 200);
    });
    EXPECT_EQ(await(client()->downloadImage(server.baseURL() + "/img/ok")).size(), large.size());
    // The text names 2 MB, so the image bound applied and not the 1 MB one for answers.
    EXPECT_EQ(failureOf(client()->downloadImage(server.baseURL() + "/img/endless")),
              QStringLiteral("Jamf Pro's answer is larger than 2 MB."));
    JamfProClient::limits() = saved;
}

} // namespace

// The host shown to the user must be the host a request goes to. For each address of the shared
// table, serverHost() is compared with the URL the client really forms; an address without a
// usable host must give no host and no request.
TEST(JamfProServerHost, TheHostIsTheOneTheRequestsReach) {
    for (const ServerAddress& a : serverAddresses()) {
        SCOPED_TRACE(a.text);
        EXPECT_EQ(JamfProClient::serverHost(a.typed()), a.expected());
        // Without a host the normalised text stands in, so there is still something to show.
        EXPECT_EQ(JamfProClient::hostOrAddress(a.typed()),
                  a.expected().value_or(JamfProClient::normalize(a.typed())));
        auto client = JamfProClient::create(a.typed(), "id", "secret", JamfProClient::sharedSession());
        if (a.expected()) {
            EXPECT_EQ(client->authorisedURL(QStringLiteral("/api/v1/thing")).host(), *a.expected());
        } else {
            // authorisedURL() throws straight from the call, so no await() is needed.
            try {
                client->authorisedURL(QStringLiteral("/api/v1/thing"));
                ADD_FAILURE() << "a request was formed";
            } catch (const JamfProError& e) {
                EXPECT_EQ(e.message(), QStringLiteral("Invalid Jamf Pro URL."));
            }
        }
    }
}
