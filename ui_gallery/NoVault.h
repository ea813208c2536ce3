#pragma once

#include "services/SecretVault.h"

// The gallery's keychain: holds nothing, so no view ever reaches a real secret.
class NoVault : public SecretVault {
public:
    QCoro::Task<std::optional<QString>> get(QString) override { co_return std::nullopt; }
    QCoro::Task<> set(QString, QString) override { co_return; }
    QCoro::Task<> remove(QString) override { co_return; }
};
