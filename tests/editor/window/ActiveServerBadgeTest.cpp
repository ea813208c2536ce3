/*
 * Checks the badge that names the active Jamf Pro server, first through its static text functions
 * and then as a widget tied to a connection store. The widget tests change the store and expect
 * the badges built on it to follow. What a badge says depends on whether there is an active
 * record, whether that record has a server address and whether the vault holds its secret. The
 * fixture keeps the secrets in memory and the defaults in a temporary directory.
 */
#include "editor/window/ActiveServerBadge.h"

#include "look/Dot.h"
#include "look/Tokens.h"
#include "platform/UserDefaults.h"
#include "services/JamfProClient.h"
#include "services/JamfProConnections.h"
#include "support/AwaitTask.h"
#include "support/InMemoryVault.h"
#include "support/ServerAddresses.h"

#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The record carries no secret; that lives in the vault under the record's id, so the id chosen
// here decides whether a secret is found.
JamfProConnection connection(const QString& id, const QString& name, const QString& url) {
    return {id, name, url, QStringLiteral("client")};
}

const QString idA = QStringLiteral("AAAAAAAA-0000-4000-8000-000000000001");
const QString idB = QStringLiteral("BBBBBBBB-0000-4000-8000-000000000002");

TEST(ActiveServerBadgeTexts, LabelTitleAndTooltip) {
    EXPECT_EQ(ActiveServerBadge::label(std::nullopt), "No Jamf Pro server");
    // Typed addresses are cleaned up for display: the spaces and closing slashes go, and the
    // missing scheme becomes https.
    EXPECT_EQ(ActiveServerBadge::label(connection(idA, "", "  acme.jamfcloud.com// ")),
              "Connected to: https://acme.jamfcloud.com");

    struct Case {
        JamfProConnection record;
        QString title, tooltip;
    };
    // The title pairs the name with the host, leaving out scheme, port and slash. Without a name
    // the host stands alone and is not repeated in brackets, and an address with no host in it is
    // shown as it is.
    const QList<Case> cases{
        {connection(idA, "Production", "https://prod.example.com:8443/"), "Production  (prod.example.com)",
         "Icon uploads, lookups and Send to Jamf use Production. Click to switch servers."},
        {connection(idA, "", "sandbox.example.com"), "sandbox.example.com",
         "Icon uploads, lookups and Send to Jamf use sandbox.example.com. Click to switch servers."},
        {connection(idA, "", "https://:8443"), "https://:8443",
         "Icon uploads, lookups and Send to Jamf use https://:8443. Click to switch servers."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ActiveServerBadge::menuTitle(c.record), c.title);
        EXPECT_EQ(ActiveServerBadge::tooltip(c.record), c.tooltip);
    }
    EXPECT_EQ(ActiveServerBadge::tooltip(std::nullopt),
              "Add a Jamf Pro server in Tools > Jamf Pro Connections.");
}

// The badge names the server the requests reach; a text they refuse shows whole.
TEST(ActiveServerBadgeTexts, TheHostIsTheOneTheRequestsReach) {
    for (const ServerAddress& a : serverAddresses()) {
        SCOPED_TRACE(a.text);
        const JamfProConnection record = connection(idA, "Lab", a.typed());
        // Where the table expects no host, the fallback is the normalized text, so the badge still
        // shows what was entered.
        const QString shown = a.expected().value_or(JamfProClient::normalize(a.typed()));
        EXPECT_EQ(ActiveServerBadge::host(record), shown);
        // An empty result has its own wording in the menu title, so the pattern below does not
        // apply to it.
        if (!shown.isEmpty()) {
            EXPECT_EQ(ActiveServerBadge::menuTitle(record), "Lab  (" + shown + ")");
        }
    }
}

TEST(ActiveServerBadgeTexts, AConnectionWithoutAServerIsNeverConnected) {
    // Each of these comes down to an empty address once spaces and slashes are stripped.
    for (const char* blank : {"", "   ", "//"}) {
        const JamfProConnection empty = connection(idA, "New connection", blank);
        EXPECT_EQ(ActiveServerBadge::label(empty), "No Jamf Pro server") << blank;
        EXPECT_EQ(ActiveServerBadge::menuTitle(empty), "New connection  (No server URL)") << blank;
        EXPECT_EQ(ActiveServerBadge::tooltip(empty),
                  "The active connection has no server URL. Add one in Tools > Jamf Pro Connections.");
    }
}

class ActiveServerBadgeTest : public ::testing::Test {
protected:
    // Both ids have a secret from the start; without one, an active connection would read as
    // missing its secret. A test for that case empties the vault first.
    ActiveServerBadgeTest() {
        vault.items.insert(idA, QStringLiteral("secret A"));
        vault.items.insert(idB, QStringLiteral("secret B"));
    }
    QLabel* label(ActiveServerBadge& badge) { return badge.findChild<QLabel*>("activeServer.label"); }
    QToolButton* switcher(ActiveServerBadge& badge) {
        return badge.findChild<QToolButton*>("activeServer.switch");
    }

    // The order of the members matters: the defaults file lies in the directory, and the store
    // uses both the defaults and the vault, so it is declared last and destroyed first.
    QTemporaryDir dir;
    UserDefaults defaults{dir.filePath("defaults.plist")};
    InMemoryVault vault;
    JamfProConnections store{defaults, std::nullopt, vault, JamfProClient::sharedSession()};
};

TEST_F(ActiveServerBadgeTest, AnActiveRecordWithoutAServerShowsNoGreenConnected) {
    ActiveServerBadge badge(store);
    badge.show();
    store.add(connection(idA, "New connection", "")); // saved by an earlier build without an address
    // The first record added becomes the active one by itself. The test stops here if it did not,
    // as the badge would show the same text with no active record at all.
    ASSERT_EQ(store.activeID(), idA);
    EXPECT_TRUE(label(badge)->isVisible());
    EXPECT_EQ(label(badge)->text(), "No Jamf Pro server");
    EXPECT_EQ(label(badge)->palette().color(QPalette::WindowText), Tokens::warning());
    EXPECT_EQ(badge.findChild<Dot*>("activeServer.dot")->color(), Tokens::warning());
}

TEST_F(ActiveServerBadgeTest, FollowsTheStoreAndSwitchesTheActiveConnection) {
    ActiveServerBadge badge(store);
    badge.show();
    EXPECT_EQ(label(badge)->text(), "No Jamf Pro server");
    EXPECT_EQ(label(badge)->palette().color(QPalette::WindowText), Tokens::warning());
    EXPECT_FALSE(switcher(badge)->isVisible());

    store.add(connection(idA, "Production", "prod.example.com")); // the first becomes active
    EXPECT_EQ(label(badge)->text(), "Connected to: https://prod.example.com");
    EXPECT_EQ(label(badge)->palette().color(QPalette::WindowText), Tokens::success());
    EXPECT_FALSE(switcher(badge)->isVisible()); // one connection: nothing to switch to
    EXPECT_TRUE(badge.toolTip().endsWith(". Click to switch servers."));

    store.add(connection(idB, "", "https://lab.example.org"));
    // The store accepts an id that matches no record. The badge then reads as if nothing were
    // active, but the switcher still offers both connections and marks neither.
    store.setActiveID(QStringLiteral("CCCCCCCC-0000-4000-8000-000000000009")); // names no record
    EXPECT_EQ(label(badge)->text(), "No Jamf Pro server");
    EXPECT_EQ(badge.toolTip(), "Add a Jamf Pro server in Tools > Jamf Pro Connections.");
    ASSERT_TRUE(switcher(badge)->isVisible());
    QList<QAction*> rows = switcher(badge)->menu()->actions();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0)->text(), "Production  (prod.example.com)");
    EXPECT_EQ(rows.at(1)->text(), "lab.example.org");
    for (QAction* row : rows) {
        EXPECT_EQ(row->objectName(), "activeServer.option");
        EXPECT_TRUE(row->icon().isNull()); // no check mark
    }

    // Created before the switch, so it can only show the new server by hearing of the change from
    // the store.
    ActiveServerBadge other(store); // another project window
    rows.at(1)->trigger();
    EXPECT_EQ(store.activeID(), idB);
    EXPECT_EQ(label(badge)->text(), "Connected to: https://lab.example.org");
    EXPECT_EQ(label(other)->text(), "Connected to: https://lab.example.org");
    // The rows are taken from the menu again after the switch. The check mark is the row's icon,
    // so exactly the second row must have one now.
    rows = switcher(badge)->menu()->actions();
    EXPECT_TRUE(rows.at(0)->icon().isNull());
    EXPECT_FALSE(rows.at(1)->icon().isNull());
}

// A saved connection whose secret the keychain lost (a new keyring, an item removed by
// hand) can't connect: the badge says so instead of "Connected to:".
TEST_F(ActiveServerBadgeTest, AnActiveConnectionWhoseSecretIsMissingSaysSo) {
    // Empties the vault before the connection is added, so the record is complete and only its
    // secret is missing.
    vault.items.clear();
    const JamfProConnection production = connection(idA, "Production", "prod.example.com");
    store.add(production);
    ActiveServerBadge badge(store);
    badge.show();
    EXPECT_EQ(label(badge)->text(), "Secret missing: https://prod.example.com");
    EXPECT_EQ(label(badge)->palette().color(QPalette::WindowText), Tokens::warning());
    EXPECT_EQ(badge.findChild<Dot*>("activeServer.dot")->color(), Tokens::warning());
    EXPECT_EQ(badge.toolTip(),
              "The Keychain holds no client secret for Production. Enter it again in Tools > "
              "Jamf Pro Connections.");

    // Saving the secret again connects it, in every window.
    ASSERT_TRUE(await(store.save(production, QStringLiteral("secret"))).done);
    // The badge built before the save has to change without being rebuilt, in its text and in its
    // tint.
    EXPECT_EQ(label(badge)->text(), "Connected to: https://prod.example.com");
    EXPECT_EQ(label(badge)->palette().color(QPalette::WindowText), Tokens::success());

    // A keychain that can't be read says nothing about the item: no claim either way.
    vault.items.clear();
    // The item is gone and reading fails too. The failure counts for more than the absence, so the
    // badge keeps "Connected to:" and does not report a missing secret.
    vault.failGet = KeychainError::locked();
    ActiveServerBadge other(store);
    EXPECT_EQ(label(other)->text(), "Connected to: https://prod.example.com");
}

TEST_F(ActiveServerBadgeTest, DrawsItsTextInTheTintInsideAWindowsToolBar) {
    // A tool bar gives its children the button roles; the label must still draw in its tint.
    QMainWindow window;
    auto* bar = new QToolBar(&window);
    window.addToolBar(bar);
    // Allocated with new because the tool bar takes ownership of the widget; the window on the
    // stack then deletes them all.
    auto* badge = new ActiveServerBadge(store);
    bar->addWidget(badge);
    window.show();
    const QLabel* text = label(*badge);
    // Asks for the role the label really paints with. The tool bar can change that role, so a
    // check on the window text colour alone could pass while the text is drawn in another colour.
    EXPECT_EQ(text->palette().color(text->foregroundRole()), Tokens::warning());
    store.add(connection(idA, "Production", "prod.example.com"));
    // The tint has to reach the same role again when the state changes, not just when the badge is
    // first placed in the bar.
    EXPECT_EQ(text->palette().color(text->foregroundRole()), Tokens::success());
}

} // namespace
