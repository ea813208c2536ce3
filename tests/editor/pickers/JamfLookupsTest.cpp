// The look-up cache against the loopback Jamf Pro stand-in.
#include "PickerFixture.h"

#include "services/JamfProError.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>

namespace {

using Names = LookupState<QStringList>;

QJsonArray named(const QStringList& names) {
    QJsonArray out;
    for (const QString& n : names)
        out.append(QJsonObject{{"id", QString::number(out.size() + 1)}, {"name", n}});
    return out;
}

class JamfLookupsTest : public PickerFixture {
protected:
    bool settled(const Names& state) { return !state.isLoading() && !state.isIdle(); }
    void loadDepartments(bool force = false) {
        lookups->loadDepartments(force);
        ASSERT_TRUE(waitFor([&] { return settled(lookups->departments()); }));
    }
    int departmentRequests() const { return int(server.requestsTo("/api/v1/departments").size()); }
    // The first server answers its departments only after `delayMs`; a second one
    // answers at once.
    void answerLate(int delayMs) {
        second.lists["departments"] = named({"New server"});
        server.route("GET", "/api/v1/departments", [delayMs](const StubRequest&) {
            StubResponse r = StubResponse::json(R"({"totalCount":1,"results":[{"name":"Old server"}]})");
            r.delayMs = delayMs;
            return r;
        });
        connect(server);
    }
    JamfProStubServer second;
};

} // namespace

TEST_F(JamfLookupsTest, WithoutAConnectionNothingIsSent) {
    lookups->loadDepartments(false);
    EXPECT_EQ(lookups->departments(), Names::failed("Add a Jamf Pro connection in Settings first."));
    EXPECT_TRUE(server.requests().isEmpty());

    // A connection without a stored secret, or with an empty one, is no better.
    connect(server);
    vault.items.remove(mainID);
    loadDepartments();
    EXPECT_EQ(lookups->departments(), Names::failed("Add a Jamf Pro connection in Settings first."));
    vault.items.insert(mainID, QString());
    loadDepartments();
    EXPECT_EQ(lookups->departments().message, "Add a Jamf Pro connection in Settings first.");
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(JamfLookupsTest, LoadsOnceAndAgainOnlyWhenForced) {
    server.lists["departments"] = named({"Sales", "it", "Finance"});
    connect(server);
    QSignalSpy changed(lookups.get(), &JamfLookups::departmentsChanged);
    lookups->loadDepartments(false);
    EXPECT_TRUE(lookups->departments().isLoading());
    lookups->loadDepartments(true); // loading refuses a second fetch, forced or not
    ASSERT_TRUE(waitFor([&] { return settled(lookups->departments()); }));
    EXPECT_EQ(lookups->departments(), Names::loaded({"Finance", "it", "Sales"}));
    EXPECT_EQ(departmentRequests(), 1);

    loadDepartments(false);
    EXPECT_EQ(departmentRequests(), 1);

    server.lists["departments"] = named({"Ops"});
    lookups->loadDepartments(true);
    EXPECT_TRUE(lookups->departments().isLoading());
    ASSERT_TRUE(waitFor([&] { return settled(lookups->departments()); }));
    EXPECT_EQ(lookups->departments(), Names::loaded({"Ops"}));
    EXPECT_EQ(departmentRequests(), 2);

    // A server without departments is loaded, not failed.
    server.lists["departments"] = {};
    loadDepartments(true);
    EXPECT_EQ(lookups->departments(), Names::loaded({}));
}

TEST_F(JamfLookupsTest, RefusalsNameThePrivilegeOtherFailuresTellTheirOwnText) {
    connect(server);
    struct Case {
        int status;
        QByteArray body;
        QString expected;
    };
    const QList<Case> cases{
        {401, "", "Jamf Pro refused this (HTTP 401). The API role needs Read Departments."},
        {403, "{\"httpStatus\":403}",
         "Jamf Pro refused this (HTTP 403). The API role needs Read Departments."},
        {404, "  Not here\n", "HTTP 404. Not here"},
        {500, "", "HTTP 500."},
    };
    Case current;
    server.route("GET", "/api/v1/departments",
                 [&](const StubRequest&) { return StubResponse::text(current.body, current.status); });
    for (const Case& c : cases) {
        current = c;
        loadDepartments(true);
        EXPECT_EQ(lookups->departments(), Names::failed(c.expected)) << c.status;
    }
    // A failed list is tried again without force.
    server.unroute("GET", "/api/v1/departments");
    server.lists["departments"] = named({"Back"});
    loadDepartments(false);
    EXPECT_EQ(lookups->departments(), Names::loaded({"Back"}));
}

TEST_F(JamfLookupsTest, EachListNamesItsOwnPrivilege) {
    connect(server);
    server.routePrefix("GET", "/api/v1/", [](const StubRequest&) { return StubResponse::text("", 403); });
    server.route("GET", "/JSSResource/policies",
                 [](const StubRequest&) { return StubResponse::text("", 401); });
    lookups->loadBuildings(false);
    lookups->loadTriggers(false);
    lookups->loadAppInstallers(false);
    ASSERT_TRUE(waitFor([&] {
        return lookups->buildings().isFailed() && lookups->triggers().isFailed() &&
               lookups->appInstallers().isFailed();
    }));
    EXPECT_EQ(lookups->buildings().message,
              "Jamf Pro refused this (HTTP 403). The API role needs Read Buildings.");
    EXPECT_EQ(lookups->triggers().message,
              "Jamf Pro refused this (HTTP 401). The API role needs Read Policies.");
    EXPECT_EQ(lookups->appInstallers().message,
              "Jamf Pro refused this (HTTP 403). The API role needs Read Mac Applications.");
}

TEST_F(JamfLookupsTest, AnotherServerEmptiesEveryListButTheSameAddressKeepsThem) {
    server.lists["departments"] = named({"Sales"});
    server.lists["buildings"] = named({"HQ"});
    connect(server);
    loadDepartments();
    lookups->loadBuildings(false);
    ASSERT_TRUE(waitFor([&] { return lookups->buildings().isLoaded(); }));

    // A second saved connection to the same address, other credentials: same server.
    connect(server, QString::fromLatin1(otherID), QStringLiteral("Twin"));
    loadDepartments();
    EXPECT_TRUE(lookups->buildings().isLoaded());
    EXPECT_EQ(departmentRequests(), 1);

    // The address with a trailing slash counts as another server.
    JamfProConnection slashed = *connections->active();
    slashed.serverURL += QLatin1Char('/');
    connections->update(slashed);
    lookups->loadDepartments(false);
    EXPECT_TRUE(lookups->buildings().isIdle());
    ASSERT_TRUE(waitFor([&] { return settled(lookups->departments()); }));
    EXPECT_EQ(departmentRequests(), 2);

    // No active connection: the next load empties everything and fails.
    connections->setActiveID(std::nullopt);
    lookups->loadDepartments(false);
    EXPECT_TRUE(lookups->departments().isFailed());
    EXPECT_TRUE(lookups->buildings().isIdle());
}

TEST_F(JamfLookupsTest, AnAnswerForAServerThatIsNoLongerActiveIsDropped) {
    answerLate(200);
    lookups->loadDepartments(false);
    ASSERT_TRUE(lookups->departments().isLoading());

    // The user switches server while the answer is under way: when it comes, it does
    // not stand for the new server, and every list starts over.
    connect(second, QString::fromLatin1(otherID), QStringLiteral("Second"));
    ASSERT_TRUE(waitFor([&] { return lookups->departments().isIdle(); }));
    loadDepartments();
    EXPECT_EQ(lookups->departments(), Names::loaded({"New server"}));
}

TEST_F(JamfLookupsTest, ALateAnswerNeverReplacesTheListOfTheServerNowActive) {
    answerLate(150);
    lookups->loadDepartments(false);
    // Switched and loaded again before the first answer is in.
    connect(second, QString::fromLatin1(otherID), QStringLiteral("Second"));
    loadDepartments();
    EXPECT_EQ(lookups->departments(), Names::loaded({"New server"}));
    ASSERT_TRUE(waitFor([&] { return server.requestsTo("/api/v1/departments").size() == 1; }));
    QTest::qWait(300); // long enough for the delayed first answer to arrive
    EXPECT_EQ(lookups->departments(), Names::loaded({"New server"}));
}
