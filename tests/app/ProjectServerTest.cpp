/*
 * Checks how a project is tied to the Jamf Pro server it last used, and how the user is asked for
 * one. The first tests feed plain values to the RecentProjectServer functions that choose the last
 * server and match it to a saved connection by host. The next group stores that memory in
 * UserDefaults and reads icon servers from project files on disk. The ServerPicking tests click a
 * recent project on the home window, find the picker among the visible top-level windows and
 * compare connections, memory and open documents afterwards. Times come from at(), so that stored
 * dates can be compared exactly.
 */
#include "AppFixture.h"

#include "app/HomeView.h"
#include "app/PendingProjectOpen.h"
#include "app/ProjectServerPicker.h"
#include "app/RecentProjectServer.h"

#include "catalog_io/ProjectDocument.h"
#include "model/Clock.h"
#include "model/ProjectModel.h"
#include "platform/UserDefaults.h"
#include "services/JamfProClient.h"
#include "services/JamfProConnections.h"
#include "support/ServerAddresses.h"

#include <QAbstractButton>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTest>

namespace {

const QString idA = QStringLiteral("AAAAAAAA-0000-4000-8000-000000000001");
const QString idB = QStringLiteral("BBBBBBBB-0000-4000-8000-000000000002");
const QString idC = QStringLiteral("CCCCCCCC-0000-4000-8000-000000000003");

JamfProConnection connection(const QString& id, const QString& name, const QString& server) {
    return {id, name, server, QStringLiteral("client")};
}

// Times are in UTC, so results don't depend on the machine's zone. Negative seconds are allowed:
// at(-1000) is 23:43:20 on 31 December 2023, earlier than each recorded open in these tests.
QDateTime at(int secondsAfter2024) {
    return QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC).addSecs(secondsAfter2024);
}

// Only the server and the upload time vary, as the cases that use this helper differ in nothing
// else. The remaining fields are fixed filler.
UploadedIcon icon(const QString& server, int when) {
    return {QStringLiteral("1"),
            QStringLiteral("i.png"),
            QStringLiteral("https://x/i.png"),
            QStringLiteral("i.png"),
            server,
            at(when)};
}

// Two sources compete: the remembered entry and the icons uploaded from the project. An icon must
// be strictly newer to win, so 11 beats an entry at 10 while 10 does not. Among icons the latest
// wins, and the first listed wins when times are equal.
TEST(RecentProjectServer, LastServerTakesTheNewerSourceEntryWinsTies) {
    using Entry = RecentProjectServer::Entry;
    struct Case {
        const char* what;
        std::optional<Entry> entry;
        IconLibrary icons;
        // An absent value means that no server is known, which is distinct from an empty server
        // text.
        std::optional<QString> expected;
    } cases[] = {
        {"nothing", std::nullopt, {}, std::nullopt},
        {"entry only", Entry{"https://a.example", at(10)}, {}, QStringLiteral("https://a.example")},
        {"icon only", std::nullopt, {icon("https://b.example", 5)}, QStringLiteral("https://b.example")},
        {"icon newer",
         Entry{"https://a.example", at(10)},
         {icon("https://b.example", 11)},
         QStringLiteral("https://b.example")},
        {"same time: entry",
         Entry{"https://a.example", at(10)},
         {icon("https://b.example", 10)},
         QStringLiteral("https://a.example")},
        {"empty icon server ignored",
         Entry{"https://a.example", at(10)},
         {icon("", 99)},
         QStringLiteral("https://a.example")},
        {"equal icon times: earliest listed",
         std::nullopt,
         {icon("https://b.example", 7), icon("https://c.example", 7)},
         QStringLiteral("https://b.example")},
        {"latest icon",
         std::nullopt,
         {icon("https://b.example", 7), icon("https://c.example", 8), icon("https://d.example", 3)},
         QStringLiteral("https://c.example")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecentProjectServer::lastServer(c.entry, c.icons), c.expected) << c.what;
}

TEST(RecentProjectServer, MatchComparesOnlyTheHost) {
    // The saved texts differ in case, scheme, port, path and trailing slashes, yet the first two
    // name one host. A match that compared whole strings would fail on these rows.
    const QList<JamfProConnection> saved = {connection(idA, "A", "JAMF.Example.com:8443/path/"),
                                            connection(idB, "B", "https://jamf.example.com"),
                                            connection(idC, "C", "other.example.org//")};
    struct Case {
        std::optional<QString> server;
        std::optional<QString> expected;
    } cases[] = {
        {QStringLiteral("https://jamf.example.com/"), idA}, // the earlier of two on one host
        {QStringLiteral("http://OTHER.example.org:9000/x"), idC},
        {QStringLiteral("  other.example.org/// "), idC},
        {QStringLiteral("nowhere.example.net"), std::nullopt},
        {QStringLiteral(""), std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecentProjectServer::match(c.server, saved), c.expected)
            << qPrintable(c.server.value_or("(none)"));
}

// The suggestion and the picker read a server text as the requests do: a text they
// refuse ("Invalid Jamf Pro URL.") matches nothing and shows as typed, normalised.
TEST(RecentProjectServer, TheHostIsTheOneTheRequestsReach) {
    // The shared address table gives each text as typed and the host expected from it, with no
    // value for a text that is refused. The trace names the failing text, since one loop body
    // serves the whole table.
    for (const ServerAddress& a : serverAddresses()) {
        SCOPED_TRACE(a.text);
        EXPECT_EQ(RecentProjectServer::host(a.typed()), a.expected());
        const QList<JamfProConnection> saved = {connection(idA, "", a.typed()),
                                                connection(idB, "", "https://jamf.example.com")};
        // For a refused text the lookup uses jamf.example.com instead. The first connection then
        // has no host to match, so the result must be the second one, idB. For an accepted text
        // idA wins, even if its host is also jamf.example.com, because it is listed earlier.
        const std::optional<QString> remembered =
            a.expected() ? a.typed() : QStringLiteral("jamf.example.com");
        EXPECT_EQ(RecentProjectServer::match(remembered, saved), a.expected() ? idA : idB);
        // Both connections have empty names, so the title falls back to the same text as the
        // subtitle: the host, or the normalised input when there is no host.
        const QString shown = a.expected().value_or(JamfProClient::normalize(a.typed()));
        EXPECT_EQ(ProjectServerPicker::title(saved.first()), shown);
        EXPECT_EQ(ProjectServerPicker::subtitle(saved.first()), shown);
    }
}

using RecentServers = AppFixture;

// Replaces whatever is at the path. The file closes when the function returns, so a caller can
// read it at once. A failed ASSERT leaves only this helper, not the calling test, and it requires
// the void return type.
void writeProject(const QString& path, const IconLibrary& icons) {
    PlumoraDocument doc;
    doc.model().setIconLibrary(icons);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(doc.fileData());
}

// The steps build on one another: the same file and the same memory are carried through, and each
// change shifts which source is the newest.
TEST_F(RecentServers, SuggestionFallsBackFromMemoryToActiveToFirst) {
    const QString project = file(QStringLiteral("P.plumora"));
    writeProject(project, {icon("https://old.example.net", -1000)});
    const QList<JamfProConnection> saved = {connection(idA, "A", "https://a.example"),
                                            connection(idB, "B", "https://b.example"),
                                            connection(idC, "C", "https://old.example.net")};
    RecentProjectServer recent;
    EXPECT_EQ(recent.suggestion(project, saved, std::nullopt), idC); // only the icon speaks

    // The recorded time 0 is newer than the icon at -1000, so b.example replaces old.example.net.
    // It is stored without a scheme and with a slash, and still matches by host. Memory also
    // outranks idA, the active connection passed in.
    recent.record(QStringLiteral("b.example/"), project, at(0));
    EXPECT_EQ(recent.suggestion(project, saved, idA), idB);

    recent.record(QStringLiteral("https://gone.example"), project, at(5));
    // The remembered server matches nothing: the older icon is not tried.
    EXPECT_EQ(recent.suggestion(project, saved, idA), idA);
    // With neither a match nor an active connection, the first saved one is suggested. An empty
    // list leaves nothing to suggest.
    EXPECT_EQ(recent.suggestion(project, saved, std::nullopt), idA);
    EXPECT_EQ(recent.suggestion(project, {}, std::nullopt), std::nullopt);

    // The icon time 50 is later than the open recorded at 5, so the icon's server wins again. The
    // same RecentProjectServer object sees it, which shows that the project's icons are read anew
    // for each suggestion.
    writeProject(project, {icon("https://b.example", 50)}); // uploaded after the last open
    EXPECT_EQ(recent.suggestion(project, saved, idA), idB);
    // A project file that doesn't exist has no icons and no entry here, and is treated as having
    // no memory instead of as an error.
    EXPECT_EQ(recent.suggestion(file(QStringLiteral("Missing.plumora")), saved, std::nullopt), idA);
}

TEST_F(RecentServers, StoredAsCompactJsonKeyedByTheStandardPath) {
    RecentProjectServer recent;
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    const QString project = file(QStringLiteral("P.plumora"));
    // Two spellings of one path must share one key. The second record therefore overwrites the
    // first, leaving a single entry with the later server and time.
    recent.record(QStringLiteral("https://a.example"), dir.path() + QStringLiteral("/sub/../P.plumora"),
                  at(0));
    recent.record(QStringLiteral("https://b.example"), dir.path() + QStringLiteral("/./P.plumora"), at(60));
    ASSERT_EQ(recent.remembered().size(), 1);
    EXPECT_EQ(recent.remembered().value(project),
              (RecentProjectServer::Entry{QStringLiteral("https://b.example"), at(60)}));

    QFile::link(project, file(QStringLiteral("Link.plumora")));
    recent.record(QStringLiteral("https://c.example"), file(QStringLiteral("Link.plumora")), at(61));
    EXPECT_EQ(recent.remembered().size(), 2); // a symbolic link is another path

    // Reads the stored value directly, past RecentProjectServer, to pin the format that persists
    // between runs: JSON bytes, not a string or a dictionary. Indented output from QJsonDocument
    // would contain line breaks, so their absence shows the compact form.
    const auto stored = UserDefaults::standard().value(QStringLiteral("recentProjectServers"));
    ASSERT_TRUE(stored && stored->isData());
    EXPECT_FALSE(stored->asData()->contains('\n'));
    const QJsonObject entry = QJsonDocument::fromJson(*stored->asData()).object().value(project).toObject();
    EXPECT_EQ(entry.value("server").toString(), QStringLiteral("https://b.example"));
    // Dates are stored as seconds since the start of 2001 in UTC. From there to 2024 is 8400 days,
    // or 725760000 seconds, so at(60) is stored as 725760060.
    const double expected = QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC).secsTo(at(60));
    EXPECT_DOUBLE_EQ(entry.value("date").toDouble(), expected);
}

TEST_F(RecentServers, DamagedMemoryReadsEmptyAndIsReplacedByOneEntry) {
    RecentProjectServer recent;
    // Three kinds of damage: bytes that aren't JSON, a value of the wrong type, and valid JSON
    // whose server is a number instead of text.
    for (const ConfigValue& damaged :
         {ConfigValue(QByteArray("{not json")), ConfigValue(QStringLiteral("text")),
          ConfigValue(QByteArray(R"({"/p": {"server": 1, "date": 0}})"))}) {
        UserDefaults::standard().set(QStringLiteral("recentProjectServers"), damaged);
        EXPECT_TRUE(recent.remembered().isEmpty());
    }
    // The last damaged value is still stored at this point. Recording must succeed over it, and
    // the count of one shows that its "/p" entry isn't carried along.
    recent.record(QStringLiteral("https://a.example"), file(QStringLiteral("P.plumora")), at(0));
    EXPECT_EQ(recent.remembered().size(), 1);
}

// The picker and the home window's recent-project flow over the fixture's private store,
// the one the application object is given.
class ServerPicking : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // The clock is fixed at 01:00 on 1 January 2024, so an entry recorded through the
        // interface has a known time. The base set-up runs first, and the tear-down undoes the two
        // in reverse order.
        Clock::setSource([] { return at(3600); });
    }
    void TearDown() override {
        Clock::setSource({});
        AppFixture::TearDown();
    }
    // Adds the first count connections in a fixed order, which the row positions in the tests rely
    // on. The count may be at most 3, as at() doesn't accept an index outside the list.
    void save(int count) {
        const QList<JamfProConnection> all = {connection(idA, "Production", "https://prod.example.com"),
                                              connection(idB, "", "sandbox.example.com//"),
                                              connection(idC, "Lab", "lab.example.com")};
        for (int i = 0; i < count; ++i)
            connections.add(all.at(i));
    }
    // Writes the file on the first call only. Later calls just return the path, so tests can call
    // it freely without changing the project.
    QString project() {
        const QString path = file(QStringLiteral("Spring Rollout.plumora"));
        if (!QFile::exists(path))
            writeProject(path, {});
        return path;
    }
    // Hidden windows are skipped, so a sheet that has closed but isn't yet deleted counts as gone.
    // The pointer isn't owned by the caller and must not be used once the sheet has been
    // dismissed.
    ProjectServerPicker* picker() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<ProjectServerPicker*>(w); p && p->isVisible())
                return p;
        return nullptr;
    }
    HomeView* home() {
        return findIn<HomeView>(app->openWindow(QStringLiteral("home")), QStringLiteral("home.view"));
    }
    // The project is noted as recent before the button is looked up, because first() needs a
    // non-empty list. The flush lets the effects of the click settle before the caller inspects
    // windows.
    void clickRecent() {
        app->documents().noteRecent(project());
        home()->findChildren<QAbstractButton*>(QStringLiteral("home.recent")).first()->click();
        flush();
    }
};

TEST_F(ServerPicking, WithFewerThanTwoConnectionsTheProjectOpensDirectly) {
    for (int count : {0, 1}) {
        startApp();
        save(count);
        const auto activeBefore = connections.activeID();
        clickRecent();
        EXPECT_EQ(picker(), nullptr) << count;
        EXPECT_EQ(app->documents().documents().size(), 1) << count;
        EXPECT_TRUE(visibleWindows("home").isEmpty()) << count;
        EXPECT_EQ(connections.activeID(), activeBefore);
        EXPECT_FALSE(UserDefaults::standard().value(QStringLiteral("recentProjectServers")));
        // Each round needs a fresh application and an empty store. The application goes first, so
        // it isn't running when the connections are cleared.
        app.reset();
        flush();
        connections.setConnections({});
    }
}

TEST_F(ServerPicking, TwoConnectionsAskFirstAndCancelChangesNothing) {
    startApp();
    save(2);
    // The remembered text has a scheme and the saved connection has trailing slashes instead, so
    // the suggestion below depends on matching by host.
    RecentProjectServer().record(QStringLiteral("https://sandbox.example.com"), project(), at(0));
    const auto activeBefore = connections.activeID();
    clickRecent();
    ProjectServerPicker* sheet = picker();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->selection(), idB); // suggested from memory
    EXPECT_EQ(
        findIn<QLabel>(sheet, QStringLiteral("projectServer.detail"))->text(),
        QStringLiteral(
            "Opening Spring Rollout. Icon uploads, lookups and Send to Jamf will use the server you pick."));
    const auto badges = sheet->findChildren<QWidget*>(QStringLiteral("projectServer.lastUsed"));
    ASSERT_EQ(badges.size(), 1);
    // The badge sits directly inside its row, and the row carries the connection's id as a
    // property. That ties the badge to one server, not just to the sheet.
    EXPECT_EQ(badges.first()->parentWidget()->property("connectionID").toString(), idB);

    QTest::keyClick(sheet, Qt::Key_Escape);
    flush();
    EXPECT_EQ(picker(), nullptr);
    EXPECT_TRUE(app->documents().documents().isEmpty());
    EXPECT_EQ(connections.activeID(), activeBefore);
    // Memory is looked up by projectKey, the form in which paths are stored. The server is
    // unchanged, so cancelling didn't record anything for the project.
    EXPECT_EQ(RecentProjectServer().remembered().value(RecentProjectServer::projectKey(project())).server,
              QStringLiteral("https://sandbox.example.com"));
    EXPECT_EQ(visibleWindows("home").size(), 1);
}

TEST_F(ServerPicking, ChoosingAServerMakesItActiveRemembersItAndOpens) {
    startApp();
    save(3);
    clickRecent();
    ProjectServerPicker* sheet = picker();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->selection(), idA); // nothing remembered: the active connection
    const auto rows = sheet->findChildren<QAbstractButton*>(QStringLiteral("projectServer.option"));
    ASSERT_EQ(rows.size(), 3);
    // Clicking a row only moves the selection; the open button commits it. Row 2 is the third
    // connection added, idC.
    rows.at(2)->click();
    EXPECT_EQ(sheet->selection(), idC);
    findIn<QAbstractButton>(sheet, QStringLiteral("projectServer.open"))->click();
    flush();

    EXPECT_EQ(connections.activeID(), idC);
    // The server is remembered in the text saved with the connection, without a scheme being
    // added, and the time is the fixed clock's 3600 seconds.
    EXPECT_EQ(RecentProjectServer().remembered().value(RecentProjectServer::projectKey(project())),
              (RecentProjectServer::Entry{QStringLiteral("lab.example.com"), at(3600)}));
    EXPECT_EQ(app->documents().documents().size(), 1);
    EXPECT_TRUE(visibleWindows("home").isEmpty());
    EXPECT_EQ(picker(), nullptr);
}

// Builds the sheet directly with counting callbacks, so what the sheet does by itself can be told
// apart from what the application does in response.
TEST_F(ServerPicking, OpenWaitsForASelectionAndRowsFollowTheStore) {
    startApp();
    save(2);
    int opened = 0;
    int cancelled = 0;
    // No suggestion is passed, so nothing is selected at first. Both callbacks capture local
    // counters by reference, which must outlive the sheet; they are declared before it and so are
    // destroyed after it.
    ProjectServerPicker sheet(
        {project(), std::nullopt}, connections, [&](const QString&) { ++opened; }, [&] { ++cancelled; });
    sheet.show();
    auto* open = findIn<QAbstractButton>(&sheet, QStringLiteral("projectServer.open"));
    EXPECT_FALSE(open->isEnabled());
    // The Return key must obey the same condition as the disabled button, or a project could open
    // with no server chosen.
    QTest::keyClick(&sheet, Qt::Key_Return);
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(sheet.findChildren<QWidget*>(QStringLiteral("projectServer.lastUsed")).isEmpty());

    // The sheet watches the store while it is shown: two rows become three. Rows and the open
    // button are looked up afresh from here on, so the checks don't rely on earlier widgets
    // surviving the update.
    connections.add(connection(idC, "Lab", "lab.example.com"));
    EXPECT_EQ(sheet.findChildren<QAbstractButton*>(QStringLiteral("projectServer.option")).size(), 3);
    sheet.findChildren<QAbstractButton*>(QStringLiteral("projectServer.option")).first()->click();
    EXPECT_TRUE(findIn<QAbstractButton>(&sheet, QStringLiteral("projectServer.open"))->isEnabled());
    QTest::keyClick(&sheet, Qt::Key_Return);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(sheet.isVisible()); // the sheet never closes itself
    // The count of one also shows that Return, pressed before, didn't cancel. The sheet stays
    // visible because its closing is left to the callback, and this one only counts.
    sheet.close();
    EXPECT_EQ(cancelled, 1); // closing is cancelling
    EXPECT_TRUE(sheet.isVisible());
}

TEST(ProjectServerRows, TitlesAndSubtitlesShowTheHost) {
    struct Case {
        JamfProConnection c;
        const char* title;
        const char* subtitle;
    } cases[] = {
        {connection(idA, "Production", "https://jamf.example.com:8443/"), "Production", "jamf.example.com"},
        {connection(idA, "", "jamf.example.com///"), "jamf.example.com", "jamf.example.com"},
        {connection(idA, "", "  "), "", ""},
        {connection(idA, "", "http://[bad"), "http://[bad", "http://[bad"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProjectServerPicker::title(c.c), QString::fromLatin1(c.title)) << qPrintable(c.c.serverURL);
        EXPECT_EQ(ProjectServerPicker::subtitle(c.c), QString::fromLatin1(c.subtitle))
            << qPrintable(c.c.serverURL);
    }
}

} // namespace
