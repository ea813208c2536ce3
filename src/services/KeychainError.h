#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// The failure of a keychain operation; message() is the text shown to the user.
class KeychainError : public std::exception {
public:
    enum class Kind {
        status,      // the keychain's own failure, with its message
        encoding,    // the secret has no UTF-8 form
        locked,      // the keyring is locked: secrets exist but cannot be read now
        unavailable, // no keychain service can be reached
    };

    static KeychainError status(int code, const QString& systemMessage);
    static KeychainError encoding();
    static KeychainError locked();
    static KeychainError unavailable(const QString& systemMessage);

    Kind kind() const { return m_kind; }
    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    KeychainError(Kind kind, QString message);
    Kind m_kind;
    QString m_message;
    QByteArray m_utf8;
};
