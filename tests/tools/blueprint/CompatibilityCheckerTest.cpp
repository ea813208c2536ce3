/*
 * Tests the check that tries a profile as a temporary blueprint and turns Jamf's answer into a
 * verdict. The fixture serves profiles from a map and lets each test decide which creates are
 * accepted, recording the payload types of each attempt. From that record the tests can tell a
 * retry without the disabled types from a search one payload at a time, and count the deletions
 * that clean up. The error explanations and the CSV export are tested last, without a server.
 */
#include "BlueprintTestSupport.h"

#include "tools/blueprint/CompatibilityChecker.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>

using namespace blueprinttest;
using V = CompatibilityResult::Verdict;

namespace {

// A payload with nothing but its type. Several can be joined with +, since classicDetail puts the
// text inside an array.
QString payload(const QString& type) {
    return QStringLiteral("<dict><key>PayloadType</key><string>") + type + QStringLiteral("</string></dict>");
}

class CompatibilityCheckerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The map is looked up when a request arrives, so tests can add profiles after set-up. An
        // id that isn't in it is answered with 404 "missing".
        server.routePrefix("GET", "/proclassic/osxconfigurationprofiles/id/", [this](const StubRequest& r) {
            const QByteArray id = r.path().mid(r.path().lastIndexOf('/') + 1);
            if (!profiles.contains(id))
                return StubResponse::text("missing", 404);
            StubResponse response = StubResponse::text(profiles.value(id), 200);
            response.delayMs = readDelayMs;
            return response;
        });
    }
    // Answers every create with `decide`, falling back on the stand-in's own route.
    void onCreate(std::function<std::optional<StubResponse>(const QStringList&)> decide) {
        server.route("POST", "/blueprints/v1/blueprints", [this, decide](const StubRequest& r) {
            // Recorded before the decision, so refused attempts are in the list as well.
            creates << sentTypes(r);
            // No answer from decide means the create is accepted: the body is stored under the
            // next id, such as bp1, so that the later DELETE has something to remove. Refusals use
            // up no number.
            if (auto answer = decide(sentTypes(r)))
                return *answer;
            const QString id = "bp" + QString::number(server.nextBlueprint++);
            server.blueprints.insert(id, QJsonDocument::fromJson(r.body).object());
            return StubResponse::json(QJsonDocument(QJsonObject{{"id", id}}).toJson(), 201);
        });
    }
    CompatibilityResult check(const QByteArray& id) {
        return await(CompatibilityChecker::check(clientFor(server), id, "group-1"));
    }
    // Counts over the whole life of the server, not for one check.
    int deletes() const {
        return int(std::count_if(server.requests().cbegin(), server.requests().cend(),
                                 [](const StubRequest& r) { return r.method == "DELETE"; }));
    }

    PlatformStubServer server;
    QMap<QByteArray, QByteArray> profiles;
    // One entry per create, in the order sent; each entry lists the payload types of that attempt.
    QList<QStringList> creates;
    int readDelayMs = 0;
};

// The sentence is the same for each type that is refused, so the tests put the type's name in
// front of it.
const QString dockDisabled = "Jamf blueprints don't accept this payload type. Keep it in a Jamf Pro profile.";

} // namespace

TEST_F(CompatibilityCheckerTest, ProfilesThatCannotMoveSendNothing) {
    profiles["1"] = classicDetail("Empty", "");
    profiles["2"] = classicDetail("Refused", payload("com.apple.mdm") + payload("com.apple.mdm") +
                                                 payload("com.apple.font"));
    const CompatibilityResult empty = check("1");
    EXPECT_EQ(empty.verdict, V::cannotMove);
    EXPECT_EQ(empty.why, QStringList{"The profile has no payloads."});
    const CompatibilityResult refused = check("2");
    EXPECT_EQ(refused.verdict, V::cannotMove);
    EXPECT_EQ(refused.why,
              (QStringList{"com.apple.mdm: " + dockDisabled, "com.apple.font: " + dockDisabled}));
    // The type list keeps both com.apple.mdm payloads, whereas the reasons above name that type
    // once.
    EXPECT_EQ(refused.payloadTypes, (QStringList{"com.apple.mdm", "com.apple.mdm", "com.apple.font"}));
    // Types known to be refused are sorted out beforehand, so not even a temporary blueprint is
    // created.
    EXPECT_TRUE(server.requestsTo("/blueprints/v1/blueprints").isEmpty());
}

TEST_F(CompatibilityCheckerTest, AcceptedProfileIsDeletedAtOnceAndNamesItsNativeOption) {
    profiles["3"] = classicDetail("PPPC", payload("com.apple.TCC.configuration-profile-policy"));
    onCreate([](const QStringList&) { return std::nullopt; });
    const CompatibilityResult r = check("3");
    EXPECT_EQ(
        r, (CompatibilityResult{"3",
                                "PPPC",
                                V::readyNative,
                                {"Jamf accepted every payload.",
                                 "com.apple.TCC.configuration-profile-policy: consider the macOS 27 Privacy "
                                 "declaration (for Accessibility, Camera, Microphone, Bluetooth) instead."},
                                {"com.apple.TCC.configuration-profile-policy"}}));
    // The create was accepted, so an empty store means that the temporary blueprint has been
    // deleted again.
    EXPECT_TRUE(server.blueprints.isEmpty());
    EXPECT_TRUE(server.deployed.isEmpty());
    const QJsonObject sent =
        QJsonDocument::fromJson(server.requestsTo("/blueprints/v1/blueprints")[0].body).object();
    EXPECT_EQ(sent["name"], "Tessellon check PPPC");
    EXPECT_EQ(sent["description"], "Temporary compatibility check, deleted automatically");
    EXPECT_EQ(sent["scope"].toObject()["deviceGroups"], QJsonArray{"group-1"});
}

TEST_F(CompatibilityCheckerTest, DisabledTypesAreTakenOutAndTheRestSentAgain) {
    profiles["4"] = classicDetail("Mixed", payload("com.apple.dock") + payload("com.apple.wifi.managed"));
    // Refuses as long as the Dock payload is there and names it, so the second attempt, without
    // it, goes through.
    onCreate([](const QStringList& types) -> std::optional<StubResponse> {
        if (types.contains("com.apple.dock"))
            return StubResponse::json(R"({"errors":[{"description":"Payload disabled: com.apple.dock"}]})",
                                      400);
        return std::nullopt;
    });
    const CompatibilityResult r = check("4");
    EXPECT_EQ(creates,
              (QList<QStringList>{{"com.apple.dock", "com.apple.wifi.managed"}, {"com.apple.wifi.managed"}}));
    EXPECT_EQ(r.verdict, V::partial);
    EXPECT_EQ(r.why, (QStringList{"The rest of the profile is ready.", "com.apple.dock: " + dockDisabled}));
    // Two creates but one deletion, because the refused attempt left no blueprint behind.
    EXPECT_EQ(deletes(), 1);
}

TEST_F(CompatibilityCheckerTest, DisabledOutcomesThatDecideOtherVerdicts) {
    profiles["5"] = classicDetail("Dock", payload("com.apple.dock"));
    profiles["6"] = classicDetail("Wifi", payload("com.apple.wifi.managed"));
    onCreate([](const QStringList& types) -> std::optional<StubResponse> {
        if (types.contains("com.apple.dock"))
            return StubResponse::json("Payload disabled: com.apple.dock", 400);
        return StubResponse::json("Payload disabled: com.apple.font", 400);
    });
    // Every included type disabled: nothing can move.
    const CompatibilityResult all = check("5");
    EXPECT_EQ(all.verdict, V::cannotMove);
    EXPECT_EQ(all.why, QStringList{"com.apple.dock: " + dockDisabled});
    // A disabled type the profile doesn't have removes nothing: the same body is
    // not sent again, and what Jamf refused is never called ready.
    creates.clear();
    const CompatibilityResult absent = check("6");
    EXPECT_EQ(creates.size(), 1);
    EXPECT_EQ(absent.verdict, V::needsFix);
    EXPECT_EQ(absent.why, (QStringList{"Jamf rejected the profile.", "com.apple.font: " + dockDisabled}));
}

TEST_F(CompatibilityCheckerTest, ARefusalStillStandingAfterTheLastAttemptNeedsAFix) {
    profiles["12"] =
        classicDetail("Four", payload("com.apple.dock") + payload("com.apple.finder") +
                                  payload("com.apple.airplay") + payload("com.apple.wifi.managed"));
    // Each attempt names one more disabled type; the fourth payload is never accepted.
    onCreate([](const QStringList& types) -> std::optional<StubResponse> {
        return StubResponse::json(QStringLiteral(R"({"errors":[{"description":"Payload disabled: %1"}]})")
                                      .arg(types.first())
                                      .toUtf8(),
                                  400);
    });
    const CompatibilityResult r = check("12");
    EXPECT_EQ(creates.size(), 3);
    EXPECT_EQ(creates.last(), (QStringList{"com.apple.airplay", "com.apple.wifi.managed"}));
    // Wi-Fi was never named as disabled, but it was never accepted either, so the result must not
    // be called partial.
    EXPECT_EQ(r.verdict, V::needsFix);
    ASSERT_FALSE(r.why.isEmpty());
    EXPECT_EQ(r.why.first(),
              "Jamf doesn't allow com.apple.airplay in blueprints. Keep it in a Jamf Pro profile.");
    EXPECT_EQ(deletes(), 0);
}

TEST_F(CompatibilityCheckerTest, UnnamedRefusalIsNarrowedDownOnePayloadAtATime) {
    profiles["7"] = classicDetail("Three", payload("com.apple.dock") + payload("com.example.custom") +
                                               payload("com.apple.finder"));
    onCreate([](const QStringList& types) -> std::optional<StubResponse> {
        // Refuses any group of payloads, and the custom one on its own, without saying which
        // payload is at fault.
        if (types.size() > 1 || types == QStringList{"com.example.custom"})
            return StubResponse::json(R"({"errors":[{"field":"name","description":"bad"}]})", 400);
        return std::nullopt;
    });
    const CompatibilityResult r = check("7");
    // One create with all three payloads, then one for each alone, makes four. Dock and Finder are
    // accepted alone, hence two deletions.
    EXPECT_EQ(creates.size(), 4);
    EXPECT_EQ(deletes(), 2);
    EXPECT_EQ(r.verdict, V::needsFix);
    EXPECT_EQ(r.why, QStringList{
                         "com.example.custom: custom settings (a preference domain, not an Apple payload). "
                         "Jamf's blueprint profile component doesn't take it; keep it in Jamf Pro or rebuild "
                         "it another way."});
}

TEST_F(CompatibilityCheckerTest, RefusedTogetherButAcceptedAlone) {
    profiles["8"] = classicDetail("Pair", payload("com.apple.dock") + payload("com.apple.finder"));
    // Captured by reference, so the second check gets a different refusal from the same route.
    QByteArray refusal = "not json";
    onCreate([&](const QStringList& types) -> std::optional<StubResponse> {
        if (types.size() > 1)
            return StubResponse::json(refusal, 400);
        return std::nullopt;
    });
    EXPECT_EQ(check("8").why,
              QStringList{"Jamf rejected the payloads together but accepted each one alone."});
    // Once the refusal can be read, its own reason replaces the general sentence. The error has no
    // description, so its code is used: "scope: conflict".
    refusal = R"({"errors":[{"field":"scope","code":"conflict"}]})";
    const CompatibilityResult r = check("8");
    EXPECT_EQ(r.verdict, V::needsFix);
    EXPECT_EQ(r.why, QStringList{"scope: conflict"});
}

TEST_F(CompatibilityCheckerTest, SingleRefusedPayloadAndFailuresOfTheCheckItself) {
    profiles["9"] = classicDetail("One", payload("com.apple.dock"));
    // Changed between the checks to switch the same route from a refusal to a server error and
    // then to acceptance.
    int createStatus = 400;
    onCreate([&](const QStringList&) -> std::optional<StubResponse> {
        if (createStatus == 201)
            return std::nullopt;
        return StubResponse::json("{}", createStatus);
    });
    const CompatibilityResult one = check("9");
    EXPECT_EQ(one.verdict, V::needsFix);
    // The body "{}" explains nothing, so a general sentence about the only payload stands in for a
    // reason.
    EXPECT_EQ(one.why,
              QStringList{"com.apple.dock: Jamf rejected this payload's settings. Open it in Jamf Pro and "
                          "check its required fields."});

    // A 400 says something about the profile, while a 500 says only that the check didn't work.
    // The verdict is therefore failed, not needsFix.
    createStatus = 500;
    const CompatibilityResult serverError = check("9");
    EXPECT_EQ(serverError.verdict, V::failed);
    EXPECT_EQ(serverError.why, QStringList{"HTTP 500. {}"});

    createStatus = 201;
    server.routePrefix("DELETE", "/blueprints/v1/blueprints/",
                       [](const StubRequest&) { return StubResponse::text("", 500); });
    const CompatibilityResult undeleted = check("9");
    // The profile was accepted, but a blueprint was left behind, so the result is failed and gives
    // its id for deleting by hand. It is bp1, as the earlier refusals took no number.
    EXPECT_EQ(undeleted.verdict, V::failed);
    EXPECT_EQ(undeleted.why,
              QStringList{"Jamf accepted it, but the temporary blueprint bp1 couldn't be deleted. "
                          "Delete it in Jamf."});

    const CompatibilityResult unreadable = check("404");
    // The profile could not be read, so its name falls back on the id and the list of payload
    // types is empty.
    EXPECT_EQ(unreadable, (CompatibilityResult{"404", "Profile 404", V::failed, {"HTTP 404. missing"}, {}}));
}

TEST_F(CompatibilityCheckerTest, RunChecksAtMostFourAtOnceAndDeliversEveryResult) {
    QStringList ids;
    for (int i = 1; i <= 9; ++i) {
        ids << QString::number(i);
        // Profiles without payloads lead to no create, so each check costs a single read and the
        // counting below stays simple.
        profiles[QByteArray::number(i)] = classicDetail("P" + QString::number(i), "");
    }
    // The delay makes reads overlap; with instant answers each might finish before the next began.
    readDelayMs = 20;
    int delivered = 0, maxInFlight = 0;
    // Token requests are taken off, which leaves the profile reads received so far.
    const auto reads = [&] { return int(server.requests().size()) - int(server.tokenRequests().size()); };
    QSet<QString> seen;
    await(CompatibilityChecker::run(clientFor(server), ids, "g", [&](const CompatibilityResult& r) {
        // Measured before this result is counted as delivered. With four reads received and none
        // delivered it gives 4; if the limit were broken, a fifth read would give 5.
        maxInFlight = std::max(maxInFlight, reads() - delivered);
        ++delivered;
        seen.insert(r.id);
    }));
    EXPECT_EQ(delivered, 9);
    EXPECT_EQ(seen.size(), 9);
    EXPECT_LE(maxInFlight, 4);
    // The upper limit alone would also hold if the checks ran one after another, so at least two
    // must have overlapped.
    EXPECT_GE(maxInFlight, 2);

    bool called = false;
    // An empty list has to finish without calling back, rather than wait for a first result.
    await(CompatibilityChecker::run(clientFor(server), {}, "g",
                                    [&](const CompatibilityResult&) { called = true; }));
    EXPECT_FALSE(called);
}

TEST(JamfErrorExplainerTest, Sentences) {
    // Stands for the components of the request that was refused. Indexes in an error's field path
    // are looked up here, so payloadContent[1] leads to the Wi-Fi payload.
    const QVariantList components{
        QVariantMap{{"identifier", "com.jamf.ddm-configuration-profile"},
                    {"configuration",
                     QVariantMap{{"payloadContent",
                                  QVariantList{QVariantMap{{"payloadType", "com.apple.dock"}},
                                               QVariantMap{{"payloadType", "com.apple.wifi.managed"}}}}}}}};
    const struct {
        const char* body;
        std::optional<QString> sentence;
    } cases[] = {
        {R"({"errors":[]})", std::nullopt},
        {R"([1])", std::nullopt},
        {R"({"errors":[{"field":"steps[0].components[5].name","description":"must not be null"}]})",
         "steps[0].components[5].name: is required"},
        {R"({"errors":[{"field":"steps[0].components[0].configuration.payloadContent[1].PayloadIdentifier",)"
         R"("description":"must not be blank"}]})",
         "The Wi-Fi payload (com.apple.wifi.managed) was rejected: PayloadIdentifier is required. Fix it in "
         "the "
         "source profile, or remove that payload."},
        {R"({"errors":[{"field":"steps[0].components[0].configuration.payloadDisplayName",)"
         R"("description":"size must be between 1 and 255"},{"description":"Payload disabled: com.apple.dock"},)"
         R"({"code":"Payload disabled: com.x"},{}]})",
         "The com.jamf.ddm-configuration-profile component was rejected: payloadDisplayName needs at least "
         "one value.\n"
         "Jamf doesn't allow the Dock payload (com.apple.dock) in blueprints. Keep it in a Jamf Pro "
         "profile.\n"
         "Jamf doesn't allow com.x in blueprints. Keep it in a Jamf Pro profile.\n"
         "invalid"},
        {R"({"errors":[{"field":"components[99999999999].x","description":"d"}]})",
         "components[99999999999].x: d"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JamfErrorExplainer::explain(c.body, components), c.sentence) << c.body;
}

TEST(CompatibilityCheckerCSVTest, FieldsAreQuotedOnlyWhenNeeded) {
    using CompatibilityChecker::csv;
    // The header ends with a line break even without rows, but the last row has none after it, as
    // the rows are joined rather than each ended.
    EXPECT_EQ(csv({}), "Profile ID,Profile,Verdict,Payloads,Details\n");
    EXPECT_EQ(csv({{"1", "Plain", V::ready, {"ok"}, {"a", "b"}},
                   {"2", "Say \"hi\", now", V::readyNative, {"x", "y\nz"}, {}},
                   {"3", "", V::failed, {}, {}},
                   {"4", "Old\rMac", V::partial, {}, {}}}),
              "Profile ID,Profile,Verdict,Payloads,Details\n"
              "1,Plain,Ready,a b,ok\n"
              "2,\"Say \"\"hi\"\", now\",\"Ready, native option\",,\"x | y\nz\"\n"
              "3,,Couldn't check,,\n"
              "4,\"Old\rMac\",Partly,,");
    // Reads a verdict back from its CSV label, which must match exactly, including case.
    EXPECT_EQ(CompatibilityResult::verdictFrom("Partly"), V::partial);
    EXPECT_FALSE(CompatibilityResult::verdictFrom("partly"));
}
