#include "jamf_settings/JamfProSettingsTab.h"

#include "jamf_settings/JamfProConnectionEditor.h"
#include "platform/UserDefaults.h"
#include "services/JamfProClient.h"
#include "services/JamfProConnections.h"
#include "services/KeychainError.h"
#include "support/InMemoryVault.h"
#include "support/ServerAddresses.h"
#include "support/WriteFault.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class TabFixture : public ::testing::Test {
protected:
    TabFixture()
        : defaults(dir.filePath(QStringLiteral("defaults.plist"))),
          store(defaults, std::nullopt, vault, JamfProClient::sharedSession()) {}

    std::unique_ptr<JamfProSettingsTab> makeTab() {
        auto tab = std::make_unique<JamfProSettingsTab>(store);
        tab->resize(720, 480);
        tab->show();
        return tab;
    }
    JamfProConnection saved(const char* name, const char* server = "") {
        JamfProConnection c;
        c.id = QStringLiteral("00000000-0000-4000-8000-%1").arg(++serial, 12, 10, QLatin1Char('0'));
        c.name = QString::fromUtf8(name);
        c.serverURL = QString::fromUtf8(server);
        store.add(c);
        return c;
    }
    static QListWidget* list(QWidget* tab) {
        return tab->findChild<QListWidget*>(QStringLiteral("jamf.list"));
    }
    static QWidget* visible(QWidget* tab, const QString& name) {
        QWidget* w = tab->findChild<QWidget*>(name);
        return w && w->isVisible() ? w : nullptr;
    }
    static QStringList rowTitles(QWidget* tab) {
        QStringList titles;
        QListWidget* l = list(tab);
        for (int i = 0; i < l->count(); ++i)
            titles << l->itemWidget(l->item(i))->findChild<QLabel*>(QStringLiteral("jamf.rowTitle"))->text();
        return titles;
    }

    QTemporaryDir dir;
    InMemoryVault vault;
    UserDefaults defaults;
    JamfProConnections store;
    int serial = 0;
};

} // namespace

TEST_F(TabFixture, AnEmptyStoreShowsTheEmptyEditor) {
    auto tab = makeTab();
    EXPECT_EQ(list(tab.get())->count(), 0);
    EXPECT_FALSE(tab->selectedID());
    EXPECT_NE(visible(tab.get(), QStringLiteral("jamf.emptyEditor")), nullptr);
    EXPECT_FALSE(tab->findChild<QToolButton*>(QStringLiteral("jamf.remove"))->isEnabled());
    EXPECT_NE(visible(tab.get(), QStringLiteral("jamf.help")), nullptr);
}

TEST_F(TabFixture, PlusOpensAnUnsavedRecordThatIsStoredAndActiveOnlyWithAServer) {
    auto tab = makeTab();
    tab->findChild<QToolButton*>(QStringLiteral("jamf.add"))->click();
    // Listed and open in the editor, but neither stored nor active.
    EXPECT_TRUE(store.connections().isEmpty());
    EXPECT_FALSE(store.activeID().has_value());
    ASSERT_TRUE(tab->draft().has_value());
    const JamfProConnection draft = *tab->draft();
    EXPECT_EQ(draft.name, QStringLiteral("New connection"));
    EXPECT_EQ(tab->selectedID(), draft.id);
    EXPECT_EQ(rowTitles(tab.get()), QStringList{QStringLiteral("New connection")});
    EXPECT_EQ(list(tab.get())->currentRow(), 0);
    auto* mark = list(tab.get())->findChild<QToolButton*>(QStringLiteral("jamf.makeActive.New connection"));
    ASSERT_NE(mark, nullptr);
    EXPECT_FALSE(mark->isEnabled()) << "an unsaved record can't be made active";
    ASSERT_NE(tab->editor(), nullptr);
    EXPECT_EQ(tab->editor()->connectionID(), draft.id);
    EXPECT_FALSE(tab->editor()->findChild<QPushButton*>(QStringLiteral("jamf.save"))->isEnabled());
    // "+" again goes back to the same unsaved record.
    tab->addConnection();
    EXPECT_EQ(list(tab.get())->count(), 1);
    EXPECT_TRUE(vault.items.isEmpty());

    // Saved with its address it becomes the store's record and, as the first, the active one.
    QLineEdit* url = tab->editor()->findChild<QLineEdit*>(QStringLiteral("jamf.url"));
    url->setText(QStringLiteral("prod.example.com"));
    tab->editor()->findChild<QPushButton*>(QStringLiteral("jamf.save"))->click();
    ASSERT_EQ(store.connections().size(), 1);
    EXPECT_EQ(store.connections().first().id, draft.id);
    EXPECT_EQ(store.connections().first().serverURL, QStringLiteral("https://prod.example.com"));
    EXPECT_EQ(store.activeID(), draft.id);
    EXPECT_FALSE(tab->draft().has_value());
    EXPECT_EQ(list(tab.get())->count(), 1);
    EXPECT_EQ(tab->selectedID(), draft.id);

    // A second one leaves the first active once saved too.
    tab->addConnection();
    EXPECT_EQ(list(tab.get())->count(), 2);
    EXPECT_EQ(list(tab.get())->currentRow(), 1);
    tab->editor()
        ->findChild<QLineEdit*>(QStringLiteral("jamf.url"))
        ->setText(QStringLiteral("lab.example.com"));
    tab->editor()->findChild<QPushButton*>(QStringLiteral("jamf.save"))->click();
    ASSERT_EQ(store.connections().size(), 2);
    EXPECT_EQ(store.activeID(), draft.id);
}

TEST_F(TabFixture, AnUnsavedRecordIsDroppedByRemoveWithoutTouchingTheStore) {
    const auto a = saved("A", "a.example.com");
    auto tab = makeTab();
    tab->addConnection();
    tab->findChild<QToolButton*>(QStringLiteral("jamf.remove"))->click();
    auto* confirm = tab->findChild<QPushButton*>(QStringLiteral("jamf.removeConfirm"));
    EXPECT_EQ(confirm->text(), QStringLiteral("Remove \"New connection\""));
    confirm->click();
    EXPECT_FALSE(tab->draft().has_value());
    EXPECT_EQ(rowTitles(tab.get()), QStringList{QStringLiteral("A")});
    EXPECT_EQ(store.connections().size(), 1);
    EXPECT_EQ(store.activeID(), a.id);
    EXPECT_EQ(tab->selectedID(), a.id);
}

TEST_F(TabFixture, RemovingPassesActiveAndSelectionOn) {
    const auto a = saved("A");
    const auto b = saved("B");
    const auto c = saved("C");
    auto tab = makeTab();
    EXPECT_EQ(tab->selectedID(), a.id) << "shown with no selection: the active record";

    // Not the active one: the active one keeps its mark and becomes the selection.
    tab->setSelectedID(b.id);
    tab->findChild<QToolButton*>(QStringLiteral("jamf.remove"))->click();
    EXPECT_EQ(store.connections().size(), 3) << "the minus button only arms the confirmation";
    auto* confirm = tab->findChild<QPushButton*>(QStringLiteral("jamf.removeConfirm"));
    ASSERT_TRUE(confirm->isVisible());
    EXPECT_EQ(confirm->text(), QStringLiteral("Remove \"B\""));
    confirm->click();
    EXPECT_EQ(rowTitles(tab.get()), (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
    EXPECT_EQ(store.activeID(), a.id);
    EXPECT_EQ(tab->selectedID(), a.id);
    EXPECT_FALSE(tab->isConfirmingRemove());

    // The active one: the first remaining record becomes active and selected.
    tab->findChild<QToolButton*>(QStringLiteral("jamf.remove"))->click();
    tab->findChild<QPushButton*>(QStringLiteral("jamf.removeConfirm"))->click();
    EXPECT_EQ(store.activeID(), c.id);
    EXPECT_EQ(tab->selectedID(), c.id);

    // The last one: nothing active, nothing selected, the empty editor.
    tab->remove(c);
    EXPECT_FALSE(store.activeID());
    EXPECT_FALSE(tab->selectedID());
    EXPECT_NE(visible(tab.get(), QStringLiteral("jamf.emptyEditor")), nullptr);
    EXPECT_EQ(tab->editor(), nullptr);
}

TEST_F(TabFixture, AnArmedRemovalEndsWithCancelOrAnotherSelection) {
    const auto a = saved("A");
    const auto b = saved("B");
    auto tab = makeTab();
    auto* minus = tab->findChild<QToolButton*>(QStringLiteral("jamf.remove"));
    minus->click();
    EXPECT_TRUE(tab->isConfirmingRemove());
    EXPECT_FALSE(minus->isVisible());
    list(tab.get())->setCurrentRow(1);
    EXPECT_EQ(tab->selectedID(), b.id);
    EXPECT_FALSE(tab->isConfirmingRemove());
    EXPECT_TRUE(minus->isVisible());

    minus->click();
    tab->findChild<QPushButton*>(QStringLiteral("jamf.removeCancel"))->click();
    EXPECT_FALSE(tab->isConfirmingRemove());
    EXPECT_EQ(store.connections().size(), 2);
}

TEST_F(TabFixture, RowsShowNameSubtitleAndTheActiveMark) {
    const auto named = saved("Northwind", "northwind.jamfcloud.com//");
    const auto untitled = saved("", "");
    auto tab = makeTab();
    EXPECT_EQ(rowTitles(tab.get()), (QStringList{QStringLiteral("Northwind"), QStringLiteral("Untitled")}));
    auto* activeMark = tab->findChild<QToolButton*>(QStringLiteral("jamf.makeActive.Northwind"));
    auto* otherMark = tab->findChild<QToolButton*>(QStringLiteral("jamf.makeActive."));
    ASSERT_TRUE(activeMark && otherMark);
    EXPECT_EQ(activeMark->accessibleDescription(), QStringLiteral("active"));
    EXPECT_EQ(activeMark->toolTip(), QStringLiteral("Active connection"));
    EXPECT_EQ(otherMark->accessibleDescription(), QStringLiteral("inactive"));
    EXPECT_EQ(otherMark->toolTip(), QStringLiteral("Make this the active connection"));

    otherMark->click();
    EXPECT_EQ(store.activeID(), untitled.id);
    EXPECT_EQ(tab->selectedID(), named.id) << "making active leaves the selection";
    QListWidget* rows = list(tab.get());
    EXPECT_EQ(rows->itemWidget(rows->item(1))
                  ->findChild<QToolButton*>(QStringLiteral("jamf.makeActive."))
                  ->accessibleDescription(),
              QStringLiteral("active"));
    EXPECT_EQ(rows->itemWidget(rows->item(0))->findChild<QToolButton*>()->accessibleDescription(),
              QStringLiteral("inactive"));

    tab->setSelectedID(untitled.id);
    tab->findChild<QToolButton*>(QStringLiteral("jamf.remove"))->click();
    EXPECT_EQ(tab->findChild<QPushButton*>(QStringLiteral("jamf.removeConfirm"))->text(),
              QStringLiteral("Remove \"Untitled\""));
}

TEST(JamfProSettingsTabSubtitle, HostOfTheNormalisedAddress) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "No server URL"},
        {"   ", "No server URL"},
        {"example.jamfcloud.com///", "example.jamfcloud.com"},
        {" https://lab.example:8443/ ", "lab.example"},
        {"http://10.0.0.5", "10.0.0.5"},
    };
    for (const auto& [server, expected] : cases)
        EXPECT_EQ(JamfProSettingsTab::subtitle(QString::fromUtf8(server)), QString::fromUtf8(expected))
            << server;
}

// The row names the server the requests reach; a text they refuse shows whole.
TEST(JamfProSettingsTabSubtitle, TheHostIsTheOneTheRequestsReach) {
    for (const ServerAddress& a : serverAddresses()) {
        SCOPED_TRACE(a.text);
        const QString normalized = JamfProClient::normalize(a.typed());
        EXPECT_EQ(JamfProSettingsTab::subtitle(a.typed()),
                  normalized.isEmpty() ? QStringLiteral("No server URL") : a.expected().value_or(normalized));
    }
}

TEST_F(TabFixture, ASelectionAlreadySetSurvivesShowing) {
    saved("A");
    const auto b = saved("B");
    auto tab = makeTab();
    tab->setSelectedID(b.id);
    tab->hide();
    tab->show();
    EXPECT_EQ(tab->selectedID(), b.id);

    store.setActiveID(std::nullopt);
    JamfProSettingsTab fresh(store);
    fresh.show();
    EXPECT_EQ(fresh.selectedID(), store.connections().first().id) << "no active record: the first";
}

TEST_F(TabFixture, ARecordRemovedElsewhereLeavesTheEmptyEditor) {
    const auto a = saved("A");
    auto tab = makeTab();
    ASSERT_EQ(tab->selectedID(), a.id);
    tab->findChild<QToolButton*>(QStringLiteral("jamf.remove"))->click();
    store.remove(a); // the tools window's copy of this view
    EXPECT_FALSE(tab->selected());
    EXPECT_NE(visible(tab.get(), QStringLiteral("jamf.emptyEditor")), nullptr);
    EXPECT_FALSE(tab->findChild<QToolButton*>(QStringLiteral("jamf.remove"))->isEnabled());
    EXPECT_FALSE(visible(tab.get(), QStringLiteral("jamf.removeConfirm")));
}

// A new connection whose save fails stays the tab's unsaved record, open in its editor
// with the typed values and the reason, ready for another try.
TEST(JamfProSettingsTabFaults, AnUnsavedRecordSurvivesASaveThatCouldNotBeWritten) {
    WriteFault::forEachKind([](WriteFault& fault) {
        InMemoryVault vault;
        UserDefaults defaults(fault.path(QStringLiteral("defaults.plist")));
        JamfProConnections store(defaults, std::nullopt, vault, JamfProClient::sharedSession());
        JamfProSettingsTab tab(store);
        tab.resize(720, 480);
        tab.show();
        tab.addConnection();
        ASSERT_TRUE(tab.draft().has_value());
        const QString id = tab.draft()->id;
        tab.editor()
            ->findChild<QLineEdit*>(QStringLiteral("jamf.url"))
            ->setText(QStringLiteral("prod.example.com"));
        tab.editor()->findChild<QLineEdit*>(QStringLiteral("jamf.secret"))->setText(QStringLiteral("s3cret"));
        fault.arm(16);
        tab.editor()->findChild<QPushButton*>(QStringLiteral("jamf.save"))->click();
        QTest::qWait(0);
        fault.disarm();
        EXPECT_TRUE(store.connections().isEmpty());
        EXPECT_TRUE(vault.items.isEmpty()) << "the secret stored first is taken back";
        ASSERT_TRUE(tab.draft().has_value());
        ASSERT_NE(tab.editor(), nullptr);
        EXPECT_EQ(tab.editor()->connectionID(), id);
        EXPECT_EQ(tab.editor()->findChild<QLineEdit*>(QStringLiteral("jamf.url"))->text(),
                  QStringLiteral("prod.example.com"));
        auto* message = tab.editor()->findChild<QLabel*>(QStringLiteral("jamf.saveMessage"));
        EXPECT_TRUE(message->isVisible());
        EXPECT_EQ(message->text(),
                  QStringLiteral("Not saved: the connection couldn't be written to the settings file: ") +
                      fault.reason());
    });
}

namespace {

// Removing needs both the settings file and the keychain: when either refuses, the
// connection and its secret stay, still selected, and the line under the list says which.
TEST(JamfProSettingsTabFaults, ARemovalEitherPartRefusesKeepsTheConnectionAndSaysWhy) {
    const QString locked = KeychainError::locked().message();
    WriteFault::forEachKind([&](WriteFault& fault) {
        for (const bool keychainFails : {false, true}) {
            if (keychainFails && fault.kind() != WriteFault::kinds().first())
                continue;
            SCOPED_TRACE(keychainFails ? "keychain fails" : "settings fail");
            const QString file = fault.path(QStringLiteral("defaults.plist"));
            QFile::remove(file);
            InMemoryVault vault;
            UserDefaults defaults(file);
            JamfProConnections store(defaults, std::nullopt, vault, JamfProClient::sharedSession());
            const JamfProConnection kept{QStringLiteral("00000000-0000-4000-8000-000000000001"),
                                         QStringLiteral("Prod"), QStringLiteral("https://prod.example.com"),
                                         QStringLiteral("client")};
            ASSERT_TRUE(store.add(kept));
            vault.items.insert(kept.id, QStringLiteral("secret"));
            const QByteArray fileBefore = WriteFault::bytesOf(file);
            JamfProSettingsTab tab(store);
            tab.resize(720, 480);
            tab.show();
            ASSERT_EQ(tab.selectedID(), kept.id);

            tab.findChild<QToolButton*>(QStringLiteral("jamf.remove"))->click();
            if (keychainFails)
                vault.failRemove = KeychainError::locked();
            else
                fault.arm(16);
            tab.findChild<QPushButton*>(QStringLiteral("jamf.removeConfirm"))->click();
            ASSERT_TRUE(QTest::qWaitFor([&] { return tab.removeProblem().has_value(); }, 5000));
            fault.disarm();

            const QString told =
                keychainFails
                    ? QStringLiteral("Not removed: the secret couldn't be removed from the Keychain. ") +
                          locked
                    : QStringLiteral(
                          "Not removed: the connection couldn't be written to the settings file: ") +
                          fault.reason();
            auto* line = tab.findChild<QLabel*>(QStringLiteral("jamf.removeProblem"));
            ASSERT_NE(line, nullptr);
            EXPECT_TRUE(line->isVisible());
            EXPECT_EQ(line->text(), told);
            EXPECT_LE(line->width(), 230) << "the line keeps to the list's column";
            EXPECT_EQ(store.connections(), QList<JamfProConnection>{kept});
            EXPECT_EQ(store.activeID(), kept.id);
            EXPECT_EQ(vault.items.value(kept.id), QStringLiteral("secret"));
            EXPECT_EQ(WriteFault::bytesOf(file), fileBefore);
            EXPECT_EQ(tab.selectedID(), kept.id);
            ASSERT_NE(tab.editor(), nullptr);
            EXPECT_EQ(tab.editor()->connectionID(), kept.id);

            // The next removal, with the fault gone, takes both; the line goes with it.
            vault.failRemove.reset();
            tab.findChild<QToolButton*>(QStringLiteral("jamf.remove"))->click();
            tab.findChild<QPushButton*>(QStringLiteral("jamf.removeConfirm"))->click();
            ASSERT_TRUE(QTest::qWaitFor([&] { return store.connections().isEmpty(); }, 5000));
            EXPECT_TRUE(vault.items.isEmpty());
            EXPECT_FALSE(line->isVisible());
        }
    });
}

} // namespace
