#include "JamfProTestSupport.h"
#include "SecretServiceSession.h"

#include "model/Uuid.h"
#include "services/KeychainSelfTest.h"
#include "services/KeychainStore.h"
#include "support/InMemoryVault.h"

#include <QCoroSignal>
#include <QDBusArgument>
#include <QDBusInterface>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <qt6keychain/keychain.h>

#include <gtest/gtest.h>

namespace {

QString freshAccount() { return QStringLiteral("test-") + Uuid::make(); }

class KeychainStoreTest : public ::testing::Test {
protected:
    void SetUp() override { REQUIRE_SECRET_SERVICE(); }
    KeychainStore& store = KeychainStore::shared();
};

TEST_F(KeychainStoreTest, StoresReplacesAndDeletesSecrets) {
    const QString account = freshAccount();
    EXPECT_EQ(await(store.get(account)), std::nullopt);
    EXPECT_NO_THROW(await(store.remove(account))); // missing item: no failure

    await(store.set(QStringLiteral("one"), account));
    EXPECT_EQ(await(store.get(account)), QStringLiteral("one"));
    const QString unicode = QStringLiteral("zwei+ 🔑 „secret“");
    await(store.set(unicode, account));
    EXPECT_EQ(await(store.get(account)), unicode);
    await(store.set(QString(), account)); // an empty secret is a secret
    EXPECT_EQ(await(store.get(account)), QString());

    await(store.remove(account));
    EXPECT_EQ(await(store.get(account)), std::nullopt);
    // Accounts are separate.
    const QString other = freshAccount();
    await(store.set(QStringLiteral("a"), account));
    await(store.set(QStringLiteral("b"), other));
    EXPECT_EQ(await(store.get(account)), QStringLiteral("a"));
    await(store.remove(account));
    EXPECT_EQ(await(store.get(other)), QStringLiteral("b"));
    await(store.remove(other));
}

TEST_F(KeychainStoreTest, SecretsWithoutUTF8FormAreRefusedAndReadAsNone) {
    const QString account = freshAccount();
    QString lone = QStringLiteral("ab");
    lone.append(QChar(0xD800));
    try {
        await(store.set(lone, account));
        ADD_FAILURE() << "no error";
    } catch (const KeychainError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Keychain error: secret could not be encoded."));
    }
    EXPECT_EQ(await(store.get(account)), std::nullopt);

    // An item whose bytes are not UTF-8 (written by something else) reads as none.
    QKeychain::WritePasswordJob raw(QString::fromLatin1(KeychainStore::service));
    raw.setAutoDelete(false);
    raw.setKey(account);
    raw.setBinaryData(QByteArray("\xff\xfe\x80", 3));
    raw.start();
    await(qCoro(&raw, &QKeychain::Job::finished));
    ASSERT_EQ(raw.error(), QKeychain::NoError) << raw.errorString().toStdString();
    EXPECT_EQ(await(store.get(account)), std::nullopt);
    await(store.remove(account));
}

} // namespace

namespace {

// A secret as the Secret Service carries it over D-Bus: (oayays).
struct DBusSecret {
    QDBusObjectPath session;
    QByteArray parameters;
    QByteArray value;
    QString contentType;
};

} // namespace

Q_DECLARE_METATYPE(DBusSecret)

QDBusArgument& operator<<(QDBusArgument& arg, const DBusSecret& s) {
    arg.beginStructure();
    arg << s.session << s.parameters << s.value << s.contentType;
    arg.endStructure();
    return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, DBusSecret& s) {
    arg.beginStructure();
    arg >> s.session >> s.parameters >> s.value >> s.contentType;
    arg.endStructure();
    return arg;
}

namespace {

const QString loginCollection = QStringLiteral("/org/freedesktop/secrets/collection/login");

// Locks the default collection of the test session's keyring for the life of
// this object, then unlocks it again with the wrapper's throwaway password
// (through gnome-keyring's own unlock call, as no prompt can be shown here).
class LockedKeyring {
public:
    LockedKeyring() {
        const QList<QDBusObjectPath> objects{QDBusObjectPath(loginCollection)};
        const QDBusMessage reply = service().call(QStringLiteral("Lock"), QVariant::fromValue(objects));
        locked = reply.type() == QDBusMessage::ReplyMessage;
        error = reply.errorMessage();
    }
    ~LockedKeyring() {
        qDBusRegisterMetaType<DBusSecret>();
        const QDBusMessage opened =
            service().call(QStringLiteral("OpenSession"), QStringLiteral("plain"), QVariant::fromValue(QDBusVariant(QString())));
        const QDBusObjectPath session = opened.arguments().value(1).value<QDBusObjectPath>();
        QDBusInterface internal(QStringLiteral("org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets"),
                                QStringLiteral("org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface"),
                                QDBusConnection::sessionBus());
        const DBusSecret secret{session, {}, qgetenv("TESSELLON_TEST_KEYRING_PASSWORD"), QStringLiteral("text/plain")};
        const QDBusMessage reply = internal.call(QStringLiteral("UnlockWithMasterPassword"),
                                                 QVariant::fromValue(QDBusObjectPath(loginCollection)),
                                                 QVariant::fromValue(secret));
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }
    bool locked = false;
    QString error;

private:
    static QDBusInterface& service() {
        static QDBusInterface s(QStringLiteral("org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets"),
                                QStringLiteral("org.freedesktop.Secret.Service"), QDBusConnection::sessionBus());
        return s;
    }
};

TEST_F(KeychainStoreTest, ALockedKeyringIsReportedNotTakenForAMissingSecret) {
    if (qEnvironmentVariableIsEmpty("TESSELLON_TEST_KEYRING_PASSWORD"))
        GTEST_SKIP() << "The keyring's password is unknown, so it could not be unlocked again.";
    const QString account = freshAccount();
    await(store.set(QStringLiteral("kept"), account));
    {
        LockedKeyring lock;
        ASSERT_TRUE(lock.locked) << lock.error.toStdString();
        try {
            const auto got = await(store.get(account));
            ADD_FAILURE() << "read as " << (got ? got->toStdString() : "none");
        } catch (const KeychainError& e) {
            EXPECT_EQ(e.kind(), KeychainError::Kind::locked) << e.message().toStdString();
        }
        // A write that fails leaves the old secret in place.
        EXPECT_THROW(await(store.set(QStringLiteral("new"), account)), KeychainError);
    }
    EXPECT_EQ(await(store.get(account)), QStringLiteral("kept"));
    await(store.remove(account));
}

} // namespace

namespace {

QJsonObject parsedReport(const QByteArray& bytes) { return QJsonDocument::fromJson(bytes).object(); }

TEST_F(KeychainStoreTest, SelfTestReportsEveryStepAndLeavesNoItem) {
    const QByteArray bytes = await(KeychainSelfTest::report(store));
    const QJsonObject expected{{"delete", "nil"},
                               {"moveFromLoginKeychain", "old, legacyLeft=true"},
                               {"replace", "two"},
                               {"saveAndRead", "one"},
                               {"usesDataProtection", "false"}};
    EXPECT_EQ(parsedReport(bytes), expected) << bytes.toStdString();
    // Pretty-printed, keys in sorted order.
    EXPECT_LT(bytes.indexOf("\"delete\""), bytes.indexOf("\"moveFromLoginKeychain\""));
    EXPECT_LT(bytes.indexOf("\"saveAndRead\""), bytes.indexOf("\"usesDataProtection\""));
    EXPECT_TRUE(bytes.contains('\n'));
}

TEST(KeychainSelfTest, AFailingStepIsRecordedAndTheNextStepsStillRun) {
    InMemoryVault vault;
    vault.failSet = KeychainError::status(5, QStringLiteral("The keyring refused."));
    const QJsonObject report = parsedReport(await(KeychainSelfTest::report(vault)));
    EXPECT_EQ(report.value("saveAndRead"), QStringLiteral("error: Keychain error: The keyring refused."));
    EXPECT_EQ(report.value("replace"), QStringLiteral("error: Keychain error: The keyring refused."));
    EXPECT_EQ(report.value("delete"), QStringLiteral("nil"));
    EXPECT_EQ(report.value("moveFromLoginKeychain"), QStringLiteral("error: Keychain error: The keyring refused."));
}

TEST(KeychainSelfTest, DoesNothingUnlessAsked) {
    const QByteArray saved = qgetenv(KeychainSelfTest::environmentVariable);
    qunsetenv(KeychainSelfTest::environmentVariable);
    KeychainSelfTest::runIfAsked(); // returns: nothing asked
    if (!saved.isNull())
        qputenv(KeychainSelfTest::environmentVariable, saved);
    SUCCEED();
}

TEST(KeychainSelfTest, WritesItsReportAndEndsTheProcess) {
    if (!secretServiceReachable())
        GTEST_SKIP() << "No Secret Service on the session bus.";
    // The death test runs this body again in a fresh process, which inherits the
    // report path through the environment.
    QString path = qEnvironmentVariable(KeychainSelfTest::environmentVariable);
    std::optional<QTemporaryDir> dir;
    if (path.isEmpty()) {
        dir.emplace();
        path = dir->filePath(QStringLiteral("report.json"));
        qputenv(KeychainSelfTest::environmentVariable, path.toUtf8());
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(KeychainSelfTest::runIfAsked(), ::testing::ExitedWithCode(0), "");
    qunsetenv(KeychainSelfTest::environmentVariable);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(parsedReport(file.readAll()).value("saveAndRead"), QStringLiteral("one"));
}

} // namespace
