#pragma once

#include <QString>

#include <stdexcept>

// Why a project could not be saved or opened; message() is the text shown to the user.
class ProjectDocumentError : public std::runtime_error {
public:
    explicit ProjectDocumentError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};
