#pragma once

#include "model/UserFacingError.h"

#include <QString>

// The failure of a keychain operation.
class KeychainError : public UserFacingError {
public:
    enum class Kind {
        status,       // the keychain's own failure, with its message
        encoding,     // the secret has no UTF-8 form
        locked,       // the keyring is locked: secrets exist but cannot be read now
        unavailable,  // no keychain service can be reached
        notAnswering, // the keychain took the request and gave no answer in time
    };

    static KeychainError status(int code, const QString& systemMessage);
    static KeychainError encoding();
    static KeychainError locked();
    static KeychainError unavailable(const QString& systemMessage);
    static KeychainError notAnswering();

    Kind kind() const { return m_kind; }

private:
    KeychainError(Kind kind, QString message);
    Kind m_kind;
};
