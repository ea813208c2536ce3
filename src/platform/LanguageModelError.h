#pragma once

#include <QString>

#include <stdexcept>

// The language model did not answer; `message()` is the system's own
// description of why, shown to the user.
class LanguageModelError : public std::runtime_error {
public:
    explicit LanguageModelError(const QString& message);
    const QString& message() const { return m_message; }

private:
    QString m_message;
};
