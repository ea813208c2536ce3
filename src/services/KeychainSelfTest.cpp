#include "KeychainSelfTest.h"

#include "model/UserFacingError.h"
#include "model/Uuid.h"
#include "model/WholeFile.h"
#include "services/KeychainStore.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <cstdlib>

namespace {
QString shown(const std::optional<QString>& secret) {
    return secret ? *secret : QStringLiteral("nil");
}

QString errorText(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QStringLiteral("error: ") + userFacingText(e);
    } catch (...) {
        return QStringLiteral("error: unknown failure");
    }
}
} // namespace

namespace {
QCoro::Task<QString> saveAndRead(SecretVault& store, QString account) {
    co_await store.set(QStringLiteral("one"), account);
    co_return shown(co_await store.get(account));
}

QCoro::Task<QString> replace(SecretVault& store, QString account) {
    co_await store.set(QStringLiteral("two"), account);
    co_return shown(co_await store.get(account));
}

QCoro::Task<QString> removeAndRead(SecretVault& store, QString account) {
    co_await store.remove(account);
    co_return shown(co_await store.get(account));
}

// There is one keychain here, so the "old" item put in place of a login-keychain
// item is the one the store reads, and it is still there afterwards.
QCoro::Task<QString> moveFromLoginKeychain(SecretVault& store, QString account) {
    co_await store.set(QStringLiteral("old"), account);
    const std::optional<QString> got = co_await store.get(account);
    const bool left = (co_await store.get(account)).has_value();
    co_await store.remove(account);
    co_return shown(got) + QStringLiteral(", legacyLeft=") +
        (left ? QStringLiteral("true") : QStringLiteral("false"));
}

QCoro::Task<QString> recorded(QCoro::Task<QString> step) {
    std::exception_ptr failure;
    try {
        co_return co_await step;
    } catch (...) {
        failure = std::current_exception();
    }
    co_return errorText(failure);
}
} // namespace

QCoro::Task<QByteArray> KeychainSelfTest::report(SecretVault& store) {
    QJsonObject out;
    out.insert(QStringLiteral("usesDataProtection"),
               KeychainStore::usesDataProtection ? QStringLiteral("true") : QStringLiteral("false"));
    const QString account = QStringLiteral("selftest-") + Uuid::make();
    out.insert(QStringLiteral("saveAndRead"), co_await recorded(saveAndRead(store, account)));
    out.insert(QStringLiteral("replace"), co_await recorded(replace(store, account)));
    out.insert(QStringLiteral("delete"), co_await recorded(removeAndRead(store, account)));
    out.insert(QStringLiteral("moveFromLoginKeychain"),
               co_await recorded(moveFromLoginKeychain(store, account)));
    co_return QJsonDocument(out).toJson(QJsonDocument::Indented);
}

void KeychainSelfTest::runIfAsked(SecretVault& store) {
    if (!qEnvironmentVariableIsSet(environmentVariable))
        return;
    const QString path = qEnvironmentVariable(environmentVariable);
    // report() never throws, so waiting for it on a nested event loop is safe.
    const QByteArray bytes = QCoro::waitFor(report(store));
    // A report that can't be written whole is not written: its reader sees none.
    static_cast<void>(WholeFile::save(path, bytes));
    std::fflush(nullptr);
    std::_Exit(0);
}
