#pragma once

#include <QString>

#include <stdexcept>

// A test run that could not write the tools' preferences; the message is the
// status line shown to the user.
class DebugRunError : public std::runtime_error {
public:
    explicit DebugRunError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};
