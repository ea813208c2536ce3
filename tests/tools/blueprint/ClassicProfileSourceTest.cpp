/*
 * Checks how Classic API profiles are read: first the XML parsing on plain strings, then listing,
 * reading and unscoping through a client and a stub server. The parsing tests need no network. The
 * client tests set a stub route, await the call and then look at both the result and the recorded
 * request. Expected failures are caught and returned as values, so their status and body can be
 * compared.
 */
#include "BlueprintTestSupport.h"

#include "support/AwaitTask.h"
#include "support/JamfSampleInventory.h"
#include "tools/blueprint/ClassicProfileSource.h"

#include <gtest/gtest.h>

using namespace blueprinttest;

namespace {

// Awaits the task and hands back the failure it throws. A task that succeeds gives a marker
// failure instead, so the caller's comparison fails with a readable text; other exceptions pass
// through.
template <typename T> PlatformClient::Failure failureOf(QCoro::Task<T>&& task) {
    try {
        await(std::move(task));
    } catch (const PlatformClient::Failure& e) {
        return e;
    }
    return PlatformClient::Failure::invalid(QStringLiteral("<no failure>"));
}

} // namespace

TEST(ClassicProfileXMLTest, ListKeepsDocumentOrderAndDecodesAmpersandsLast) {
    const auto entries = ClassicProfileXML::list(QStringLiteral(
        "<os_x_configuration_profiles><size>2</size><os_x_configuration_profile><id>7</id><name>b</name>"
        "</os_x_configuration_profile><os_x_configuration_profile>\n <id>3</id>\n <name>A &amp;lt; B</name>"
        "</os_x_configuration_profile></os_x_configuration_profiles>"));
    // The entries stay as 7, then 3, so parsing does not sort; the line breaks around the second
    // entry's tags don't matter either.
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0], (ClassicProfileXML::Entry{"7", "b"}));
    // The source holds "&amp;lt;". Decoding the ampersand last gives "&lt;" and stops there;
    // decoding it first would go on to turn that into "<".
    EXPECT_EQ(entries[1], (ClassicProfileXML::Entry{"3", "A &lt; B"}));
}

TEST(ClassicProfileXMLTest, DetailReadsNamePayloadsAndOnlyTheCoreScopeAsTargets) {
    const SourceProfile p = ClassicProfileXML::detail(fixture("classic-profile.xml"), "12");
    EXPECT_EQ(p.id, "12");
    EXPECT_EQ(p.name, "Wi-Fi & Dock");
    ASSERT_EQ(p.payloads.size(), 2);
    EXPECT_EQ(p.payloads[0].value("SSID_STR"), ConfigValue("Office"));
    EXPECT_FALSE(p.fromFile);
    // The limitations' empty children appear again inside the exclusions; cutting
    // must not take the exclusions' group out of the wrong place.
    EXPECT_EQ(p.scope, (SourceScope{true, {"Sales & Ops", "Lab"}, 1, 0, 1}));
    // The summary follows the order of the fields and leaves out the limitations, because their
    // count is 0.
    EXPECT_EQ(p.scope.summary(), "all computers, 2 groups, 1 computer directly, 1 exclusion");
}

TEST(ClassicProfileXMLTest, DetailFallsBackWithoutGeneralOrOnMultilineNameOrBadPlist) {
    for (const QString& xml :
         {QStringLiteral("<os_x_configuration_profile/>"),
          QStringLiteral("<general><name>two\nlines</name><payloads>&lt;plist</payloads></general>")}) {
        // Neither text has a usable name: one has none and the other is split over two lines. Both
        // fall back on "Profile " and the id, and a property list that can't be read counts as no
        // payloads.
        const SourceProfile p = ClassicProfileXML::detail(xml, "4");
        EXPECT_EQ(p.name, "Profile 4") << xml.toStdString();
        EXPECT_TRUE(p.payloads.isEmpty());
        EXPECT_EQ(p.scope.summary(), "Not scoped");
    }
    const SourceProfile one =
        ClassicProfileXML::detail("<scope><all_computers>1</all_computers></scope>", "5");
    // The value "1" is not taken as true here.
    EXPECT_FALSE(one.scope.allComputers);
}

TEST(ClassicProfileXMLTest, AllAndSectionCaptures) {
    // With a group in the pattern the result is what the group captured; without one, as below, it
    // is the whole match.
    EXPECT_EQ(ClassicProfileXML::all("Payload disabled: ([A-Za-z0-9._-]+)",
                                     "Payload disabled: com.apple.dock; Payload disabled: com.apple.font"),
              (QStringList{"com.apple.dock", "com.apple.font"}));
    EXPECT_EQ(ClassicProfileXML::all("<id>\\d+</id>", "<id>1</id><id>2</id>"),
              (QStringList{"<id>1</id>", "<id>2</id>"}));
    // The content may span lines, and the match ends at the first closing tag, so the second <a>
    // is not drawn in.
    EXPECT_EQ(ClassicProfileXML::section("a", "<a>x\ny</a><a>z</a>"), QString("x\ny"));
    EXPECT_FALSE(ClassicProfileXML::section("b", "<a>x</a>"));
}

TEST(SourceScopeTest, Summaries) {
    // The scope fields are: all computers, group names, then the numbers of direct computers,
    // limitations and exclusions. {false, {"G"}, 3, 0, 0} therefore reads "1 group, 3 computers
    // directly", with zero parts left out and the plural following the number.
    const struct {
        SourceScope scope;
        const char* text;
    } cases[] = {
        {{}, "Not scoped"},
        {{false, {"G"}, 3, 0, 0}, "1 group, 3 computers directly"},
        {{false, {}, 0, 2, 1}, "2 limitations, 1 exclusion"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.scope.summary(), c.text);
}

class ClassicProfilesTest : public ::testing::Test {
protected:
    // Must stay above the client, whose initializer reads the server's address and credentials;
    // members are initialized in the order they are declared.
    PlatformStubServer server;
    std::shared_ptr<PlatformClient> client = clientFor(server);
};

TEST_F(ClassicProfilesTest, ListGoesThroughTheGatewayAndSortsIgnoringCaseStably) {
    server.route("GET", "/proclassic/osxconfigurationprofiles", [](const StubRequest&) {
        return StubResponse::text(
            "<os_x_configuration_profiles>"
            "<os_x_configuration_profile><id>7</id><name>b</name></os_x_configuration_profile>"
            "<os_x_configuration_profile><id>8</id><name>B</name></os_x_configuration_profile>"
            "<os_x_configuration_profile><id>3</id><name>A</name></os_x_configuration_profile>"
            "</os_x_configuration_profiles>",
            200);
    });
    const auto entries = await(ClassicProfiles::list(client));
    // "b" and "B" are equal when case is ignored, so they keep the order in which they were
    // served, 7 before 8.
    EXPECT_EQ(entries, (QList<ClassicProfileXML::Entry>{{"3", "A"}, {"7", "b"}, {"8", "B"}}));
    const StubRequest get = server.requestsTo("/proclassic/osxconfigurationprofiles").at(0);
    EXPECT_EQ(get.header("accept"), "application/xml");
    EXPECT_EQ(get.header("x-environment-id"), "env-1");
    EXPECT_TRUE(get.header("authorization").startsWith("Bearer "));
}

TEST_F(ClassicProfilesTest, RefusedReadsFailWithStatusAndBody) {
    server.route("GET", "/proclassic/osxconfigurationprofiles",
                 [](const StubRequest&) { return StubResponse::text("nope", 500); });
    const auto failure = failureOf(ClassicProfiles::list(client));
    EXPECT_EQ(failure.status(), 500);
    EXPECT_EQ(failure.body(), "nope");
    // An identifier is one path segment, never a path of its own.
    server.routePrefix("GET", "/proclassic/osxconfigurationprofiles/id/", [](const StubRequest&) {
        return StubResponse::text("<os_x_configuration_profile/>", 200);
    });
    await(ClassicProfiles::profile(client, "1/../2"));
    // The slashes are sent as %2F, so "1/../2" stays a single segment and can't lead to profile 2.
    EXPECT_EQ(server.requests().last().path(), "/proclassic/osxconfigurationprofiles/id/1%2F..%2F2");
}

// Both routes capture these variables by reference, so assigning to one changes the next answer
// without registering the route again.
TEST_F(ClassicProfilesTest, UnscopePutsTheEmptyScopeAndChecksTheReadBack) {
    QByteArray readBack = "<os_x_configuration_profile><scope><all_computers>false</all_computers></scope>"
                          "</os_x_configuration_profile>";
    int putStatus = 201;
    server.route("PUT", "/proclassic/osxconfigurationprofiles/id/9",
                 [&](const StubRequest&) { return StubResponse::text("<p/>", putStatus); });
    server.route("GET", "/proclassic/osxconfigurationprofiles/id/9",
                 [&](const StubRequest&) { return StubResponse::text(readBack, 200); });
    await(ClassicProfiles::unscope(client, "9"));
    // The first request to this path is the PUT; the read that checks it goes to the same path
    // afterwards.
    const StubRequest put = server.requestsTo("/proclassic/osxconfigurationprofiles/id/9").at(0);
    EXPECT_EQ(put.method, "PUT");
    EXPECT_EQ(put.body.size(), 510);
    EXPECT_EQ(put.body, ClassicProfileXML::emptyScopeBody);
    EXPECT_EQ(put.header("content-type"), "application/xml; charset=utf-8");

    readBack = "<scope><limitations><users><user><id>1</id></user><user><id>2</id></user></users></"
               "limitations></scope>";
    const auto stillScoped = failureOf(ClassicProfiles::unscope(client, "9"));
    // The status is that of a successful answer, yet the call fails, because the profile read back
    // still has two limited users.
    EXPECT_EQ(stillScoped.status(), 200);
    EXPECT_EQ(stillScoped.body(),
              "Jamf Pro accepted the change, but the profile still reads back as scoped: 2 limitations.");

    // The profile still reads back as scoped here, but that failure would carry 200. Getting 204
    // shows that the PUT's own status was turned down, though it is in the 2xx range.
    putStatus = 204;
    EXPECT_EQ(failureOf(ClassicProfiles::unscope(client, "9")).status(), 204);
}

// The developer stand-in's platform side, read by the blueprint tools' own readers.
TEST(JamfSampleInventoryTest, ThePlatformStandInServesGroupsAndClassicProfiles) {
    PlatformStubServer server;
    JamfSampleInventory::fill(server);
    const auto client = clientFor(server);
    const QList<PlatformClient::DeviceGroup> computers = await(client->computerGroups());
    ASSERT_EQ(computers.size(), 3);
    EXPECT_EQ(computers.first().name, "All Managed Macs");

    EXPECT_EQ(await(ClassicProfiles::list(client)),
              (QList<ClassicProfileXML::Entry>{{"11", "Privacy Preferences"}, {"10", "Wi-Fi Lab"}}));
    const SourceProfile wifi = await(ClassicProfiles::profile(client, "10"));
    ASSERT_EQ(wifi.payloads.size(), 1);
    EXPECT_EQ(wifi.payloads.first().find("PayloadType")->string(), "com.apple.wifi.managed");
    EXPECT_EQ(wifi.scope.groups, QStringList{"Lab"});
    // The sample server has to apply the PUT to its stored profile, otherwise the check inside
    // unscope and the read after it would still find the group.
    await(ClassicProfiles::unscope(client, "10"));
    EXPECT_FALSE(await(ClassicProfiles::profile(client, "10")).scope.isScoped());
}
