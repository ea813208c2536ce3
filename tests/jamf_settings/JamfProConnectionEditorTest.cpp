#include "jamf_settings/JamfProConnectionEditor.h"

#include "platform/UserDefaults.h"
#include "services/JamfProConnections.h"
#include "services/KeychainError.h"
#include "services/KeychainStore.h"
#include "support/AwaitTask.h"
#include "support/InMemoryVault.h"
#include "support/JamfProStubServer.h"
#include "support/LateVault.h"
#include "support/WriteFault.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using Kind = JamfProConnectionEditor::TestState::Kind;

namespace {

// Spins the event loop until `done` holds; fails after a few seconds instead of hanging.
bool waitUntil(const std::function<bool()>& done) {
    return QTest::qWaitFor(done, 5000);
}

class EditorFixture : public ::testing::Test {
protected:
    EditorFixture()
        : defaults(dir.filePath(QStringLiteral("defaults.plist"))),
          store(defaults, std::nullopt, vault, JamfProClient::sharedSession()) {
        record.id = QStringLiteral("1B2C3D4E-0000-4000-8000-00000000000A");
        record.name = QStringLiteral("Acme");
        record.serverURL = QStringLiteral("https://acme.jamfcloud.com");
        store.add(record);
    }

    std::unique_ptr<JamfProConnectionEditor> makeEditor(JamfProConnections* other = nullptr,
                                                        std::optional<JamfProConnection> unsaved = {}) {
        JamfProConnections& over = other ? *other : store;
        auto editor =
            std::make_unique<JamfProConnectionEditor>(over, unsaved.value_or(over.connections().first()));
        editor->resize(480, 420);
        editor->show();
        EXPECT_TRUE(waitUntil([&] { return editor->secretLookupDone(); }));
        return editor;
    }

    template <typename T> static T* find(QWidget* editor, const char* name) {
        return editor->findChild<T*>(QString::fromLatin1(name));
    }
    static QPushButton* button(QWidget* editor, const char* name) { return find<QPushButton>(editor, name); }
    static void type(QWidget* editor, const char* name, const QString& text) {
        QLineEdit* edit = find<QLineEdit>(editor, name);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    static bool storedModeShown(QWidget* editor) {
        auto* note = find<QLabel>(editor, "jamf.storedNote");
        return note && note->isVisible();
    }

    QTemporaryDir dir;
    InMemoryVault vault;
    UserDefaults defaults;
    JamfProConnections store;
    JamfProConnection record;
};

} // namespace

TEST_F(EditorFixture, ANewConnectionIsSavedOnlyWithAServerAndTestedOnlyWithClientAndSecret) {
    JamfProConnection fresh;
    fresh.id = QStringLiteral("1B2C3D4E-0000-4000-8000-00000000000B");
    fresh.name = QStringLiteral("New connection");
    store.setActiveID(std::nullopt);
    auto editor = makeEditor(nullptr, fresh);
    EXPECT_FALSE(editor->isSaved());
    EXPECT_FALSE(button(editor.get(), "jamf.save")->isEnabled());
    EXPECT_FALSE(button(editor.get(), "jamf.test")->isEnabled());
    EXPECT_FALSE(storedModeShown(editor.get()));
    EXPECT_TRUE(find<QPushButton>(editor.get(), "jamf.replaceCancel")->isHidden());

    // A name and a secret are not enough: nothing without an address is stored.
    type(editor.get(), "jamf.name", QStringLiteral("Lab"));
    type(editor.get(), "jamf.secret", QStringLiteral("abc"));
    EXPECT_FALSE(button(editor.get(), "jamf.save")->isEnabled());
    EXPECT_EQ(button(editor.get(), "jamf.save")->toolTip(),
              QStringLiteral("Enter the server URL to save this connection."));
    auto* hint = find<QLabel>(editor.get(), "jamf.needsServer");
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->text(), QStringLiteral("Not saved yet. Enter the server URL to save this connection."));
    QTest::keyClick(find<QLineEdit>(editor.get(), "jamf.name"), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(store.connections().size(), 1);
    EXPECT_FALSE(store.activeID().has_value());
    EXPECT_FALSE(button(editor.get(), "jamf.test")->isEnabled());

    type(editor.get(), "jamf.url", QStringLiteral("example.jamfcloud.com"));
    type(editor.get(), "jamf.clientID", QStringLiteral("   "));
    EXPECT_TRUE(button(editor.get(), "jamf.save")->isEnabled());
    EXPECT_TRUE(button(editor.get(), "jamf.test")->isEnabled()) << "a client ID of spaces counts as present";
    type(editor.get(), "jamf.url", QStringLiteral(" \t "));
    EXPECT_FALSE(button(editor.get(), "jamf.test")->isEnabled());
    EXPECT_FALSE(button(editor.get(), "jamf.save")->isEnabled());

    // With its address it joins the store and, none being active, becomes the active one.
    type(editor.get(), "jamf.url", QStringLiteral("lab.example.com"));
    button(editor.get(), "jamf.save")->click();
    ASSERT_TRUE(waitUntil([&] { return editor->saveMessage().has_value(); }));
    ASSERT_EQ(store.connections().size(), 2);
    EXPECT_EQ(store.connections().last().serverURL, QStringLiteral("https://lab.example.com"));
    EXPECT_EQ(store.connections().last().name, QStringLiteral("Lab"));
    EXPECT_EQ(store.activeID(), fresh.id);
    EXPECT_EQ(vault.items.value(fresh.id), QStringLiteral("abc"));
    EXPECT_TRUE(editor->isSaved());
    EXPECT_FALSE(button(editor.get(), "jamf.save")->isEnabled());
    EXPECT_FALSE(hint->isVisible());
}

TEST_F(EditorFixture, SavingNormalisesTheServerAndShowsWhatWasStored) {
    struct Case {
        QString typed;
        QString stored;
    };
    const Case cases[] = {
        {QStringLiteral("  example.jamfcloud.com//  "), QStringLiteral("https://example.jamfcloud.com")},
        {QStringLiteral("http://lab.local:8443/"), QStringLiteral("http://lab.local:8443")},
        {QStringLiteral("HTTPS://Upper.example"), QStringLiteral("HTTPS://Upper.example")},
    };
    auto editor = makeEditor();
    for (const Case& c : cases) {
        type(editor.get(), "jamf.url", c.typed);
        button(editor.get(), "jamf.save")->click();
        EXPECT_EQ(store.connections().first().serverURL, c.stored) << c.typed.toStdString();
        EXPECT_EQ(find<QLineEdit>(editor.get(), "jamf.url")->text(), c.stored);
        EXPECT_EQ(editor->saveMessage(), QStringLiteral("Saved."));
        EXPECT_FALSE(editor->isDirty());
    }
    // Clearing the address of a saved connection is not saved either.
    type(editor.get(), "jamf.url", QStringLiteral("    "));
    EXPECT_FALSE(button(editor.get(), "jamf.save")->isEnabled());
    QTest::keyClick(find<QLineEdit>(editor.get(), "jamf.url"), Qt::Key_Return);
    EXPECT_EQ(store.connections().first().serverURL, QStringLiteral("HTTPS://Upper.example"));
    EXPECT_TRUE(vault.items.isEmpty());
}

TEST_F(EditorFixture, ANameChangeAloneLeavesTheStoredSecret) {
    vault.items.insert(record.id, QStringLiteral("old secret"));
    auto editor = makeEditor();
    EXPECT_TRUE(storedModeShown(editor.get()));
    type(editor.get(), "jamf.name", QStringLiteral("Northwind"));
    QTest::keyClick(find<QLineEdit>(editor.get(), "jamf.name"), Qt::Key_Return); // Return saves
    EXPECT_EQ(store.connections().first().name, QStringLiteral("Northwind"));
    EXPECT_EQ(editor->saveMessage(), QStringLiteral("Saved."));
    EXPECT_EQ(vault.items.value(record.id), QStringLiteral("old secret"));
    EXPECT_FALSE(vault.calls.contains(QStringLiteral("set ") + record.id));
    EXPECT_FALSE(button(editor.get(), "jamf.save")->isEnabled());
}

TEST_F(EditorFixture, AFailedKeychainWriteKeepsTheOldSecretAndTheTypedOne) {
    for (bool hadSecret : {false, true}) {
        vault.items.clear();
        if (hadSecret)
            vault.items.insert(record.id, QStringLiteral("old secret"));
        vault.failSet = KeychainError::status(-25308, QStringLiteral("User interaction is not allowed."));
        auto editor = makeEditor();
        if (hadSecret)
            find<QPushButton>(editor.get(), "jamf.replace")->click();
        type(editor.get(), "jamf.secret", QStringLiteral("new secret"));
        button(editor.get(), "jamf.save")->click();
        ASSERT_TRUE(waitUntil([&] { return editor->saveMessage().has_value(); }));
        const QString told = QStringLiteral("Not saved: the secret couldn't be stored in the Keychain. ") +
                             vault.failSet->message();
        EXPECT_EQ(*editor->saveMessage(), told);
        auto* line = find<QLabel>(editor.get(), "jamf.saveMessage");
        EXPECT_EQ(line->text(), told);
        EXPECT_EQ(line->palette().color(QPalette::WindowText), QColor("#FF3B30"));
        EXPECT_FALSE(storedModeShown(editor.get())) << "the typed secret is not in the keychain";
        EXPECT_EQ(find<QLineEdit>(editor.get(), "jamf.secret")->text(), QStringLiteral("new secret"));
        EXPECT_TRUE(button(editor.get(), "jamf.save")->isEnabled()) << "Save can be retried";
        EXPECT_EQ(editor->hasSavedSecret(), hadSecret);
        EXPECT_EQ(vault.items.value(record.id), hadSecret ? QStringLiteral("old secret") : QString());

        vault.failSet.reset(); // the retry goes through
        button(editor.get(), "jamf.save")->click();
        ASSERT_TRUE(waitUntil([&] {
            return editor->saveMessage() == QStringLiteral("Saved. The secret is in the Keychain.");
        }));
        EXPECT_TRUE(storedModeShown(editor.get()));
        EXPECT_EQ(vault.items.value(record.id), QStringLiteral("new secret"));
        EXPECT_TRUE(find<QLineEdit>(editor.get(), "jamf.secret")->text().isEmpty());
    }
}

// "Saved." only when the connection and its secret are both stored: a settings file that
// can't be written or a keychain that fails says which part wasn't, and leaves the
// connections, their file and the keychain as they were.
TEST_F(EditorFixture, ASaveThatFailsSaysWhichPartWasNotStoredAndKeepsNothingOfIt) {
    const QString failingKeychain = QStringLiteral("Keychain error: User interaction is not allowed.");
    const struct {
        const char* name;
        bool existing;
        bool secret;
        bool keychainFails; // else the settings file can't be written
    } cases[] = {
        {"new, no secret, settings fail", false, false, false},
        {"new, secret, settings fail", false, true, false},
        {"saved, secret, settings fail", true, true, false},
        {"new, secret, keychain fails", false, true, true},
        {"saved, secret, keychain fails", true, true, true},
    };
    WriteFault::forEachKind([&](WriteFault& fault) {
        for (const auto& c : cases) {
            if (c.keychainFails && fault.kind() != WriteFault::kinds().first())
                continue; // no file fault is made for these
            SCOPED_TRACE(c.name);
            // The fixture's own store lives outside the fault's folder: these are the test's.
            QFile::remove(fault.path(QStringLiteral("com.brisvale.Plumora.plist")));
            InMemoryVault vault;
            UserDefaults defaults(fault.path(QStringLiteral("com.brisvale.Plumora.plist")));
            JamfProConnections store(defaults, std::nullopt, vault, JamfProClient::sharedSession());
            JamfProConnection saved{QStringLiteral("1B2C3D4E-0000-4000-8000-00000000000A"),
                                    QStringLiteral("Acme"), QStringLiteral("https://acme.jamfcloud.com"),
                                    QStringLiteral("client")};
            ASSERT_TRUE(store.add(saved));
            vault.items.insert(saved.id, QStringLiteral("old secret"));
            JamfProConnection fresh{QStringLiteral("1B2C3D4E-0000-4000-8000-00000000000B"),
                                    QStringLiteral("New"), QString(), QString()};
            const QByteArray fileBefore = WriteFault::bytesOf(defaults.filePath());
            const QList<JamfProConnection> before = store.connections();
            const QMap<QString, QString> secretsBefore = vault.items;

            JamfProConnectionEditor editor(store, c.existing ? saved : fresh);
            editor.resize(480, 420);
            editor.show();
            ASSERT_TRUE(waitUntil([&] { return editor.secretLookupDone(); }));
            if (c.existing)
                editor.findChild<QPushButton*>(QStringLiteral("jamf.replace"))->click();
            type(&editor, "jamf.name", QStringLiteral("Renamed"));
            type(&editor, "jamf.url", QStringLiteral("lab.example.com"));
            if (c.secret)
                type(&editor, "jamf.secret", QStringLiteral("new secret"));
            if (c.keychainFails)
                vault.failSet =
                    KeychainError::status(-25308, QStringLiteral("User interaction is not allowed."));
            else
                fault.arm(64);
            button(&editor, "jamf.save")->click();
            ASSERT_TRUE(waitUntil([&] { return editor.saveMessage().has_value(); }));
            fault.disarm();

            EXPECT_EQ(
                *editor.saveMessage(),
                c.keychainFails
                    ? QStringLiteral("Not saved: the secret couldn't be stored in the Keychain. ") +
                          failingKeychain
                    : QStringLiteral("Not saved: the connection couldn't be written to the settings file: ") +
                          fault.reason());
            auto* line = editor.findChild<QLabel*>(QStringLiteral("jamf.saveMessage"));
            EXPECT_TRUE(line->isVisible());
            EXPECT_EQ(line->palette().color(QPalette::WindowText), QColor("#FF3B30"));
            EXPECT_EQ(store.connections(), before);
            EXPECT_EQ(store.activeID(), saved.id);
            EXPECT_EQ(vault.items, secretsBefore);
            EXPECT_EQ(WriteFault::bytesOf(defaults.filePath()), fileBefore);
            EXPECT_EQ(UserDefaults(defaults.filePath()).value(QStringLiteral("jamfProConnections")),
                      defaults.value(QStringLiteral("jamfProConnections")))
                << "the settings in memory are what their file holds";
            EXPECT_EQ(editor.isSaved(), c.existing);
            EXPECT_TRUE(button(&editor, "jamf.save")->isEnabled()) << "Save can be retried";

            // The retry, with the fault gone, stores both.
            vault.failSet.reset();
            button(&editor, "jamf.save")->click();
            ASSERT_TRUE(waitUntil([&] { return editor.saveMessage()->startsWith(QStringLiteral("Saved")); }));
            EXPECT_EQ(JamfProConnections(defaults, std::nullopt, vault, JamfProClient::sharedSession())
                          .connections()
                          .size(),
                      c.existing ? 1 : 2);
        }
    });
}

TEST_F(EditorFixture, RevealAndReplaceModes) {
    vault.items.insert(record.id, QStringLiteral("old secret"));
    auto editor = makeEditor();
    EXPECT_TRUE(storedModeShown(editor.get()));
    find<QPushButton>(editor.get(), "jamf.replace")->click();
    EXPECT_FALSE(storedModeShown(editor.get()));
    type(editor.get(), "jamf.secret", QStringLiteral("typed"));
    EXPECT_EQ(find<QLineEdit>(editor.get(), "jamf.secret")->echoMode(), QLineEdit::Password);
    auto* reveal = find<QToolButton>(editor.get(), "jamf.reveal");
    EXPECT_EQ(reveal->toolTip(), QStringLiteral("Show the secret while typing"));
    reveal->click();
    auto* visible = find<QLineEdit>(editor.get(), "jamf.secretVisible");
    ASSERT_NE(visible, nullptr);
    EXPECT_EQ(visible->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(visible->text(), QStringLiteral("typed"));
    EXPECT_EQ(reveal->toolTip(), QStringLiteral("Hide the secret"));

    find<QPushButton>(editor.get(), "jamf.replaceCancel")->click();
    EXPECT_TRUE(storedModeShown(editor.get()));
    EXPECT_FALSE(editor->isSecretRevealed());
    EXPECT_FALSE(editor->isDirty());
    EXPECT_EQ(find<QLineEdit>(editor.get(), "jamf.secret")->text(), QString());
    EXPECT_EQ(vault.items.value(record.id), QStringLiteral("old secret"));
}

TEST_F(EditorFixture, TestingUsesTheFieldsAndPrefersATypedSecret) {
    JamfProStubServer server;
    vault.items.insert(record.id, QStringLiteral("stale secret"));
    auto editor = makeEditor();
    type(editor.get(), "jamf.url", server.baseURL() + QStringLiteral("/"));
    type(editor.get(), "jamf.clientID", server.clientID);

    // The stored secret is wrong: the server refuses it, masked.
    button(editor.get(), "jamf.test")->click();
    EXPECT_EQ(editor->testState().kind, Kind::testing);
    EXPECT_FALSE(button(editor.get(), "jamf.test")->isEnabled());
    EXPECT_TRUE(find<QWidget>(editor.get(), "jamf.testProgress")->isVisible());
    ASSERT_TRUE(waitUntil([&] { return editor->testState().kind != Kind::testing; }));
    EXPECT_EQ(editor->testState().kind, Kind::failed);
    EXPECT_TRUE(editor->testState().message.startsWith(QStringLiteral("HTTP 401.")));
    EXPECT_TRUE(find<QWidget>(editor.get(), "jamf.testFailed")->isVisible());
    EXPECT_EQ(find<QLabel>(editor.get(), "jamf.testFailedText")->text(), editor->testState().message);

    // A typed, unsaved secret is tested in preference, and nothing is saved.
    find<QPushButton>(editor.get(), "jamf.replace")->click();
    type(editor.get(), "jamf.secret", server.clientSecret);
    button(editor.get(), "jamf.test")->click();
    ASSERT_TRUE(waitUntil([&] { return editor->testState().kind != Kind::testing; }));
    EXPECT_EQ(editor->testState().kind, Kind::connected);
    EXPECT_TRUE(find<QWidget>(editor.get(), "jamf.testConnected")->isVisible());
    EXPECT_EQ(vault.items.value(record.id), QStringLiteral("stale secret"));
    EXPECT_EQ(store.connections().first().serverURL, record.serverURL) << "a test saves nothing";
    EXPECT_EQ(server.tokenRequests().size(), 2);
}

TEST_F(EditorFixture, ASecretGoneFromTheKeychainEndsTheTestAndTheStoredMode) {
    vault.items.insert(record.id, QStringLiteral("secret"));
    auto editor = makeEditor();
    type(editor.get(), "jamf.url", QStringLiteral("https://example.invalid"));
    type(editor.get(), "jamf.clientID", QStringLiteral("id"));
    vault.items.clear();
    button(editor.get(), "jamf.test")->click();
    ASSERT_TRUE(waitUntil([&] { return editor->testState().kind == Kind::failed; }));
    EXPECT_EQ(editor->testState().message, QStringLiteral("No client secret saved."));
    EXPECT_FALSE(storedModeShown(editor.get()));
}

TEST_F(EditorFixture, AKeychainReadFailureFailsTheTestWithItsText) {
    vault.items.insert(record.id, QStringLiteral("secret"));
    auto editor = makeEditor();
    type(editor.get(), "jamf.url", QStringLiteral("https://example.invalid"));
    type(editor.get(), "jamf.clientID", QStringLiteral("id"));
    vault.failGet = KeychainError::locked();
    button(editor.get(), "jamf.test")->click();
    ASSERT_TRUE(waitUntil([&] { return editor->testState().kind == Kind::failed; }));
    EXPECT_EQ(editor->testState().message, KeychainError::locked().message());
    EXPECT_TRUE(storedModeShown(editor.get())) << "a locked keychain still holds the secret";
}

TEST_F(EditorFixture, ASecretThatCannotBeReadSaysWhyInsteadOfLookingEmpty) {
    vault.items.insert(record.id, QStringLiteral("secret"));
    vault.failGet = KeychainError::unavailable({});
    auto editor = makeEditor();
    ASSERT_TRUE(waitUntil([&] { return editor->saveMessage().has_value(); }));
    EXPECT_EQ(*editor->saveMessage(),
              QStringLiteral("Keychain error: no keyring (Secret Service) is running."));
}

TEST_F(EditorFixture, TheRealKeychainHoldsWhatWasSavedAndANewEditorShowsItStored) {
    JamfProStubServer server;
    KeychainStore& keychain = KeychainStore::shared();
    await(keychain.remove(record.id));
    QTemporaryDir keychainDir;
    UserDefaults keychainDefaults(keychainDir.filePath(QStringLiteral("defaults.plist")));
    JamfProConnections overKeychain(keychainDefaults, std::nullopt, keychain, JamfProClient::sharedSession());
    overKeychain.add(record);
    {
        auto editor = makeEditor(&overKeychain);
        EXPECT_FALSE(storedModeShown(editor.get()));
        type(editor.get(), "jamf.url", server.baseURL());
        type(editor.get(), "jamf.clientID", server.clientID);
        type(editor.get(), "jamf.secret", server.clientSecret);
        button(editor.get(), "jamf.save")->click();
        ASSERT_TRUE(waitUntil([&] {
            return editor->saveMessage() == QStringLiteral("Saved. The secret is in the Keychain.");
        }));
        EXPECT_TRUE(storedModeShown(editor.get()));
    }
    EXPECT_EQ(await(keychain.get(record.id)), server.clientSecret);
    auto editor = makeEditor(&overKeychain);
    EXPECT_TRUE(storedModeShown(editor.get()));
    EXPECT_TRUE(editor->canTest());
    button(editor.get(), "jamf.test")->click();
    ASSERT_TRUE(waitUntil([&] { return editor->testState().kind != Kind::testing; }));
    EXPECT_EQ(editor->testState().kind, Kind::connected);
    await(keychain.remove(record.id));
}

namespace {

// A keychain that answers after its bound may still store the secret. The editor says
// "Not saved" at once and the record stays the old one; when the late answer stores the
// secret, the record becomes the one it was typed for (never the new server's secret
// under the old server's address) and the editor says so.
TEST_F(EditorFixture, AKeychainThatAnswersLateEndsWithTheRecordItsSecretBelongsTo) {
    for (const bool lands : {true, false}) {
        SCOPED_TRACE(lands ? "lands" : "fails late");
        QTemporaryDir lateDir;
        LateVault late;
        UserDefaults lateDefaults(lateDir.filePath(QStringLiteral("defaults.plist")));
        JamfProConnections lateStore(lateDefaults, std::nullopt, late, JamfProClient::sharedSession());
        lateStore.add(record);
        late.items.insert(record.id, QStringLiteral("old secret"));
        auto editor = makeEditor(&lateStore);
        find<QPushButton>(editor.get(), "jamf.replace")->click();
        type(editor.get(), "jamf.url", QStringLiteral("https://elsewhere.example.com"));
        type(editor.get(), "jamf.secret", QStringLiteral("new secret"));
        late.answerLate = true;
        button(editor.get(), "jamf.save")->click();
        ASSERT_TRUE(waitUntil([&] { return editor->saveMessage().has_value(); }));
        late.answerLate = false;
        EXPECT_EQ(*editor->saveMessage(),
                  QStringLiteral("Not saved: the secret couldn't be stored in the Keychain. ") +
                      KeychainError::notAnswering().message());
        EXPECT_EQ(lateStore.connections().first(), record);
        EXPECT_EQ(late.items.value(record.id), QStringLiteral("old secret"));

        late.answer(record.id, lands);
        if (!lands) {
            ASSERT_TRUE(waitUntil([&] { return !lateStore.awaitsKeychain(record.id); }));
            EXPECT_EQ(lateStore.connections().first(), record);
            EXPECT_EQ(late.items.value(record.id), QStringLiteral("old secret"));
            EXPECT_TRUE(button(editor.get(), "jamf.save")->isEnabled()) << "Save can be retried";
            continue;
        }
        ASSERT_TRUE(waitUntil([&] {
            return editor->saveMessage() == QStringLiteral("Saved after all: the Keychain answered late.");
        }));
        EXPECT_EQ(lateStore.connections().first().serverURL, QStringLiteral("https://elsewhere.example.com"));
        EXPECT_EQ(late.items.value(record.id), QStringLiteral("new secret"));
        EXPECT_EQ(find<QLabel>(editor.get(), "jamf.saveMessage")->text(), *editor->saveMessage());
        EXPECT_TRUE(storedModeShown(editor.get()));
        EXPECT_FALSE(editor->isDirty());
    }
}

// A saved connection the keychain has no secret for says so, rather than showing an
// empty secret field alone; a record not saved yet has nothing missing.
TEST_F(EditorFixture, ASavedConnectionWithoutItsSecretSaysTheSecretIsMissing) {
    auto editor = makeEditor();
    ASSERT_TRUE(editor->saveMessage().has_value());
    EXPECT_EQ(*editor->saveMessage(),
              QStringLiteral("The client secret is missing from the Keychain. Enter it and save."));
    auto* line = find<QLabel>(editor.get(), "jamf.saveMessage");
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(line->text(), *editor->saveMessage());
    EXPECT_EQ(line->palette().color(QPalette::WindowText), QColor("#FF3B30"));
    EXPECT_LE(line->width(), editor->width());

    const JamfProConnection fresh{QStringLiteral("1B2C3D4E-0000-4000-8000-00000000000F"),
                                  QStringLiteral("New connection"), QString(), QString()};
    EXPECT_FALSE(makeEditor(nullptr, fresh)->saveMessage().has_value());

    vault.items.insert(record.id, QStringLiteral("secret"));
    EXPECT_FALSE(makeEditor()->saveMessage().has_value());
}

} // namespace
