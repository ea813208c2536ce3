/*
 * Runs the icon scan against a local stub server and checks which numbers it asks for, what it
 * reports after each batch and how it ends. Numbers are probed in batches of 32, and a found icon
 * moves the limit to 150 past its number. A scan from 0 that finds nothing stops at 500, and none
 * goes beyond 100000. The fixture collects the progress reports while await drives the scan, so a
 * test can compare requests, reports and the returned list, or stop the scan from a callback.
 */
#include "JamfProTestSupport.h"

#include "model/Clock.h"
#include "services/IconDiscovery.h"
#include "services/JamfProClient.h"
#include "support/JamfProStubServer.h"

#include <gtest/gtest.h>

#include <stop_token>

namespace {

class IconDiscoveryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The fixed time makes the timestamp in a found icon predictable.
        Clock::setSource([this] { return now; });
    }
    // The source set above captures the fixture, so it has to be taken out before the fixture is
    // destroyed.
    void TearDown() override { Clock::setSource({}); }

    void addIcons(std::initializer_list<int> numbers) {
        for (int n : numbers)
            server.icons.insert(n, {QStringLiteral("icon-%1.png").arg(n), "image/png", "x"});
    }
    // The icon numbers probed, in ascending order.
    QList<int> probed() const {
        QList<int> numbers;
        // The prefix is 13 characters long, so what follows it is the number. Other requests, such
        // as those for signing in, are passed over.
        for (const StubRequest& r : server.requests())
            if (r.path().startsWith("/api/v1/icon/"))
                numbers << r.path().mid(13).toInt();
        // The probes of a batch may arrive in any order. Duplicates are kept, so a number asked
        // for twice would fail a comparison with range().
        std::sort(numbers.begin(), numbers.end());
        return numbers;
    }
    // Keeps probes open for a while so that a stop can reach them in flight; a 404 counts as a
    // number without an icon, not as an error.
    void answerEveryProbeMissingAfter(int ms) {
        server.routePrefix("GET", "/api/v1/icon/", [ms](const StubRequest&) {
            StubResponse slow = StubResponse::json("{}", 404);
            slow.delayMs = ms;
            return slow;
        });
    }
    // Both ends are included: range(1, 160) holds 160 numbers.
    static QList<int> range(int from, int to) {
        QList<int> r;
        for (int n = from; n <= to; ++n)
            r << n;
        return r;
    }
    QCoro::Task<QList<UploadedIcon>> scan(int after, std::stop_token stop = {}) {
        auto client = JamfProClient::create(server.baseURL(), server.clientID, server.clientSecret,
                                            JamfProClient::sharedSession());
        return IconDiscovery::scan(
            client, after,
            [this](IconDiscovery::Progress p) -> QCoro::Task<void> {
                // Recorded before onReport runs, so a test that stops the scan from there still
                // finds this batch among the reports.
                reports.append(p);
                if (onReport)
                    onReport();
                co_return;
            },
            stop);
    }
    QList<int> checkedThrough() const {
        QList<int> out;
        for (const auto& r : reports)
            out << r.checkedThrough;
        return out;
    }

    QDateTime now = QDateTime(QDate(2026, 2, 3), QTime(4, 5, 6), Qt::UTC);
    JamfProStubServer server;
    QList<IconDiscovery::Progress> reports;
    std::function<void()> onReport;
};

} // namespace

// All ten icons lie in the first batch, and the highest moves the limit to 10 + 150 = 160, which
// is five batches of 32. The found count is a running total and stays at 10, while the new icons
// belong to their own batch and are empty after the first.
TEST_F(IconDiscoveryTest, TenIconsAreFoundInFiveBatches) {
    addIcons({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    const QList<UploadedIcon> found = await(scan(0));
    EXPECT_EQ(probed(), range(1, 160));
    EXPECT_EQ(checkedThrough(), (QList<int>{32, 64, 96, 128, 160}));
    for (const auto& r : reports)
        EXPECT_EQ(r.foundCount, 10);
    ASSERT_EQ(reports.first().newIcons.size(), 10);
    for (qsizetype i = 1; i < reports.size(); ++i)
        EXPECT_TRUE(reports.at(i).newIcons.isEmpty());

    ASSERT_EQ(found.size(), 10);
    EXPECT_EQ(found, reports.first().newIcons);
    // Index 3 holds number 4, so the list is in ascending order whatever order the replies came
    // in.
    EXPECT_EQ(found.at(3), (UploadedIcon{"4", "icon-4.png", server.iconURL(4), "icon-4.png",
                                         JamfProClient::normalize(server.baseURL()), now}));
}

TEST_F(IconDiscoveryTest, WhereTheScanEnds) {
    // After 300 with nothing newer the limit is 300 + 150 = 450, and icon 12 is never asked for.
    // After 99990 the same sum would pass the ceiling, so ten probes remain; at 100000 there are
    // none.
    const struct {
        const char* what;
        std::initializer_list<int> icons;
        int after;
        QList<int> probes;
        QList<int> checked;
        int found;
    } cases[] = {
        {"only icon 400", {400}, 0, range(1, 550), {}, 1},
        {"nothing above 300", {12, 300}, 300, range(301, 450), {332, 364, 396, 428, 450}, 0},
        {"near the ceiling", {}, 99990, range(99991, 100000), {100000}, 0},
        {"at the ceiling", {}, 100000, {}, {}, 0},
        {"empty server", {}, 0, range(1, 500), {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one fixture, so icons, requests and reports of the previous case must go
        // first.
        server.icons.clear();
        server.clearRequests();
        reports.clear();
        addIcons(c.icons);
        EXPECT_EQ(await(scan(c.after)).size(), c.found);
        EXPECT_EQ(probed(), c.probes);
        // An empty list means that the case leaves its reports unchecked, not that it expects
        // none.
        if (!c.checked.isEmpty()) {
            EXPECT_EQ(checkedThrough(), c.checked);
        }
    }
    // The single icon 400: the limit moves to 550, the last batch holds 545 to 550.
    server.icons.clear();
    reports.clear();
    addIcons({400});
    await(scan(0));
    EXPECT_EQ(checkedThrough().last(), 550);
    // 17 full batches end at 17 * 32 = 544, so the last one holds just six numbers.
    EXPECT_EQ(checkedThrough().at(checkedThrough().size() - 2), 544);
    // An empty server costs 16 batches.
    server.icons.clear();
    reports.clear();
    await(scan(0));
    // 15 full batches reach 480 and one of 20 numbers reaches 500.
    EXPECT_EQ(reports.size(), 16);
}

TEST_F(IconDiscoveryTest, ServerIdentifierIsReportedButTheProbedNumberMovesTheLimit) {
    server.routePrefix("GET", "/api/v1/icon/", [this](const StubRequest& r) {
        if (!server.authorised(r))
            return StubResponse::json("{}", 401);
        if (r.path() == "/api/v1/icon/7")
            return StubResponse::json(
                R"({"id":"seven","name":"seven.png","url":"https://cdn.example.com/7.png"})");
        return StubResponse::json("{}", 404);
    });
    const QList<UploadedIcon> found = await(scan(0));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.first().id, "seven");
    // The limit is 7 + 150 = 157, taken from the number in the request; the identifier "seven"
    // could not be counted from.
    EXPECT_EQ(probed().last(), 157);
}

// Number 40 falls in the second batch, 33 to 64. Unlike a 404, a 500 ends the scan with an error,
// and the results of the first batch have been reported by then.
TEST_F(IconDiscoveryTest, AFailedProbeFailsTheScanWithoutReportingItsBatch) {
    addIcons({1});
    server.route("GET", "/api/v1/icon/40",
                 [](const StubRequest&) { return StubResponse::text("broken", 500); });
    EXPECT_EQ(failureOf(scan(0)), "HTTP 500. broken");
    EXPECT_EQ(checkedThrough(), (QList<int>{32})); // the first batch was reported
    EXPECT_EQ(reports.first().newIcons.size(), 1);
    // An upper bound rather than an exact list, because other probes of the failing batch may not
    // have reached the server; a third batch must not start.
    EXPECT_LE(probed().last(), 64);
}

TEST_F(IconDiscoveryTest, CancellingBetweenBatchesStopsAllRequests) {
    addIcons({1, 2});
    std::stop_source stop;
    // The stop is requested inside the first report, when no probe is open, so the range below can
    // be exact: nothing from 33 on is asked for.
    onReport = [&] { stop.request_stop(); };
    try {
        await(scan(0, stop.get_token()));
        ADD_FAILURE() << "the scan was not cancelled";
    } catch (const IconDiscovery::Cancelled&) {
    }
    EXPECT_EQ(checkedThrough(), (QList<int>{32}));
    EXPECT_EQ(probed(), range(1, 32));
}

TEST_F(IconDiscoveryTest, CancellingDuringABatchAbortsItsProbes) {
    answerEveryProbeMissingAfter(200);
    std::stop_source stop;
    QObject::connect(&server, &StubHttpServer::received, &server, [&](const StubRequest& r) {
        if (r.path().startsWith("/api/v1/icon/"))
            stop.request_stop();
    });
    // A cancelled scan throws and returns no partial list.
    EXPECT_THROW(await(scan(0, stop.get_token())), IconDiscovery::Cancelled);
    EXPECT_TRUE(reports.isEmpty());
    // The stop comes with the first probe the server sees, so some of the 32 may never arrive.
    EXPECT_LE(probed().size(), 32);
}

// Aborting the probes resumes them, and the scan, when their replies finish; that must
// not happen inside whoever asks for the stop (here the server's signal, as in the
// application a button's), or the scan could end under the caller's feet.
TEST_F(IconDiscoveryTest, AStopRequestReturnsBeforeTheScanEnds) {
    answerEveryProbeMissingAfter(20);
    std::stop_source stop;
    bool ended = false;
    bool endedInsideTheRequest = false;
    int iconRequests = 0;
    QObject::connect(&server, &StubHttpServer::received, &server, [&](const StubRequest& r) {
        // By the last probe of the batch every probe's request has been made, so an
        // abort on the spot would finish all that are still open.
        if (r.path().startsWith("/api/v1/icon/") && ++iconRequests == IconDiscovery::batchSize) {
            stop.request_stop();
            // Read straight after the stop request returns: if the abort had run the scan to its
            // end on the spot, ended would already be true here.
            endedInsideTheRequest = ended;
        }
    });
    // Wraps the scan to note when it ends. The destructor of Mark runs on a normal return and on
    // an exception alike, so the cancellation thrown through co_await is noted too.
    auto watched = [](QCoro::Task<QList<UploadedIcon>> task,
                      bool& ended) -> QCoro::Task<QList<UploadedIcon>> {
        struct Mark {
            bool& ended;
            ~Mark() { ended = true; }
        } mark{ended};
        co_return co_await std::move(task);
    };
    EXPECT_THROW(await(watched(scan(0, stop.get_token()), ended)), IconDiscovery::Cancelled);
    EXPECT_EQ(iconRequests, IconDiscovery::batchSize);
    EXPECT_FALSE(endedInsideTheRequest);
    EXPECT_TRUE(reports.isEmpty());
}
