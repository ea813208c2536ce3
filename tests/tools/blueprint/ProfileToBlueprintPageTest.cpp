/*
 * Runs the real Profile to Blueprint page against a stub server, an in-memory vault and a fake
 * file panel, and checks both the widgets and the state behind them. Tests set the server's
 * answers through fixture fields such as entries, details and listStatus, act by click, key, drop
 * or a direct call on the shared state, then wait for the result. The waits matter because the
 * vault and the server answer asynchronously. Between them the tests follow a profile from
 * connection check through list and selection to the plan, and cover failures at each of the
 * loading steps.
 */
#include "BlueprintPageFixture.h"

#include "look/Card.h"
#include "look/LookButton.h"
#include "look/SegmentedPicker.h"
#include "model/UserFacingError.h"
#include "tools/blueprint/pages/ProfileDropZone.h"
#include "tools/blueprint/pages/ProfileListRow.h"
#include "tools/blueprint/pages/ProfileSourceCard.h"
#include "tools/blueprint/pages/ProfileToBlueprintPage.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>

#include <functional>
#include <stdexcept>

using namespace blueprinttest;
using PageTestKit::waitUntil;
using Action = ProfileToBlueprintState::Action;

namespace {

// Adds what these tests share to the blueprint fixture: building a shown page, reading its rows
// and status as text, and writing files to drop.
class ProfileToBlueprintPageTest : public BlueprintPageFixture {
protected:
    // The page has to be shown, because isVisible() is false for every child of a hidden window.
    // It uses the fixture's connection and panels, so a test can still change those after the page
    // exists.
    std::unique_ptr<ProfileToBlueprintPage> makePage() {
        auto page = std::make_unique<ProfileToBlueprintPage>(
            PageTestKit::context("profileToBlueprint", "Profile to Blueprint",
                                 PageTestKit::fakes().fakeRunner),
            connection, panels);
        page->resize(900, 1400);
        page->show();
        return page;
    }
    static QStringList rowNames(const QWidget& page) {
        QStringList names;
        // Rows a rebuild replaced have left the page already.
        for (const ProfileListRow* row : page.findChildren<ProfileListRow*>("blueprint.profileRow"))
            names << row->text();
        return names;
    }
    // Look a row up again for each use instead of keeping the pointer, since rebuilding the list
    // replaces its rows. The result is null when no row has that name, so wait for the list first.
    static const ProfileListRow* rowNamed(const QWidget& page, const QString& name) {
        for (const ProfileListRow* row : page.findChildren<ProfileListRow*>("blueprint.profileRow"))
            if (row->text() == name)
                return row;
        return nullptr;
    }
    // An empty result means that the card is hidden, whatever text its label holds. Tests rely on
    // this to wait for a message to appear or to go away.
    QString status(const QWidget& page) const {
        const auto* card = find<Card>(page, "blueprint.statusCard");
        return card->isVisible() ? find<QLabel>(page, "blueprint.status")->text() : QString();
    }
    // The file closes when the function returns, so the bytes are on disk before the path is used.
    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }
};

} // namespace

TEST_F(ProfileToBlueprintPageTest, FirstShowWithAndWithoutAConnection) {
    // Has to come before makePage(), so that the page finds no stored secret when it first looks.
    vault.items.clear();
    auto page = makePage();
    const ProfileToBlueprintState& state = page->state();
    auto* load = find<QAbstractButton>(*page, "blueprint.loadProfiles");
    ASSERT_TRUE(waitUntil([&] { return find<Card>(*page, "blueprint.warning")->isVisible(); }));
    EXPECT_FALSE(load->isEnabled());
    EXPECT_EQ(load->text(), "Load Jamf Pro Profiles");
    EXPECT_TRUE(find<Card>(*page, "blueprint.readiness")->isVisible());
    EXPECT_FALSE(find<QScrollArea>(*page, "blueprint.profileList")->isVisible());
    EXPECT_FALSE(find<Card>(*page, "blueprint.plan")->isVisible());
    EXPECT_EQ(state.source(), ProfileToBlueprintState::Source::jamf);
    EXPECT_EQ(state.action(), Action::createOnly);
    EXPECT_TRUE(state.addPrivacy());
    EXPECT_EQ(state.justification(), "Your IT team needs this so the app works as expected.");

    // Without a client nothing starts, not even "busy".
    QCoro::waitFor(page->sharedState()->loadList());
    EXPECT_FALSE(state.busy());
    EXPECT_TRUE(server.requests().isEmpty());

    // A stored secret and a changed identifier take the warning away.
    vault.items.insert(KeychainStore::platformAccount, server.clientSecret);
    connection.setEnvironmentID(server.environmentID + "");
    // Changes the client ID and puts it back, so it ends as it began and still matches the server,
    // yet a real change has taken place.
    connection.setClientID(server.clientID + " ");
    connection.setClientID(server.clientID);
    ASSERT_TRUE(waitUntil([&] { return !find<Card>(*page, "blueprint.warning")->isVisible(); }));
    EXPECT_TRUE(load->isEnabled());
}

TEST_F(ProfileToBlueprintPageTest, TheListLoadsFiltersAndKeepsItsRowsThroughAFailedReload) {
    // Deliberately out of order, in mixed case and with an escaped ampersand. The rows must come
    // out sorted without regard to case, "b Lab Macs" ahead of "Dock", and with the ampersand
    // decoded.
    entries = {{"7", "b Lab Macs"}, {"3", "A &amp; B"}, {"9", "WIFI LAB"}, {"4", "Dock"}};
    auto page = makePage();
    auto* load = find<QAbstractButton>(*page, "blueprint.loadProfiles");
    ASSERT_TRUE(waitUntil([&] { return load->isEnabled(); }));
    // The delay of 150 ms keeps the request open long enough to see the busy state and the
    // "Loading…" label.
    server.route("GET", "/proclassic/osxconfigurationprofiles", [this](const StubRequest&) {
        StubResponse r = StubResponse::text(profileList(entries), 200);
        r.delayMs = 150;
        return r;
    });
    click(load);
    ASSERT_TRUE(waitUntil([&] { return page->state().busy(); }));
    EXPECT_EQ(load->text(), "Loading…");
    EXPECT_FALSE(load->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return !page->state().busy(); }));
    EXPECT_EQ(rowNames(*page), (QStringList{"A & B", "b Lab Macs", "Dock", "WIFI LAB"}));
    EXPECT_TRUE(find<QScrollArea>(*page, "blueprint.profileList")->isVisible());

    auto* search = find<QLineEdit>(*page, "blueprint.search");
    // Matches anywhere in the name and ignores case, so "lab" finds both "b Lab Macs" and "WIFI
    // LAB".
    QTest::keyClicks(search, "lab");
    EXPECT_EQ(rowNames(*page), (QStringList{"b Lab Macs", "WIFI LAB"}));
    search->clear();
    QTest::keyClicks(search, "zzz");
    EXPECT_TRUE(rowNames(*page).isEmpty());
    // A search without hits leaves the empty list area on the page. It is hidden only when the
    // loaded list itself is empty, as at the end of this test.
    EXPECT_TRUE(find<QScrollArea>(*page, "blueprint.profileList")->isVisible());
    search->selectAll();
    QTest::keyClick(search, Qt::Key_Backspace);
    EXPECT_EQ(rowNames(*page).size(), 4);

    // A reload that fails keeps the rows; the label stays while the list is filled.
    listStatus = 500;
    // Removes the delayed answer, which has a fixed status of 200, so that listStatus decides
    // again.
    server.unroute("GET", "/proclassic/osxconfigurationprofiles");
    click(load);
    EXPECT_EQ(load->text(), "Load Jamf Pro Profiles");
    ASSERT_TRUE(waitUntil([&] { return !status(*page).isEmpty(); }));
    EXPECT_EQ(status(*page), "Couldn't list profiles: HTTP 500. list refused");
    EXPECT_EQ(rowNames(*page).size(), 4);
    listStatus = 200;
    entries.clear();
    click(load);
    // Both conditions are needed: the old message may go as soon as the reload starts, while its
    // answer is still on the way.
    ASSERT_TRUE(waitUntil([&] { return status(*page).isEmpty() && !page->state().busy(); }));
    EXPECT_FALSE(find<QScrollArea>(*page, "blueprint.profileList")->isVisible());
}

TEST_F(ProfileToBlueprintPageTest, ClickingARowSelectsItsProfileAndTheLastOpenWins) {
    // Profile 1 is answered 300 ms late, so profile 2 can be clicked second and still arrive
    // first.
    entries = {{"1", "Slow"}, {"2", "Fast"}};
    details["1"] = classicDetail("Slow", payloadDict("com.apple.dock"));
    details["2"] =
        classicDetail("Fast", payloadDict("com.apple.finder"),
                      "<computer_groups><computer_group><id>4</id><name>Lab</name></computer_group>"
                      "</computer_groups>");
    readDelayMs["1"] = 300;
    auto page = makePage();
    const ProfileToBlueprintState& state = page->state();
    ASSERT_TRUE(waitUntil([&] { return state.configured(); }));
    click(find<QAbstractButton>(*page, "blueprint.loadProfiles"));
    ASSERT_TRUE(waitUntil([&] { return rowNames(*page).size() == 2; }));

    const_cast<ProfileListRow*>(rowNamed(*page, "Slow"))->click();
    // The second click must wait until the server has seen the first request. Otherwise the slow
    // read might not be under way and no late answer would be tested.
    ASSERT_TRUE(
        waitUntil([&] { return requests("GET", "/proclassic/osxconfigurationprofiles/id/1").size() == 1; }));
    const_cast<ProfileListRow*>(rowNamed(*page, "Fast"))->click();
    ASSERT_TRUE(waitUntil([&] { return state.profile().has_value(); }));
    EXPECT_EQ(state.profile()->name, "Fast");
    EXPECT_TRUE(state.busy()); // the slow read has not ended yet
    // Busy covers both reads and ends with the slower one. Only then has the late answer arrived,
    // which is why the name is checked a second time.
    ASSERT_TRUE(waitUntil([&] { return !state.busy(); }));
    EXPECT_EQ(state.profile()->name, "Fast"); // its late answer was dropped
    EXPECT_TRUE(rowNamed(*page, "Fast")->isSelected());
    EXPECT_FALSE(rowNamed(*page, "Slow")->isSelected());
    EXPECT_TRUE(find<Card>(*page, "blueprint.plan")->isVisible());
    EXPECT_TRUE(find<Card>(*page, "blueprint.create")->isVisible());
    EXPECT_EQ(find<QLineEdit>(*page, "blueprint.name")->text(), "Fast");
    // Counts the single computer group in the detail of profile 2.
    EXPECT_EQ(find<QLabel>(*page, "blueprint.scope")->text(), "Scoped to: 1 group");

    // A profile that can't be read keeps the one selected.
    details.remove("1");
    readDelayMs.clear();
    // With its detail removed, profile 1 now gets a 404. The message appears, but the selection
    // made earlier must survive.
    const_cast<ProfileListRow*>(rowNamed(*page, "Slow"))->click();
    ASSERT_TRUE(waitUntil([&] { return !status(*page).isEmpty(); }));
    EXPECT_EQ(status(*page), "Couldn't read that profile: HTTP 404. no such profile");
    EXPECT_EQ(state.profile()->name, "Fast");
    EXPECT_FALSE(state.busy());
}

TEST_F(ProfileToBlueprintPageTest, FilesAreDroppedOrChosenAndNeverUnscoped) {
    auto page = makePage();
    ProfileToBlueprintState& state = page->state();
    ASSERT_TRUE(waitUntil([&] { return state.configured(); }));
    details["5"] = classicDetail("From Jamf", payloadDict("com.apple.finder"));
    // Opens the profile through the state, without loading a list or clicking a row.
    QCoro::waitFor(page->sharedState()->open("5"));
    // This action needs a Jamf Pro profile. It is set here so that the switch to a file below has
    // something to take back.
    state.setAction(Action::deployAndUnscope);

    auto* segments = find<SegmentedPicker>(*page, "blueprint.source");
    segments->segment(1)->click();
    EXPECT_FALSE(find<Card>(*page, "blueprint.readiness")->isVisible());
    EXPECT_FALSE(find<QWidget>(*page, "blueprint.loadProfiles")->isVisible());
    EXPECT_TRUE(find<Card>(*page, "blueprint.plan")->isVisible()); // the selection stays

    ProfileDropZone* zone = page->sourceCard()->dropZone();
    ASSERT_TRUE(zone->isVisible());
    // The return value tells whether the drop was taken, not whether the file could be read. A
    // drop without URLs is refused; the picture below is taken and then reported in the status.
    EXPECT_FALSE(zone->drop({}));
    // The lengths are passed explicitly: 8 bytes of header, then 64 zero bytes that a plain C
    // string couldn't carry.
    const QString image = writeFile("picture.png", QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(64, '\0'));
    EXPECT_TRUE(zone->drop({QUrl::fromLocalFile(image)}));
    EXPECT_EQ(status(*page), "That file isn't a readable configuration profile.");
    EXPECT_EQ(state.profile()->name, "From Jamf");

    const QString plain = QStringLiteral(TESSELLON_TEST_DATA) + "/blueprint/binary.mobileconfig";
    // Only the first file is opened. Had the picture been read as well, its message would be in
    // the status, which instead is now empty.
    EXPECT_TRUE(zone->drop({QUrl::fromLocalFile(plain), QUrl::fromLocalFile(image)}));
    ASSERT_TRUE(state.profile()->fromFile);
    EXPECT_EQ(state.profile()->id, "file:" + plain);
    EXPECT_TRUE(status(*page).isEmpty());
    // A file has no scope in Jamf Pro to remove, so the chosen action falls back to createOnly and
    // deployAndUnscope is no longer offered.
    EXPECT_EQ(state.action(), Action::createOnly);
    EXPECT_FALSE(find<QLabel>(*page, "blueprint.scope")->isVisible());
    EXPECT_EQ(state.offeredActions(), (QList<Action>{Action::createOnly, Action::deploy}));

    // The chooser opens any file; a cancelled one changes nothing.
    panels.answer = QStringList{image};
    click(zone->chooseButton());
    EXPECT_EQ(panels.opened, 1);
    EXPECT_EQ(status(*page), "That file isn't a readable configuration profile.");
    panels.answer.reset();
    click(zone->chooseButton());
    // The message from the earlier choice is still there, which shows that cancelling neither
    // clears the status nor reads a file.
    EXPECT_EQ(status(*page), "That file isn't a readable configuration profile.");

    // Back to Jamf Pro: the list and the search are as they were.
    segments->segment(0)->click();
    EXPECT_TRUE(find<Card>(*page, "blueprint.readiness")->isVisible());
    // Switching the source changes which controls are shown, not the selection, so the profile
    // from the file stays.
    EXPECT_TRUE(state.profile()->fromFile);
}

TEST_F(ProfileToBlueprintPageTest, StatusTextIsPlainAndSelectable) {
    auto page = makePage();
    ASSERT_TRUE(waitUntil([&] { return page->state().configured(); }));
    details["6"] = classicDetail("<b>bold</b>", payloadDict("com.apple.finder"));
    entries = {{"6", "x"}};
    listStatus = 403;
    QCoro::waitFor(page->sharedState()->loadList());
    auto* label = find<QLabel>(*page, "blueprint.status");
    // Server text can end up in this label. As plain text, any tags in it would be shown literally
    // instead of being formatted.
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_TRUE(label->textInteractionFlags() & Qt::TextSelectableByMouse);
    // A 403 adds advice about permissions, where the 500 above gave just the code and the server's
    // words. Only the beginning is compared, so what follows it is left open.
    EXPECT_TRUE(label->text().startsWith(
        "Couldn't list profiles: HTTP 403. Check the integration's permissions and that it's scoped to a "
        "Platform environment."));
}

namespace {

// The keychain's reads fail, with our kind of failure or another, once `raise` is set.
class ThrowingVault : public InMemoryVault {
public:
    // While this is empty, reads go to the in-memory vault as usual.
    std::function<void()> raise;
    // Not a coroutine, as it has no co_await or co_return. The exception therefore leaves the call
    // itself, before there is a task to await.
    QCoro::Task<std::optional<QString>> get(QString account) override {
        if (raise)
            raise();
        return InMemoryVault::get(std::move(account));
    }
};

} // namespace

TEST_F(ProfileToBlueprintPageTest, AFailureOfAnyKindEndsALoadWithItsMessageOnThePage) {
    struct Case {
        const char* name;
        std::function<void()> raise;
        QString text;
    };
    // One error of the app's own type and one from the standard library. Both must reach the page
    // with their text unchanged.
    const QList<Case> cases{{"ours", [] { throw UserFacingError(QStringLiteral("The keychain is locked.")); },
                             QStringLiteral("The keychain is locked.")},
                            {"another kind", [] { throw std::runtime_error("bad_function_call"); },
                             QStringLiteral("bad_function_call")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The order of these locals matters: the connection reads from this vault and the page
        // uses the connection, so each must outlive the one declared after it. New ones for each
        // case keep a failure from carrying over.
        ThrowingVault throwing;
        throwing.items.insert(KeychainStore::platformAccount, server.clientSecret);
        PlatformConnection failing{defaults, throwing, JamfProClient::sharedSession(), nullptr,
                                   server.baseURL()};
        // Built by hand because makePage() always uses the fixture's connection, whose vault
        // doesn't throw.
        ProfileToBlueprintPage page(PageTestKit::context("profileToBlueprint", "Profile to Blueprint",
                                                         PageTestKit::fakes().fakeRunner),
                                    failing, panels);
        page.resize(900, 1400);
        page.show();
        auto* load = find<QAbstractButton>(page, "blueprint.loadProfiles");
        ASSERT_TRUE(waitUntil([&] { return load->isEnabled(); }));

        // Set only after the button is enabled, so the page has already found the secret and the
        // failure strikes the load, not the first check.
        throwing.raise = c.raise;
        click(load);
        ASSERT_TRUE(waitUntil([&] { return !status(page).isEmpty(); }));
        EXPECT_EQ(status(page), c.text);
        // The load must also clean up after an exception: without that the page would stay busy
        // and the button disabled, with no way to try again.
        EXPECT_FALSE(page.state().busy());
        EXPECT_TRUE(load->isEnabled());
        EXPECT_EQ(load->text(), "Load Jamf Pro Profiles");
    }
}
