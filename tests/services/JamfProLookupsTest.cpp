#include "JamfProTestSupport.h"

#include "services/JamfProClient.h"
#include "support/JamfProStubServer.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

QJsonArray named(const QStringList& names) {
    QJsonArray out;
    for (const QString& n : names)
        out.append(QJsonObject{{"id", QString::number(out.size() + 1)}, {"name", n}});
    return out;
}

class JamfProLookupsTest : public ::testing::Test {
protected:
    std::shared_ptr<JamfProClient> client() {
        return JamfProClient::create(server.baseURL(), server.clientID, server.clientSecret,
                                     JamfProClient::sharedSession());
    }
    QList<QByteArray> targets(const QByteArray& path) const {
        QList<QByteArray> out;
        for (const StubRequest& r : server.requestsTo(path))
            out.append(r.target);
        return out;
    }
    JamfProStubServer server;
};

TEST_F(JamfProLookupsTest, ListsAreReadPageByPage) {
    QJsonArray entries;
    for (int i = 0; i < 450; ++i)
        entries.append(i % 50 == 0
                           ? QJsonObject{{"id", i}}
                           : QJsonObject{{"name", QStringLiteral("D%1").arg(i, 3, 10, QLatin1Char('0'))}});
    server.lists["departments"] = entries;
    const QStringList names = await(client()->departments());
    EXPECT_EQ(names.size(), 441);
    EXPECT_EQ(names.first(), QStringLiteral("D001"));
    EXPECT_EQ(targets("/api/v1/departments"),
              (QList<QByteArray>{"/api/v1/departments?page=0&page-size=200",
                                 "/api/v1/departments?page=1&page-size=200",
                                 "/api/v1/departments?page=2&page-size=200"}));

    // Lists of less than a page and of exactly one page take one request.
    for (const int count : {150, 200}) {
        server.clearRequests();
        server.lists["departments"] = named(QStringList(count, QStringLiteral("D")));
        EXPECT_EQ(await(client()->departments()).size(), count);
        EXPECT_EQ(targets("/api/v1/departments"),
                  (QList<QByteArray>{"/api/v1/departments?page=0&page-size=200"}));
    }
}

TEST_F(JamfProLookupsTest, PagingStopsOnEmptyPagesMissingTotalsAndTheImpliedPageCount) {
    // Empty first page: one request.
    EXPECT_TRUE(await(client()->buildings()).isEmpty());
    EXPECT_EQ(targets("/api/v1/buildings").size(), 1);

    // A total of 1000 over only 150 entries: the empty second page ends it.
    server.clearRequests();
    server.lists["buildings"] = named(QStringList(150, QStringLiteral("B")));
    server.totalCountOverride = QJsonValue(1000);
    EXPECT_EQ(await(client()->buildings()).size(), 150);
    EXPECT_EQ(targets("/api/v1/buildings").size(), 2);

    // No usable total: the first page is all there is.
    server.clearRequests();
    server.lists["buildings"] = named(QStringList(450, QStringLiteral("B")));
    server.totalCountOverride = QJsonValue("450");
    EXPECT_EQ(await(client()->buildings()).size(), 200);
    EXPECT_EQ(targets("/api/v1/buildings").size(), 1);

    // A server whose total grows with every page is read only for the pages its
    // first total implies (400 entries: two pages).
    server.clearRequests();
    server.route("GET", "/api/v1/buildings", [](const StubRequest& r) {
        const int page = r.queryItem(QStringLiteral("page")).toInt();
        return StubResponse::json(
            QJsonDocument(QJsonObject{{"totalCount", (page + 2) * 200},
                                      {"results", named(QStringList(200, QStringLiteral("B")))}})
                .toJson());
    });
    EXPECT_EQ(await(client()->buildings()).size(), 400);
    EXPECT_EQ(targets("/api/v1/buildings").size(), 2);
}

TEST_F(JamfProLookupsTest, NamesAreSortedIgnoringCaseAndKeepServerOrderForTies) {
    server.lists["departments"] = named({"beta", "Alpha", "alpha", "", "Gamma"});
    EXPECT_EQ(await(client()->departments()), (QStringList{"", "Alpha", "alpha", "beta", "Gamma"}));
    // A page whose results hold a non-object counts as empty.
    server.route("GET", "/api/v1/departments", [](const StubRequest&) {
        return StubResponse::json(R"({"totalCount":2,"results":[{"name":"a"},5]})");
    });
    EXPECT_TRUE(await(client()->departments()).isEmpty());
}

TEST_F(JamfProLookupsTest, AppInstallerTitlesNeedIdNameAndIcon) {
    server.lists["app-installers/titles"] = QJsonArray{
        QJsonObject{{"id", "2"},
                    {"titleName", "zoom"},
                    {"bundleId", "us.zoom.xos"},
                    {"publisher", "Zoom"},
                    {"iconUrl", "https://i/z.png"}},
        QJsonObject{{"id", "3"}, {"titleName", "Arc"}, {"iconUrl", "https://i/a.png"}, {"publisher", 5}},
        QJsonObject{{"id", "4"}, {"titleName", "No icon"}},
        QJsonObject{{"id", 5}, {"titleName", "Numeric id"}, {"iconUrl", ""}},
        QJsonObject{{"id", ""}, {"titleName", "Blender"}, {"iconUrl", ""}},
    };
    const QList<AppInstallerTitle> titles = await(client()->appInstallerTitles());
    const QList<AppInstallerTitle> expected{
        {"3", "Arc", "", "", "https://i/a.png"},
        {"", "Blender", "", "", ""},
        {"2", "zoom", "us.zoom.xos", "Zoom", "https://i/z.png"},
    };
    EXPECT_EQ(titles, expected);
    EXPECT_EQ(targets("/api/v1/app-installers/titles"),
              QList<QByteArray>{"/api/v1/app-installers/titles?page=0&page-size=200"});
}

TEST_F(JamfProLookupsTest, PolicyTriggersMergePoliciesSharingATrigger) {
    server.policies = QJsonArray{
        QJsonObject{{"id", 1}, {"name", "one"}},
        QJsonObject{{"id", 2}},
        QJsonObject{{"id", 3}},
        QJsonObject{{"id", 42}},
        QJsonObject{{"id", "a/b"}},
        QJsonObject{{"id", 5}},
        QJsonObject{{"id", ".."}},
        QJsonObject{{"id", ""}},
        QJsonObject{{"id", 1.5}},
        QJsonObject{{"name", "no id"}},
    };
    server.policyGeneral["1"] =
        QJsonObject{{"name", "Zeta install"}, {"enabled", false}, {"trigger_other", " install \t"}};
    server.policyGeneral["2"] =
        QJsonObject{{"name", "Alpha install"}, {"enabled", true}, {"trigger_other", "install"}};
    server.policyGeneral["3"] = QJsonObject{{"name", "Blank"}, {"trigger_other", "  \t "}};
    server.policyGeneral["42"] = QJsonObject{{"trigger_other", "Dock"}};
    server.policyGeneral["a/b"] =
        QJsonObject{{"name", "Slashed"}, {"enabled", false}, {"trigger_other", "apps"}};
    server.policyGeneral["5"] = QJsonObject{{"name", "No trigger"}};

    const QList<PolicyTrigger> triggers = await(client()->policyTriggers());
    const QList<PolicyTrigger> expected{
        {"apps", {"Slashed"}, false},
        {"Dock", {"Policy 42"}, true},
        {"install", {"Alpha install", "Zeta install"}, true},
    };
    EXPECT_EQ(triggers, expected);

    QList<QByteArray> asked;
    for (const StubRequest& r : server.requests())
        if (r.path().startsWith("/JSSResource/policies/id/"))
            asked.append(r.path());
    std::sort(asked.begin(), asked.end());
    // The slash stays inside its segment; "", ".." and the fractional id are never asked for.
    EXPECT_EQ(asked, (QList<QByteArray>{"/JSSResource/policies/id/1/subset/General",
                                        "/JSSResource/policies/id/2/subset/General",
                                        "/JSSResource/policies/id/3/subset/General",
                                        "/JSSResource/policies/id/42/subset/General",
                                        "/JSSResource/policies/id/5/subset/General",
                                        "/JSSResource/policies/id/a%2Fb/subset/General"}));
    EXPECT_EQ(server.tokensIssued, 1);
}

TEST_F(JamfProLookupsTest, OneFailingPolicyFailsTheWholeLookUp) {
    for (int id = 1; id <= 8; ++id) {
        server.policies.append(QJsonObject{{"id", id}});
        server.policyGeneral[QString::number(id)] = QJsonObject{{"trigger_other", "t"}};
    }
    server.route("GET", "/JSSResource/policies/id/3/subset/General",
                 [](const StubRequest&) { return StubResponse::json(R"({"error":"expired"})", 401); });
    server.routePrefix("GET", "/JSSResource/policies/id/", [this](const StubRequest& r) {
        if (r.path() == "/JSSResource/policies/id/3/subset/General")
            return StubResponse::json(R"({"error":"expired"})", 401);
        StubResponse slow = StubResponse::json(R"({"policy":{"general":{"trigger_other":"t"}}})");
        slow.delayMs = 50;
        return server.authorised(r) ? slow : StubResponse::json("{}", 401);
    });
    EXPECT_EQ(failureOf(client()->policyTriggers()), QStringLiteral(R"(HTTP 401. {"error":"expired"})"));

    // The policy list itself failing fails too.
    server.route("GET", "/JSSResource/policies",
                 [](const StubRequest&) { return StubResponse::text("down", 503); });
    EXPECT_EQ(failureOf(client()->policyTriggers()), QStringLiteral("HTTP 503. down"));
}

} // namespace
