#pragma once

#include <QByteArray>
#include <QString>

#include <QCoroTask>

class SecretVault;

// Exercises the keychain at launch when BRISVALE_KEYCHAIN_SELFTEST names a
// report file: writes a JSON report of four operations on the store it is given
// (the program's keychain) and ends the process.
class KeychainSelfTest {
public:
    static constexpr const char* environmentVariable = "BRISVALE_KEYCHAIN_SELFTEST";

    // Returns at once unless the environment asks; otherwise never returns.
    static void runIfAsked(SecretVault& store);

    // The report: a pretty-printed JSON object of texts with sorted keys. Never
    // fails: a failing step records "error: " and its message.
    static QCoro::Task<QByteArray> report(SecretVault& store);
};
