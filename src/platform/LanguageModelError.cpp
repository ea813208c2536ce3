#include "LanguageModelError.h"

LanguageModelError::LanguageModelError(const QString& message)
    : std::runtime_error(message.toStdString()), m_message(message) {}
