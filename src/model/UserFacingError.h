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

// The text to show for any failure caught as std::exception: message() of a
// UserFacingError, anything else's what() read as UTF-8 (a library's own failure, a
// failed allocation). One catch clause then reports both alike.
QString userFacingText(const std::exception& failure);
