/*
 * Tests the computer lookup from the query text up to the visible page, against a local stub
 * server. Free-standing tests cover the filter, the dates and the detail rows as plain functions.
 * The page tests first register canned answers, then search, click a row and wait for the result,
 * since the requests finish on the event loop. Others await the lookup's actions directly, where
 * the wording of an outcome matters more than the clicks. The stub's record of requests shows what
 * was sent, or that nothing was.
 */
#include "JamfProPageFixture.h"

#include "support/AwaitTask.h"
#include "support/RecordingStandIn.h"

#include "look/Card.h"
#include "look/ConfirmButton.h"
#include "model/Clock.h"
#include "platform/StandIn.h"
#include "tools/jamf/ComputerDetail.h"
#include "tools/jamf/ComputerLookup.h"
#include "tools/jamf/ComputerSecrets.h"
#include "tools/jamf/JamfSearch.h"
#include "tools/jamf/pages/ComputerLookupPage.h"
#include "tools/jamf/pages/ComputerSecretsCard.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

using PageTestKit::find;
using PageTestKit::waitUntil;

namespace {

// The management identifier differs from the computer's own ("7" gives "mgmt-7"), so a mix-up of
// the two would show.
QJsonObject record(const QString& id, const QString& name, const QString& serial = QStringLiteral("C02X")) {
    return {{"id", id},
            {"general", QJsonObject{{"name", name}, {"managementId", "mgmt-" + id}}},
            {"hardware", QJsonObject{{"serialNumber", serial}, {"model", "MacBook Pro"}}}};
}

// The total is passed apart from the records, so a test can claim more matches than the answer
// holds.
QJsonObject results(const QJsonArray& records, const QJsonValue& total) {
    return {{"totalCount", total}, {"results", records}};
}

class ComputerLookupTest : public JamfProPageFixture {
protected:
    void SetUp() override {
        JamfProPageFixture::SetUp();
        page = std::make_unique<ComputerLookupPage>(context("computerLookup", "Computer Lookup"));
        page->show();
    }

    // Gives the text as a user sees it: a hidden label counts as no message, whatever text it
    // still holds.
    QString message() const {
        auto* label = find<QLabel>(*page, "lookup.message");
        return label->isVisible() ? label->text() : QString();
    }
    QList<QWidget*> rows() const {
        QList<QWidget*> out;
        // findChildren also returns hidden rows, which must not be counted or clicked.
        for (QWidget* row : page->findChildren<QWidget*>("lookup.row"))
            if (row->isVisible())
                out << row;
        return out;
    }
    // Runs a search from the page and returns once its answer is in. It needs a search that really
    // sends a request; one that is refused beforehand would wait here until the timeout.
    void searchFor(const QString& term) {
        find<QLineEdit>(*page, "lookup.term")->setText(term);
        // Counted before the search starts, so a request left over from an earlier search in the
        // same test cannot end the wait.
        const qsizetype before = server.requestsTo("/api/v4/computers-inventory").size();
        page->search();
        ASSERT_TRUE(waitUntil([&] {
            return !page->lookup().busy() && server.requestsTo("/api/v4/computers-inventory").size() > before;
        }));
        // Lets the page handle what is still queued after the answer before a test looks at its
        // widgets.
        QCoreApplication::processEvents();
    }
    void clickRow(int index) {
        QWidget* row = rows().at(index);
        // A row that has just arrived gets its size on the next layout pass: a click before
        // it lands outside the row.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QTest::mouseClick(row, Qt::LeftButton);
    }
    QString value(const QString& label) const {
        auto* text = find<QLabel>(*page, "lookup.value." + label);
        return text ? text->text() : QStringLiteral("<none>");
    }

    // Held by the derived fixture, so the page is destroyed before the store and the server that
    // the base fixture owns.
    std::unique_ptr<ComputerLookupPage> page;
};

} // namespace

TEST(JamfSearchTest, FilterMatchesNameOrSerialAndCleansTheTerm) {
    // The term is trimmed, double quotes and backslashes are dropped, and a straight or curly
    // apostrophe becomes the wildcard *. So a"b\c* turns into abc* and, wrapped in wildcards,
    // *abc**. A term with nothing left after this gives an empty filter and not one that matches
    // **.
    const struct {
        const char16_t* term;
        const char16_t* filter;
    } cases[] = {
        {u"abc", uR"(general.name=="*abc*",hardware.serialNumber=="*abc*")"},
        {u"  Lab Mac \n", uR"(general.name=="*Lab Mac*",hardware.serialNumber=="*Lab Mac*")"},
        {u"O'Brien", uR"(general.name=="*O*Brien*",hardware.serialNumber=="*O*Brien*")"},
        {u"O\u2019Brien", uR"(general.name=="*O*Brien*",hardware.serialNumber=="*O*Brien*")"},
        {u"a\"b\\c*", uR"(general.name=="*abc**",hardware.serialNumber=="*abc**")"},
        {u"", u""},
        {u" \"\\ \n", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JamfSearch::filter(QString::fromUtf16(c.term)), QString::fromUtf16(c.filter))
            << QString::fromUtf16(c.term).toStdString();
}

TEST(JamfSearchTest, FriendlyDateReadsInternetDatesWithOrWithoutFractionsAndLeavesTheRest) {
    // A fixed present moment keeps the relative phrases the same on whichever day the tests run.
    const QDateTime now(QDate(2026, 3, 4), QTime(12, 0), Qt::UTC);
    EXPECT_EQ(JamfSearch::friendlyDate(std::nullopt, now), "Never");
    EXPECT_EQ(JamfSearch::friendlyDate(QString(), now), "Never");
    // Text that is no internet date comes back unchanged, including the next one, which has a
    // space where the T belongs and no zone.
    EXPECT_EQ(JamfSearch::friendlyDate(QStringLiteral("last Tuesday"), now), "last Tuesday");
    EXPECT_EQ(JamfSearch::friendlyDate(QStringLiteral("2026-03-01 12:00:00"), now), "2026-03-01 12:00:00");
    // From 1 March 12:00 to 4 March 12:00 is exactly three days. Only the year and the ending are
    // compared, which leaves the layout of the date itself open.
    const QString plain = JamfSearch::friendlyDate(QStringLiteral("2026-03-01T12:00:00Z"), now);
    EXPECT_EQ(JamfSearch::friendlyDate(QStringLiteral("2026-03-01T12:00:00.123456Z"), now), plain);
    EXPECT_TRUE(plain.endsWith(" (3 days ago)")) << plain.toStdString();
    EXPECT_TRUE(plain.contains("2026")) << plain.toStdString();
    // 7200 seconds ahead is two hours; a moment in the future gets "in" and not "ago".
    EXPECT_EQ(JamfSearch::relativePhrase(now.addSecs(7200), now), "in 2 hours");
}

TEST(ComputerDetailTest, RowsReadTheSectionsAndShowMissingValuesAsTheyShould) {
    // Several values have the wrong JSON type on purpose, and some sections are empty or lack
    // keys, because each row has to cope with that by itself.
    const QJsonObject detail{
        {"general", QJsonObject{{"enrollmentMethod", 7}, // not text: still shown in decimal
                                {"enrolledViaAutomatedDeviceEnrollment", true},
                                {"userApprovedMdm", false},
                                {"supervised", QJsonObject{}},
                                {"lastContact", 12},
                                {"jamfBinaryVersion", "11.4.1"}}},
        {"hardware",
         QJsonObject{{"serialNumber", "C02X"}, {"model", "Mac mini"}, {"modelIdentifier", "Macmini9,1"}}},
        {"operatingSystem",
         QJsonObject{{"version", "15.2"}, {"build", "24C101"}, {"fileVault2Status", "ALL_ENCRYPTED"}}},
        {"userAndLocation", QJsonObject{{"realname", "Ada Lovelace"}}},
        {"security", QJsonArray{}},
        {"diskEncryption", QJsonObject{}},
    };
    QMap<QString, QString> got;
    QStringList order;
    // The map gives access by label, but it sorts its keys, so the order of the rows is kept in a
    // list beside it.
    for (const auto& [label, value] : ComputerDetail::rows(detail)) {
        got.insert(label, value);
        order << label;
    }
    // The full list of labels is expected although much of the data is absent: a missing value
    // changes a row's text and does not remove the row.
    EXPECT_EQ(order, (QStringList{"Serial", "Model", "macOS", "User", "Last check-in", "Last inventory",
                                  "Enrolled", "MDM profile expires", "FileVault", "Bootstrap Token",
                                  "SIP / Firewall", "Jamf binary"}));
    EXPECT_EQ(got["Model"], "Mac mini (Macmini9,1)");
    EXPECT_EQ(got["macOS"], "15.2 (24C101)");
    // With only a real name given, the text still ends in a space, and the comparison is exact.
    EXPECT_EQ(got["User"], "Ada Lovelace ");
    // The number 12 is not accepted as a date and reads like a missing one, unlike the enrollment
    // method, where 7 is shown as it is.
    EXPECT_EQ(got["Last check-in"], "Never");
    // The booleans become Yes and No, while the object given for "supervised" is neither and
    // becomes n/a.
    EXPECT_EQ(got["Enrolled"], "7, ADE: Yes, user approved: No, supervised: n/a");
    EXPECT_EQ(got["FileVault"], "ALL_ENCRYPTED");
    // The security section is an array here instead of an object, so both halves fall back to n/a.
    EXPECT_EQ(got["SIP / Firewall"], "n/a / n/a");

    const QJsonObject lists{{"groupMemberships", QJsonArray{QJsonObject{{"groupName", "alpha"}},
                                                            QJsonObject{{"groupName", "Zeta"}},
                                                            QJsonObject{{"groupName", 3}}, QJsonObject{}}}};
    // The sort is by character code, which puts "Zeta" before "alpha". The entry with a number for
    // a name and the one with no name are dropped.
    EXPECT_EQ(ComputerDetail::names(lists, "groupMemberships", "groupName"), (QStringList{"Zeta", "alpha"}));
    EXPECT_TRUE(ComputerDetail::names(lists, "configurationProfiles", "displayName").isEmpty());
}

TEST_F(ComputerLookupTest, ASearchSendsTheQueryAndListsTheHitsInTheServersOrder) {
    // Three records arrive with a claimed total of 250: one complete, one without an id and one
    // with nothing but an id.
    answer(
        "GET", "/api/v4/computers-inventory",
        StubResponse::json(json(results(
            {record("2", "Zed"), QJsonObject{{"general", QJsonObject{}}}, QJsonObject{{"id", "5"}}}, 250))));
    searchFor("  lab ");
    const StubRequest request = server.requestsTo("/api/v4/computers-inventory").last();
    const QUrlQuery query(QString::fromLatin1(request.query()));
    // The section key is repeated, once per value, so all its values are read and not just the
    // first.
    EXPECT_EQ(query.allQueryItemValues("section"), (QStringList{"GENERAL", "HARDWARE"}));
    EXPECT_EQ(request.queryItem("page-size"), "100");
    EXPECT_EQ(request.queryItem("sort"), "general.name:asc");
    EXPECT_EQ(request.queryItem("filter"), R"(general.name=="*lab*",hardware.serialNumber=="*lab*")");

    ASSERT_EQ(rows().size(), 2); // the record without an id is left out
    EXPECT_EQ(page->lookup().hits()[0].name, "Zed");
    // A record needs only its id to be listed; a missing name gets this text.
    EXPECT_EQ(page->lookup().hits()[1].name, "(no name)");
    QStringList texts;
    for (QLabel* label : rows()[1]->findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.contains("Last contact: Never")) << texts.join('|').toStdString();
    // The title counts the server's total and not the rows on the page, so it says 250 above two
    // rows.
    EXPECT_EQ(find<Card>(*page, "lookup.hits")->findChild<QLabel*>()->text(),
              "250 COMPUTERS"); // the card shows its title in capitals
    EXPECT_EQ(message(), "Showing the first 2 of 250. Narrow the search to see the rest.");
}

TEST_F(ComputerLookupTest, SearchOutcomesSetTheMessageAndAFailureKeepsTheEarlierHits) {
    answer("GET", "/api/v4/computers-inventory", StubResponse::json(json(results({record("1", "Solo")}, 1))));
    // An empty term is a valid search: it goes out without a filter and so asks for every
    // computer.
    searchFor("");
    EXPECT_TRUE(server.requestsTo("/api/v4/computers-inventory").last().queryItem("filter").isEmpty());
    EXPECT_EQ(find<Card>(*page, "lookup.hits")->findChild<QLabel*>()->text(), "1 COMPUTER");
    // All matches are on the page, one of one, so there is no hint to narrow the search.
    EXPECT_EQ(message(), QString());

    answer("GET", "/api/v4/computers-inventory", StubResponse::text("boom", 500));
    searchFor("x");
    EXPECT_EQ(message(), "Search failed: HTTP 500. boom");
    // The hit from the first search is still listed, because a failed search says nothing about
    // what exists.
    EXPECT_EQ(rows().size(), 1);

    // A 200 answer whose results are not an array counts as a search with no hits, and unlike the
    // failure above it empties the list.
    answer("GET", "/api/v4/computers-inventory", StubResponse::json(R"({"results":"none"})"));
    searchFor("x");
    EXPECT_EQ(message(), "No computers matched.");
    EXPECT_TRUE(rows().isEmpty());

    // A server from before the v4 inventory has no such path.
    answer("GET", "/api/v4/computers-inventory", StubResponse::text("404 page not found", 404));
    // The 404 gets a message of its own here, not the "Search failed: HTTP" wording that the 500
    // got.
    searchFor("x");
    EXPECT_EQ(message(), "This Jamf Pro server is older than the computer inventory the lookup needs (v4).");
}

TEST_F(ComputerLookupTest, WithoutAConnectionOrASecretNothingIsSentAndThePageSaysWhy) {
    // The connection stays in the store and only its secret is gone, which is a different state
    // from having no connection, tested further down.
    vault.items.clear();
    // A working answer stands ready, so a request sent by mistake would succeed and be noticed.
    answer("GET", "/api/v4/computers-inventory", StubResponse::json(json(results({record("1", "Solo")}, 1))));
    find<QLineEdit>(*page, "lookup.term")->setText("x");
    // Awaited directly because searchFor() waits for a request, and here none may come.
    await(page->lookup().search());
    EXPECT_EQ(message(), "The active connection has no saved secret.");
    const ComputerHit hit{"1", "Solo", "", "", std::nullopt, "m-1"};
    // The three actions share one signature, so a pointer to member can run the same check on
    // each.
    for (auto action : {&ComputerLookup::open, &ComputerLookup::blankPush, &ComputerLookup::redeploy}) {
        page->lookup().setTerm({});
        await((page->lookup().*action)(hit));
        EXPECT_EQ(message(), "The active connection has no saved secret.");
    }
    // An open that could not send anything must not leave the hit selected.
    EXPECT_FALSE(page->lookup().selected());
    EXPECT_TRUE(server.requests().isEmpty());

    // With the connection removed as well, the search field gives way to the notice that there is
    // no server.
    await(store.remove(connection));
    EXPECT_TRUE(find<QWidget>(*page, "lookup.noServer")->isVisible());
    EXPECT_FALSE(find<QWidget>(*page, "lookup.term")->isVisible());
}

TEST_F(ComputerLookupTest, OpeningAHitShowsItsDetailAndALateAnswerForAnotherHitIsDropped) {
    answer("GET", "/api/v4/computers-inventory",
           StubResponse::json(json(results({record("a/b", "Slow"), record("7", "Fast")}, 2))));
    // The two details differ in their serial, which is how the test tells whose answer is on the
    // page.
    QJsonObject slow{{"hardware", QJsonObject{{"serialNumber", "SLOW"}}}};
    StubResponse late = StubResponse::json(json(slow));
    // Long enough for the second row to be clicked and answered while the first request is still
    // open.
    late.delayMs = 300;
    answer("GET", "/api/v4/computers-inventory-detail/a%2Fb", late);
    answer("GET", "/api/v4/computers-inventory-detail/7",
           StubResponse::json(json({{"hardware", QJsonObject{{"serialNumber", "FAST"}}},
                                    {"groupMemberships", QJsonArray{QJsonObject{{"groupName", "b"}},
                                                                    QJsonObject{{"groupName", "A"}}}}})));
    searchFor("");
    clickRow(0); // its identifier holds "/": one encoded segment
    // The slow request must have reached the server before the other row is clicked, or the two
    // would not overlap. The path also shows the id "a/b" sent as a%2Fb and not split into two
    // segments.
    ASSERT_TRUE(
        waitUntil([&] { return server.requestsTo("/api/v4/computers-inventory-detail/a%2Fb").size() == 1; }));
    clickRow(1);
    ASSERT_TRUE(waitUntil([&] { return value("Serial") == "FAST"; }));
    // The slow answer arrives after the fast one and must not replace it.
    EXPECT_FALSE(waitUntil([&] { return value("Serial") != "FAST"; }, 800));
    EXPECT_EQ(page->lookup().selected()->id, "7");
    EXPECT_EQ(value("Serial"), "FAST");
    EXPECT_EQ(find<Card>(*page, "lookup.groups")->findChild<QLabel*>()->text(), "GROUPS (2)");
    ASSERT_NE(page->secretsCard(), nullptr);
    // The secrets card must belong to the selected computer too, or it would offer passwords of
    // the wrong one.
    EXPECT_EQ(page->secretsCard()->secrets().computerId(), "7");

    // A status line after an action leaves the detail and its secrets card as they are.
    const QPointer<QWidget> secrets = page->secretsCard();
    answer("POST", "/api/v2/mdm/blank-push", StubResponse::text("", 200));
    await(page->lookup().blankPush(*page->lookup().selected()));
    ASSERT_FALSE(message().isEmpty());
    // Carries out pending deleteLater() calls now; without this a replaced card would still be
    // alive and the check below would prove nothing.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(secrets.isNull());
    EXPECT_EQ(page->secretsCard(), secrets.data());
    EXPECT_EQ(value("Serial"), "FAST");
}

TEST_F(ComputerLookupTest, AFailedLoadKeepsTheRowSelectedWithTheReason) {
    answer("GET", "/api/v4/computers-inventory",
           StubResponse::json(json(results({record("7", "Lab 7")}, 1))));
    // For a single computer a 404 is an ordinary load failure and keeps its status and body,
    // unlike the 404 of the search path.
    answer("GET", "/api/v4/computers-inventory-detail/7", StubResponse::text("gone", 404));
    searchFor("");
    clickRow(0);
    ASSERT_TRUE(waitUntil([&] { return !message().isEmpty(); }));
    EXPECT_EQ(message(), "Couldn't load Lab 7: HTTP 404. gone");
    EXPECT_FALSE(find<QWidget>(*page, "lookup.detail")->isVisible());
    // The selection outlives the failure although the detail is hidden, so the message and the
    // marked row still belong together.
    EXPECT_TRUE(static_cast<bool>(page->lookup().selected()));
}

TEST_F(ComputerLookupTest, BlankPushAndRedeployCountOnlyTheirOwnSuccessStatus) {
    const ComputerHit hit{"7", "Lab 7", "", "", std::nullopt, "m-7"};
    // The body "odd" is the same in every case, so the status alone decides: a blank push counts
    // at 200 and not at 201, a redeploy at 202 and not at 200 with such a body.
    const struct {
        QCoro::Task<void> (ComputerLookup::*action)(ComputerHit);
        QByteArray path;
        int status;
        QString message;
    } cases[] = {
        {&ComputerLookup::blankPush, "/api/v2/mdm/blank-push", 200,
         "Blank push sent to Lab 7. It checks in when it's online."},
        {&ComputerLookup::blankPush, "/api/v2/mdm/blank-push", 201, "Blank push failed: HTTP 201 odd"},
        {&ComputerLookup::redeploy, "/api/v1/jamf-management-framework/redeploy/7", 202,
         "Framework redeploy queued for Lab 7."},
        {&ComputerLookup::redeploy, "/api/v1/jamf-management-framework/redeploy/7", 200,
         "Redeploy failed: HTTP 200 odd"},
    };
    for (const auto& c : cases) {
        answer("POST", c.path, StubResponse::text("odd", c.status));
        await((page->lookup().*c.action)(hit));
        // Read from the lookup and not from the label, since this is about the outcome of the
        // action and no row was opened.
        EXPECT_EQ(page->lookup().message(), c.message);
    }

    // A queued redeploy is answered 202, or 201 with the command's identifier.
    const QByteArray queued = R"({"deviceId":"7","commandUuid":"aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee"})";
    // A 202 is enough by itself, but a 201 counts only with a command identifier: without one it
    // is reported as failed. An empty identifier is as good as none, and a 400 fails even when it
    // carries one.
    const struct {
        StubResponse answer;
        QString message;
    } redeploys[] = {
        {StubResponse::json(queued, 201), "Framework redeploy queued for Lab 7."},
        {StubResponse::json(queued, 202), "Framework redeploy queued for Lab 7."},
        {StubResponse::json(R"({"deviceId":"7"})", 201), R"(Redeploy failed: HTTP 201 {"deviceId":"7"})"},
        {StubResponse::json(R"({"deviceId":"7","commandUuid":""})", 200),
         R"(Redeploy failed: HTTP 200 {"deviceId":"7","commandUuid":""})"},
        {StubResponse::json(queued, 400), QStringLiteral("Redeploy failed: HTTP 400 ") + queued},
    };
    for (const auto& c : redeploys) {
        answer("POST", "/api/v1/jamf-management-framework/redeploy/7", c.answer);
        await(page->lookup().redeploy(hit));
        EXPECT_EQ(page->lookup().message(), c.message);
    }
    const StubRequest push = server.requestsTo("/api/v2/mdm/blank-push").first();
    // The push names the computer by its management identifier "m-7" in the body, while the
    // redeploy puts the computer id 7 in the path and sends no body.
    EXPECT_EQ(QJsonDocument::fromJson(push.body).object(),
              (QJsonObject{{"clientManagementIds", QJsonArray{"m-7"}}}));
    EXPECT_TRUE(server.requestsTo("/api/v1/jamf-management-framework/redeploy/7").first().body.isEmpty());

    // The hit has an id, but its management identifier is empty, and the push has nothing else to
    // address the computer by.
    await(page->lookup().blankPush({"8", "No id", "", "", std::nullopt, ""}));
    EXPECT_EQ(page->lookup().message(), "This computer has no management ID.");
}

TEST_F(ComputerLookupTest, RedeployOnlySendsOnTheConfirmingClickAndOpenInJamfProNeedsNoSecret) {
    answer("GET", "/api/v4/computers-inventory",
           StubResponse::json(json(results({record("7", "Lab 7")}, 1))));
    answer("GET", "/api/v4/computers-inventory-detail/7", StubResponse::json(R"({"general":{}})"));
    answer("POST", "/api/v1/jamf-management-framework/redeploy/7", StubResponse::text("", 202));
    searchFor("");
    clickRow(0);
    // The button exists only once the detail has been built, so it is looked up after this wait.
    ASSERT_TRUE(waitUntil([&] { return find<QWidget>(*page, "lookup.redeploy") != nullptr; }));
    auto* redeploy = find<ConfirmButton>(*page, "lookup.redeploy");
    // The first click only arms the button; the request belongs to the second.
    redeploy->click();
    EXPECT_TRUE(redeploy->isArmed());
    // Gives a request sent too early the chance to get out before the check that there is none.
    QCoreApplication::processEvents();
    EXPECT_TRUE(server.requestsTo("/api/v1/jamf-management-framework/redeploy/7").isEmpty());
    redeploy->click();
    ASSERT_TRUE(
        waitUntil([&] { return page->lookup().message() == "Framework redeploy queued for Lab 7."; }));

    // The log is shared, so it can still be read after the backend that writes to it has been
    // dropped.
    auto log = std::make_shared<RecordingStandIn::Log>();
    StandIn::setBackend(std::make_unique<RecordingStandIn>(log));
    // Opening the web page needs only the server address, so it has to work with the vault empty.
    vault.items.clear();
    JamfProConnection bare = connection;
    // An address without a scheme and with two trailing slashes must still give one well-formed
    // https link.
    bare.serverURL = "jamf.example.com//";
    store.update(bare);
    find<QPushButton>(*page, "lookup.openInJamfPro")->click();
    // Reset before the assertions, so that a failing one cannot leave the recording backend in
    // place for later tests.
    StandIn::setBackend(nullptr);
    ASSERT_EQ(log->opened.size(), 1);
    EXPECT_EQ(log->opened.first(), QUrl("https://jamf.example.com/computers.html?id=7&o=r"));
}
