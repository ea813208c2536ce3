#include "JamfProTestSupport.h"
#include "SecretServiceSession.h"

#include "model/Uuid.h"
#include "services/KeychainSelfTest.h"
#include "services/KeychainStore.h"
#include "support/InMemoryVault.h"

#include <QCoroSignal>
#include <QDBusArgument>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <qt6keychain/keychain.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

QString freshAccount() {
    return QStringLiteral("test-") + Uuid::make();
}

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

// The real keyring answering after the bound (a bound of nothing, so every answer is late):
// the write and the deletion still happen, and lateOutcome() says they did, as the
// connections store relies on to make its record match.
TEST_F(KeychainStoreTest, AChangeAnsweredAfterTheBoundIsReportedWhenItLands) {
    const std::chrono::milliseconds bound = KeychainStore::answerTimeout();
    const QString account = freshAccount();
    EXPECT_FALSE(await(store.lateOutcome(account))) << "nothing of the account is waiting";
    const auto late = [&](const std::function<QCoro::Task<>()>& change) {
        KeychainStore::setAnswerTimeout(std::chrono::milliseconds(0));
        std::optional<KeychainError::Kind> failed;
        try {
            await(change());
        } catch (const KeychainError& e) {
            failed = e.kind();
        }
        KeychainStore::setAnswerTimeout(bound);
        EXPECT_EQ(failed, KeychainError::Kind::notAnswering);
        return failed ? await(store.lateOutcome(account)) : false;
    };
    EXPECT_TRUE(late([&]() -> QCoro::Task<> { co_await store.set(QStringLiteral("late secret"), account); }));
    EXPECT_EQ(await(store.get(account)), QStringLiteral("late secret"));
    EXPECT_TRUE(late([&]() -> QCoro::Task<> { co_await store.remove(account); }));
    EXPECT_EQ(await(store.get(account)), std::nullopt);
    EXPECT_FALSE(await(store.lateOutcome(account))) << "an answer is told once";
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

QDBusInterface secretInterface(const QString& path, const char* interface) {
    return QDBusInterface(QStringLiteral("org.freedesktop.secrets"), path, QString::fromLatin1(interface),
                          QDBusConnection::sessionBus());
}

// A collection of its own in the test session's keyring, holding one item of
// the store's service for `account`, locked for the life of this object. The
// default collection stays unlocked, so keychain tests running beside this one
// are not disturbed. gnome-keyring's own calls create it without a prompt.
class LockedCollection {
public:
    explicit LockedCollection(const QString& account) {
        qDBusRegisterMetaType<DBusSecret>();
        qDBusRegisterMetaType<QMap<QString, QString>>();
        auto service =
            secretInterface(QStringLiteral("/org/freedesktop/secrets"), "org.freedesktop.Secret.Service");
        const QDBusMessage opened = service.call(QStringLiteral("OpenSession"), QStringLiteral("plain"),
                                                 QVariant::fromValue(QDBusVariant(QString())));
        const auto session = opened.arguments().value(1).value<QDBusObjectPath>();

        auto internal = secretInterface(QStringLiteral("/org/freedesktop/secrets"),
                                        "org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface");
        const QVariantMap collectionProperties{{QStringLiteral("org.freedesktop.Secret.Collection.Label"),
                                                QStringLiteral("Tessellon locked test")}};
        const DBusSecret password{session, {}, "locked-test-password", QStringLiteral("text/plain")};
        const QDBusMessage created = internal.call(QStringLiteral("CreateWithMasterPassword"),
                                                   collectionProperties, QVariant::fromValue(password));
        if (created.type() != QDBusMessage::ReplyMessage) {
            error = created.errorMessage();
            return;
        }
        path = created.arguments().value(0).value<QDBusObjectPath>().path();

        auto collection = secretInterface(path, "org.freedesktop.Secret.Collection");
        const QMap<QString, QString> attributes{
            {QStringLiteral("user"), account},
            {QStringLiteral("server"), QString::fromLatin1(KeychainStore::service)},
            {QStringLiteral("type"), QStringLiteral("base64")}};
        const QVariantMap itemProperties{
            {QStringLiteral("org.freedesktop.Secret.Item.Label"), QStringLiteral("locked item")},
            {QStringLiteral("org.freedesktop.Secret.Item.Attributes"), QVariant::fromValue(attributes)}};
        const DBusSecret value{session, {}, QByteArray("kept").toBase64(), QStringLiteral("text/plain")};
        const QDBusMessage item =
            collection.call(QStringLiteral("CreateItem"), itemProperties, QVariant::fromValue(value), true);
        const QList<QDBusObjectPath> objects{QDBusObjectPath(path)};
        const QDBusMessage lock = service.call(QStringLiteral("Lock"), QVariant::fromValue(objects));
        ready = item.type() == QDBusMessage::ReplyMessage && lock.type() == QDBusMessage::ReplyMessage;
        error = item.errorMessage() + lock.errorMessage();
    }
    ~LockedCollection() {
        if (!path.isEmpty())
            secretInterface(path, "org.freedesktop.Secret.Collection").call(QStringLiteral("Delete"));
    }
    bool ready = false;
    QString path;
    QString error;
};

TEST_F(KeychainStoreTest, ALockedKeyringIsReportedNotTakenForAMissingSecret) {
    const QString account = freshAccount();
    LockedCollection locked(account);
    ASSERT_TRUE(locked.ready) << locked.error.toStdString();
    try {
        const auto got = await(store.get(account));
        ADD_FAILURE() << "read as " << (got ? got->toStdString() : "none");
    } catch (const KeychainError& e) {
        EXPECT_EQ(e.kind(), KeychainError::Kind::locked) << e.message().toStdString();
        EXPECT_EQ(e.message(),
                  QStringLiteral("Keychain error: the keyring is locked. Unlock it and try again."));
    }
    // An account with no item anywhere is still simply missing.
    EXPECT_EQ(await(store.get(freshAccount())), std::nullopt);
}

} // namespace

namespace {

QJsonObject parsedReport(const QByteArray& bytes) {
    return QJsonDocument::fromJson(bytes).object();
}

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
    EXPECT_EQ(report.value("moveFromLoginKeychain"),
              QStringLiteral("error: Keychain error: The keyring refused."));
}

TEST(KeychainSelfTest, DoesNothingUnlessAsked) {
    const QByteArray saved = qgetenv(KeychainSelfTest::environmentVariable);
    qunsetenv(KeychainSelfTest::environmentVariable);
    InMemoryVault vault;
    KeychainSelfTest::runIfAsked(vault); // returns: nothing asked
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
    EXPECT_EXIT(KeychainSelfTest::runIfAsked(KeychainStore::shared()), ::testing::ExitedWithCode(0), "");
    qunsetenv(KeychainSelfTest::environmentVariable);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(parsedReport(file.readAll()).value("saveAndRead"), QStringLiteral("one"));
}

} // namespace

namespace {

// A Secret Service that takes every call and never answers.
class SilentSecretService : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override {
        taken.append(message.member());
        return true;
    }
    QStringList taken;
};

constexpr const char* silentVariable = "TESSELLON_SILENT_SECRET_SERVICE";

// The silent service must own the Secret Service's name, which the test session's keyring
// holds: the body runs again in a child on a private bus of its own, which can start nothing.
TEST(KeychainNotAnswering, AKeychainThatNeverAnswersIsReportedAsNotAnsweringInTime) {
    if (qEnvironmentVariable(silentVariable) != QStringLiteral("1")) {
        QTemporaryDir busHome;
        QFile config(busHome.filePath(QStringLiteral("bus.conf")));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write(R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig><type>session</type><listen>unix:dir=)" +
                     QFile::encodeName(busHome.path()) + R"(</listen><auth>EXTERNAL</auth>
<policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/>
<allow own="*"/></policy></busconfig>
)");
        config.close();
        // The bus and the child are both this test's processes, ended with it whatever happens.
        QProcess daemon;
        daemon.start(QStringLiteral("dbus-daemon"),
                     {QStringLiteral("--nofork"), QStringLiteral("--print-address=1"),
                      QStringLiteral("--config-file=") + config.fileName()});
        if (!daemon.waitForStarted(10000))
            GTEST_SKIP() << "dbus-daemon is not available";
        ASSERT_TRUE(daemon.waitForReadyRead(10000));
        const QString address = QString::fromUtf8(daemon.readLine()).trimmed();
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(silentVariable), QStringLiteral("1"));
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=KeychainNotAnswering.*")});
        ASSERT_TRUE(child.waitForStarted(10000));
        // Three requests each bounded well below this; unbounded, each would wait 25 s or more.
        ASSERT_TRUE(child.waitForFinished(60000));
        const QByteArray output = child.readAll();
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
        return;
    }

    QDBusConnection bus =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("silent"));
    SilentSecretService service;
    ASSERT_TRUE(bus.registerVirtualObject(QStringLiteral("/"), &service, QDBusConnection::SubPath));
    ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.secrets")));
    const std::chrono::milliseconds bound = KeychainStore::answerTimeout();
    EXPECT_LE(bound, std::chrono::seconds(5));
    KeychainStore::setAnswerTimeout(std::chrono::milliseconds(300));
    KeychainStore& store = KeychainStore::shared();
    const std::function<QCoro::Task<>()> operations[] = {
        [&]() -> QCoro::Task<> { co_await store.set(QStringLiteral("secret"), QStringLiteral("account")); },
        [&]() -> QCoro::Task<> { co_await store.get(QStringLiteral("account")); },
        [&]() -> QCoro::Task<> { co_await store.remove(QStringLiteral("account")); },
    };
    for (const auto& operation : operations) {
        try {
            await(operation());
            ADD_FAILURE() << "a keychain that never answered gave an answer";
        } catch (const KeychainError& e) {
            EXPECT_EQ(e.kind(), KeychainError::Kind::notAnswering) << e.message().toStdString();
            EXPECT_EQ(e.message(),
                      QStringLiteral(
                          "Keychain error: the keyring (Secret Service) is not answering. Try again later."));
        }
    }
    EXPECT_FALSE(service.taken.isEmpty()) << "the calls reached the silent service";
    KeychainStore::setAnswerTimeout(bound);
}

} // namespace
