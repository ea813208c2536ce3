#include "tools/jamf/IconConnection.h"

#include "platform/UserDefaults.h"
#include "services/JamfProClient.h"
#include "services/JamfProConnections.h"
#include "services/KeychainError.h"
#include "support/AwaitTask.h"
#include "support/InMemoryVault.h"
#include "support/LateVault.h"
#include "support/WriteFault.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const JamfProConnection prod{QStringLiteral("11111111-1111-4111-8111-111111111111"), QStringLiteral("Prod"),
                             QStringLiteral("https://prod.example.com"), QStringLiteral("client")};

// The card's Save stores the connection, its secret and the active choice together or
// none of them: a refusal keeps the editor open with what was typed and says which part
// refused, leaving no secret behind that no connection names.
TEST(IconConnectionFaults, ASaveEitherPartRefusesKeepsTheEditorAndStoresNothing) {
    const QString locked = KeychainError::locked().message();
    WriteFault::forEachKind([&](WriteFault& fault) {
        for (const bool existing : {false, true}) {
            for (const bool keychainFails : {false, true}) {
                if (keychainFails && fault.kind() != WriteFault::kinds().first())
                    continue;
                SCOPED_TRACE(std::string(existing ? "saved connection, " : "new connection, ") +
                             (keychainFails ? "keychain fails" : "settings fail"));
                const QString file = fault.path(QStringLiteral("defaults.plist"));
                QFile::remove(file);
                InMemoryVault vault;
                UserDefaults defaults(file);
                JamfProConnections store(defaults, std::nullopt, vault, JamfProClient::sharedSession());
                ASSERT_TRUE(store.add(prod));
                vault.items.insert(prod.id, QStringLiteral("prod secret"));
                const QByteArray fileBefore = WriteFault::bytesOf(file);
                const QMap<QString, QString> secretsBefore = vault.items;

                IconConnection card(store);
                existing ? card.edit() : card.add();
                card.setName(QStringLiteral("Lab"));
                card.setServerURL(QStringLiteral("https://lab.example.com"));
                card.setClientID(QStringLiteral("lab-client"));
                card.setSecretDraft(QStringLiteral("lab secret"));
                const JamfProConnection typed = *card.editing();
                if (keychainFails)
                    vault.failSet = KeychainError::locked();
                else
                    fault.arm(16);
                await(card.save());
                fault.disarm();

                EXPECT_EQ(card.status(),
                          keychainFails
                              ? QStringLiteral("Not saved: the secret couldn't be stored in the Keychain. ") +
                                    locked
                              : QStringLiteral(
                                    "Not saved: the connection couldn't be written to the settings file: ") +
                                    fault.reason());
                EXPECT_EQ(card.editing(), typed) << "the editor stays open with what was typed";
                EXPECT_EQ(card.secretDraft(), QStringLiteral("lab secret"));
                EXPECT_EQ(card.editingIsNew(), !existing);
                EXPECT_EQ(store.connections(), QList<JamfProConnection>{prod});
                EXPECT_EQ(store.activeID(), prod.id);
                EXPECT_EQ(vault.items, secretsBefore) << "no orphan secret, the old one unchanged";
                EXPECT_EQ(WriteFault::bytesOf(file), fileBefore);

                // The retry, with the fault gone, saves it all and closes the editor.
                vault.failSet.reset();
                await(card.save());
                EXPECT_EQ(card.status(), std::nullopt);
                EXPECT_FALSE(card.editing().has_value());
                EXPECT_EQ(store.active(), typed);
                EXPECT_EQ(vault.items.value(typed.id), QStringLiteral("lab secret"));
            }
        }
    });
}

// A keychain that answers late: the card says "Not saved" at once; when the answer lands
// the connection is saved and active after all, and the card says so.
TEST(IconConnectionFaults, AKeychainThatAnswersLateSavesTheConnectionWhenItLands) {
    QTemporaryDir dir;
    LateVault vault;
    UserDefaults defaults(dir.filePath(QStringLiteral("defaults.plist")));
    JamfProConnections store(defaults, std::nullopt, vault, JamfProClient::sharedSession());
    store.add(prod);
    IconConnection card(store);
    card.add();
    card.setServerURL(QStringLiteral("https://lab.example.com"));
    card.setClientID(QStringLiteral("lab-client"));
    card.setSecretDraft(QStringLiteral("lab secret"));
    const JamfProConnection typed = *card.editing();
    vault.answerLate = true;
    await(card.save());
    vault.answerLate = false;
    EXPECT_EQ(card.status(), QStringLiteral("Not saved: the secret couldn't be stored in the Keychain. ") +
                                 KeychainError::notAnswering().message());
    EXPECT_TRUE(card.editing().has_value());
    EXPECT_EQ(store.connections(), QList<JamfProConnection>{prod});

    vault.answer(typed.id, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !store.awaitsKeychain(typed.id); }, 5000));
    EXPECT_EQ(card.status(), QStringLiteral("Saved after all: the Keychain answered late."));
    EXPECT_FALSE(card.editing().has_value());
    EXPECT_EQ(store.active(), typed);
    EXPECT_EQ(vault.items.value(typed.id), QStringLiteral("lab secret"));
}

} // namespace
