#pragma once

#include "services/KeychainError.h"
#include "services/SecretVault.h"

#include <QMap>
#include <QStringList>

#include <optional>

// A vault in memory for the stores built on the keychain; each operation can be
// told to fail, and every call is recorded ("get A", "set A", "remove A").
class InMemoryVault : public SecretVault {
public:
    QMap<QString, QString> items;
    std::optional<KeychainError> failGet, failSet, failRemove;
    QStringList calls;

    QCoro::Task<std::optional<QString>> get(QString account) override {
        calls.append(QStringLiteral("get ") + account);
        if (failGet)
            throw *failGet;
        if (!items.contains(account))
            co_return std::nullopt;
        co_return items.value(account);
    }
    QCoro::Task<> set(QString secret, QString account) override {
        calls.append(QStringLiteral("set ") + account);
        if (failSet)
            throw *failSet;
        items.insert(account, secret);
        co_return;
    }
    QCoro::Task<> remove(QString account) override {
        calls.append(QStringLiteral("remove ") + account);
        if (failRemove)
            throw *failRemove;
        items.remove(account);
        co_return;
    }
};
