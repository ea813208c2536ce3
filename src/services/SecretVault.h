#pragma once

#include <QString>

#include <QCoroTask>

#include <optional>

// Where secrets live, by account. The keychain is the real one; tests of the
// stores built on it may use an in-memory vault. Every operation is awaited,
// so no caller blocks the GUI thread on the keychain.
class SecretVault {
public:
    virtual ~SecretVault() = default;
    // None when no secret is stored for the account; throws KeychainError.
    virtual QCoro::Task<std::optional<QString>> get(QString account) = 0;
    // Replaces the account's secret; a failure leaves the old one in place.
    virtual QCoro::Task<> set(QString secret, QString account) = 0;
    // A missing item is no failure.
    virtual QCoro::Task<> remove(QString account) = 0;

    // A set or remove that failed as not answering may still be carried out when the
    // keychain answers later. This waits for that late answer of the account's last such
    // request: true when it did store or remove the secret after all, false when it
    // failed or when no request of the account is waiting.
    virtual QCoro::Task<bool> lateOutcome(QString account) {
        Q_UNUSED(account);
        co_return false;
    }
};
