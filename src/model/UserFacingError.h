#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// The base of every failure the program reports to the user: each subsystem
// throws its own type derived from it, and the boundaries (slots, event
// handlers, coroutines started from the UI) catch this base and show
// message() unchanged. what() is the same text in UTF-8, for logs.
class UserFacingError : public std::exception {
public:
    explicit UserFacingError(QString message);

    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};
