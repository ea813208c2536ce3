/*
 * Runs the readiness check end to end: a card on screen, the state object behind it and a stub
 * server whose data decides the outcome. SetUp arranges profiles, groups and create answers, then
 * builds the state before the card that shows it. A test starts a run by clicking the card or by
 * calling the state directly, and reads the result back from the card's widgets and from the
 * requests the server recorded. The clock is fixed so that the dated file name of a saved report
 * can be spelled out.
 */
#include "BlueprintPageFixture.h"

#include "look/KindBadge.h"
#include "model/Clock.h"
#include "tools/blueprint/pages/FilterChip.h"
#include "tools/blueprint/pages/ReadinessCard.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QStandardPaths>

using namespace blueprinttest;
using PageTestKit::waitUntil;
using V = CompatibilityResult::Verdict;

namespace {

// Six profiles, one for every verdict, and Jamf's answers to their temporary blueprints.
class ReadinessCardTest : public BlueprintPageFixture {
protected:
    void SetUp() override {
        BlueprintPageFixture::SetUp();
        // Entry 6 gets no detail below, so its listed name "Gone" never reaches the report. The
        // names mix cases on purpose: sorted by character code, "privacy" would come after "Root
        // certificate".
        entries = {{"1", "Finder"}, {"2", "privacy"},          {"3", "Dock and Wi-Fi"},
                   {"4", "Custom"}, {"5", "Root certificate"}, {"6", "Gone"}};
        details["1"] = classicDetail("Finder", payloadDict("com.apple.finder"));
        details["2"] = classicDetail("privacy", payloadDict("com.apple.TCC.configuration-profile-policy"));
        details["3"] = classicDetail("Dock and Wi-Fi",
                                     payloadDict("com.apple.dock") + payloadDict("com.apple.wifi.managed"));
        details["4"] = classicDetail("Custom", payloadDict("com.example.custom"));
        // The create route below has no refusal for this type, so the "Can't move" verdict on this
        // profile doesn't come from a refused blueprint.
        details["5"] = classicDetail("Root certificate", payloadDict("com.apple.security.root"));
        // Just g2 is both empty and a computer group: g1 comes first by name but has members, and
        // p1 is empty but holds mobile devices.
        server.deviceGroups = {group("g1", "All Macs", 120), group("p1", "Phones", 0, "MOBILE"),
                               group("g2", "Empty Macs", 0)};
        // Accepted blueprints are recorded under their new ID, so that a test can tell from the
        // server's list whether they were deleted again.
        server.route("POST", "/blueprints/v1/blueprints", [this](const StubRequest& r) {
            const QStringList types = sentTypes(r);
            if (types.contains("com.apple.dock"))
                return StubResponse::json(
                    R"({"errors":[{"description":"Payload disabled: com.apple.dock"}]})", 400);
            if (types.contains("com.example.custom"))
                return StubResponse::json("{}", 400);
            const QString id = "bp" + QString::number(server.nextBlueprint++);
            server.blueprints.insert(id, QJsonDocument::fromJson(r.body).object());
            return StubResponse::json(QJsonDocument(QJsonObject{{"id", id}}).toJson(), 201);
        });
        // Noon UTC stays on 31 December in local time too, for zones from UTC-12 up to, but not
        // including, UTC+12.
        Clock::setSource([] { return QDateTime(QDate(2026, 12, 31), QTime(12, 0), Qt::UTC); });
        state = std::make_shared<ProfileToBlueprintState>(connection);
        // The card's button depends on whether the connection is configured, so that is settled
        // before the card is built.
        QCoro::waitFor(state->refreshConfigured());
        card = std::make_unique<ReadinessCard>(state);
        // Children of a window that was never shown report isVisible() as false, and the checks
        // below rely on it.
        card->show();
    }
    // The clock source is set through a static call and outlives the fixture; clearing it keeps
    // the fixed date out of later tests.
    void TearDown() override { Clock::setSource({}); }

    // Chip texts in child order, with a star after a selected one, as in "All 6*".
    QStringList chipLabels() const {
        QStringList labels;
        for (const FilterChip* chip : card->findChildren<FilterChip*>())
            labels << chip->text() + (chip->isSelected() ? "*" : "");
        return labels;
    }
    // Takes the first label found in a row as its name, so a label placed ahead of the name would
    // break this.
    QStringList rowNames() const {
        QStringList names;
        for (const QWidget* row : card->findChildren<QWidget*>("blueprint.reportRow"))
            names << row->findChild<QLabel*>()->text();
        return names;
    }
    // A hidden line counts as no message, whatever text it still holds.
    QString message() const {
        const auto* line = card->findChild<QLabel*>("blueprint.reportStatus");
        return line->isVisible() ? line->text() : QString();
    }

    std::shared_ptr<ProfileToBlueprintState> state;
    // Declared after the state, so the card is destroyed first.
    std::unique_ptr<ReadinessCard> card;
};

} // namespace

TEST_F(ReadinessCardTest, EveryProfileIsCheckedWithTemporaryBlueprintsOnAnEmptyComputerGroup) {
    // The same pointer is read again after the run, so the card has to relabel this button, not
    // replace it.
    auto* button = find<QAbstractButton>(*card, "blueprint.checkAll");
    EXPECT_EQ(button->text(), "Check All Profiles");
    EXPECT_FALSE(find<QWidget>(*card, "blueprint.saveCSV")->isVisible());
    click(button);
    // Relies on checking() being true by the time the wait first looks; otherwise it would end
    // before the run.
    ASSERT_TRUE(waitUntil([&] { return !state->checking(); }, 15000));

    EXPECT_EQ(state->checkTotal(), 6);
    // The 2 adds up the chips "Ready 1" and "Ready, native option 1"; the unreadable profile still
    // counts in the 6.
    EXPECT_EQ(message(), "2 of 6 profiles can move to blueprints as they are.");
    EXPECT_EQ(button->text(), "Check Again");
    EXPECT_TRUE(find<QWidget>(*card, "blueprint.saveCSV")->isVisible());
    EXPECT_EQ(chipLabels(), (QStringList{"All 6*", "Ready 1", "Ready, native option 1", "Partly 1",
                                         "Needs a fix 1", "Can't move 1", "Couldn't check 1"}));
    // By name, ignoring case; an unreadable profile is named by its identifier.
    EXPECT_EQ(rowNames(), (QStringList{"Custom", "Dock and Wi-Fi", "Finder", "privacy", "Profile 6",
                                       "Root certificate"}));
    EXPECT_EQ(card->findChildren<QAbstractButton*>("blueprint.convert").size(), 4);
    for (const QWidget* row : card->findChildren<QWidget*>("blueprint.reportRow")) {
        const KindBadge* badge = row->findChild<KindBadge*>();
        // The verdict is read back from the badge's text, so tint and button are compared with
        // what the user sees in that same row.
        const auto verdict = CompatibilityResult::verdictFrom(badge->text());
        ASSERT_TRUE(verdict);
        EXPECT_EQ(badge->tint(), ReadinessCard::tint(*verdict));
        EXPECT_EQ(row->findChild<QAbstractButton*>("blueprint.convert") != nullptr,
                  ReadinessCard::offersConvert(*verdict));
    }

    // Every temporary blueprint went to the empty computer group and is gone again.
    for (const StubRequest& r : requests("POST", "/blueprints/v1/blueprints"))
        EXPECT_EQ(QJsonDocument::fromJson(r.body).object()["scope"].toObject()["deviceGroups"].toArray(),
                  QJsonArray{"g2"});
    // The create route put each accepted blueprint in this list, so an empty list means that each
    // was deleted.
    EXPECT_TRUE(server.blueprints.isEmpty());
    EXPECT_TRUE(server.deployed.isEmpty());

    // The filter shows one verdict; the CSV holds the rows shown.
    click(find<FilterChip>(*card, "blueprint.chip.Can't move 1"));
    EXPECT_EQ(rowNames(), QStringList{"Root certificate"});
    EXPECT_EQ(chipLabels().at(5), "Can't move 1*");
    click(find<QAbstractButton>(*card, "blueprint.saveCSV"));
    EXPECT_EQ(message(), "Saved BlueprintReadiness-2026-12-31.csv");
    QFile csv(QDir(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation))
                  .filePath("BlueprintReadiness-2026-12-31.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // Compared with the filtered report, not the whole one: one row here, although the run covered
    // six.
    EXPECT_EQ(QString::fromUtf8(csv.readAll()), CompatibilityChecker::csv(state->shownReport()));
    EXPECT_EQ(state->shownReport().size(), 1);

    // "Convert…" hands the row's profile to the converter.
    click(find<FilterChip>(*card, "blueprint.chip.All 6"));
    click(card->findChildren<QWidget*>("blueprint.reportRow")
              .at(2)
              ->findChild<QAbstractButton*>("blueprint.convert"));
    ASSERT_TRUE(waitUntil([&] { return state->profile().has_value(); }));
    EXPECT_EQ(state->profile()->name, "Finder");
}

TEST_F(ReadinessCardTest, ASecondCheckCountsFromZeroAgainstThePreviousTotal) {
    // Seeds a report of two rows, which gives the next run its provisional total before the server
    // has listed anything.
    state->setReport({{"9", "Old", V::ready, {}, {}}, {"8", "Older", V::failed, {}, {}}}, std::nullopt);
    server.route("GET", "/proclassic/osxconfigurationprofiles", [this](const StubRequest&) {
        StubResponse r = StubResponse::text(profileList({}), 200);
        // Holds the run in its listing stage long enough to look at the card in between.
        r.delayMs = 200;
        return r;
    });
    click(find<QAbstractButton>(*card, "blueprint.checkAll"));
    ASSERT_TRUE(waitUntil([&] { return state->checking(); }));
    EXPECT_EQ(find<QAbstractButton>(*card, "blueprint.checkAll")->text(), "Checking 0 of 2…");
    EXPECT_FALSE(find<QAbstractButton>(*card, "blueprint.checkAll")->isEnabled());
    EXPECT_TRUE(find<QProgressBar>(*card, "blueprint.checkProgress")->isVisible());
    EXPECT_FALSE(find<QWidget>(*card, "blueprint.saveCSV")->isVisible());
    // The old rows go when the run starts, not when its results arrive.
    EXPECT_TRUE(rowNames().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return !state->checking(); }));
    // A server without profiles: both counts are 0 and nothing else shows.
    EXPECT_EQ(message(), "0 of 0 profiles can move to blueprints as they are.");
    // A QProgressBar whose range is 0 to 0 turns into a busy indicator, so the maximum stays at 1
    // for a total of 0.
    EXPECT_EQ(find<QProgressBar>(*card, "blueprint.checkProgress")->maximum(), 1);
    EXPECT_TRUE(chipLabels().isEmpty());
    EXPECT_FALSE(find<QWidget>(*card, "blueprint.saveCSV")->isVisible());
}

TEST_F(ReadinessCardTest, FailuresBeforeTheChecksEndTheRunWithAMessage) {
    // With a mobile group alone the run has to stop before it creates anything.
    server.deviceGroups = {group("p1", "Phones", 0, "MOBILE")};
    QCoro::waitFor(state->checkAll());
    EXPECT_EQ(message(), "Jamf has no computer groups to use for the check.");
    EXPECT_FALSE(state->checking());
    EXPECT_TRUE(state->report().isEmpty());
    EXPECT_TRUE(requests("POST", "/blueprints").isEmpty());

    // Every group has members: the first computer group by name is used.
    server.deviceGroups = {group("g9", "Zeta", 3), group("g1", "alpha", 5)};
    // With one profile, and no creates in the run before, the count of 1 below belongs to this
    // run.
    entries = {{"1", "Finder"}};
    QCoro::waitFor(state->checkAll());
    ASSERT_EQ(requests("POST", "/blueprints/v1/blueprints").size(), 1);
    EXPECT_EQ(QJsonDocument::fromJson(requests("POST", "/blueprints/v1/blueprints").first().body)
                  .object()["scope"]
                  .toObject()["deviceGroups"]
                  .toArray(),
              QJsonArray{"g1"});

    listStatus = 500;
    QCoro::waitFor(state->checkAll());
    EXPECT_EQ(message(), "Couldn't run the check: HTTP 500. list refused");
    // The previous run left a result, so this also shows that a failed run drops the old report.
    EXPECT_TRUE(state->report().isEmpty());
    EXPECT_FALSE(state->checking());

    // Without a connection the button is off and a check does nothing.
    vault.items.clear();
    QCoro::waitFor(state->refreshConfigured());
    EXPECT_FALSE(find<QAbstractButton>(*card, "blueprint.checkAll")->isEnabled());
    // Forgets the earlier traffic, so that the last check covers this call alone.
    server.clearRequests();
    QCoro::waitFor(state->checkAll());
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(ReadinessCardTest, ASavedReportThatCannotBeWrittenSaysSo) {
    state->setReport({{"1", "A", V::ready, {}, {}}}, std::nullopt);
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // A folder where the file should go: the atomic rename cannot replace it.
    const QString inTheWay = QDir(desktop).filePath("BlueprintReadiness-2026-12-31.csv");
    // A plain file of that name would make mkpath fail.
    QFile::remove(inTheWay); // an earlier save's
    ASSERT_TRUE(QDir().mkpath(inTheWay));
    state->saveReport();
    EXPECT_TRUE(message().startsWith("Couldn't write to Desktop: ")) << message().toStdString();
    EXPECT_GT(message().size(), QString("Couldn't write to Desktop: ").size()) << "the system's reason";
    QDir(inTheWay).removeRecursively();

    // Without a Desktop folder the file goes to the home folder, and the message says so.
    const QString away = desktop + ".away";
    ASSERT_TRUE(QDir().rename(desktop, away));
    state->saveReport();
    const QString inHome = QDir(QDir::homePath()).filePath("BlueprintReadiness-2026-12-31.csv");
    // Removing the file also proves that it was there. The result is kept and checked after the
    // Desktop folder is back in place.
    const bool written = QFile::remove(inHome);
    ASSERT_TRUE(QDir().rename(away, desktop));
    EXPECT_TRUE(written);
    EXPECT_EQ(message(), "Saved BlueprintReadiness-2026-12-31.csv in " + QDir::homePath());
}
