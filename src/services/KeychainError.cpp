#include "KeychainError.h"

KeychainError::KeychainError(Kind kind, QString message)
    : UserFacingError(std::move(message)), m_kind(kind) {}

KeychainError KeychainError::status(int code, const QString& systemMessage) {
    const QString detail = systemMessage.trimmed().isEmpty()
                               ? QStringLiteral("OSStatus ") + QString::number(code)
                               : systemMessage.trimmed();
    return {Kind::status, QStringLiteral("Keychain error: ") + detail};
}

KeychainError KeychainError::encoding() {
    return {Kind::encoding, QStringLiteral("Keychain error: secret could not be encoded.")};
}

KeychainError KeychainError::locked() {
    return {Kind::locked, QStringLiteral("Keychain error: the keyring is locked. Unlock it and try again.")};
}

KeychainError KeychainError::unavailable(const QString& systemMessage) {
    QString text = QStringLiteral("Keychain error: no keyring (Secret Service) is running.");
    if (!systemMessage.trimmed().isEmpty())
        text += QLatin1Char(' ') + systemMessage.trimmed();
    return {Kind::unavailable, text};
}

KeychainError KeychainError::notAnswering() {
    return {
        Kind::notAnswering,
        QStringLiteral("Keychain error: the keyring (Secret Service) is not answering. Try again later.")};
}
