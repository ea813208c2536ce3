#include "IconDropStatus.h"

void IconDropStatus::setMessage(const std::optional<QString>& message, bool isError) {
    if (m_message == message && m_isError == isError)
        return;
    m_message = message;
    m_isError = isError;
    emit changed();
}

void IconDropStatus::uploading(const QString& fileName) {
    setMessage(QStringLiteral("Uploading ") + fileName + QStringLiteral("…"), false);
}
