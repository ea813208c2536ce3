#include "UserFacingError.h"

UserFacingError::UserFacingError(QString message)
    : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}

QString userFacingText(const std::exception& failure) {
    if (const auto* shown = dynamic_cast<const UserFacingError*>(&failure))
        return shown->message();
    return QString::fromUtf8(failure.what());
}
