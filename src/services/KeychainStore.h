#pragma once

#include "services/KeychainError.h"
#include "services/SecretVault.h"

#include <QString>

#include <chrono>

// Every secret of the application as an item of the user's keychain (the
// Secret Service on Linux) under one service name; the item's account says
// whose secret it is. Runs over QtKeychain, never with its plain-text fallback.
class KeychainStore : public SecretVault {
public:
    static constexpr const char* service = "com.brisvale.larkspindle";
    static constexpr const char* platformAccount = "platform-api";

    static KeychainStore& shared();

    QCoro::Task<std::optional<QString>> get(QString account) override;
    // Writes over the old item in one step, so a failed write never loses it.
    QCoro::Task<> set(QString secret, QString account) override;
    QCoro::Task<> remove(QString account) override;
    QCoro::Task<bool> lateOutcome(QString account) override;

    // There is no second keychain to move items from on this platform.
    static constexpr bool usesDataProtection = false;

    // How long a request may wait for the keychain's answer before it fails as not
    // answering (5 s; a D-Bus call would otherwise wait 25 s, twice). Tests shorten it.
    static std::chrono::milliseconds answerTimeout();
    static void setAnswerTimeout(std::chrono::milliseconds timeout);

private:
    KeychainStore() = default;
};
