#pragma once

#include <QObject>
#include <QString>

#include <optional>

// The status line of icon uploads started by drops on one section (or one
// drop zone): progress, then nothing on success or the error text. Several
// uploads may share it; each progress message carries a ticket, so an upload
// that finishes clears only the line it wrote itself. Main thread only.
class IconDropStatus : public QObject {
    Q_OBJECT
public:
    explicit IconDropStatus(QObject* parent = nullptr);

    const std::optional<QString>& message() const { return m_message; }
    bool isError() const { return m_isError; }

    // "Uploading <name>…", not an error; returns the ticket of that line.
    quint64 uploading(const QString& fileName);
    void fail(const QString& text);
    // Clears the line, but only while it still shows the progress of `ticket`.
    void finish(quint64 ticket);
    void clear();

signals:
    void changed();

private:
    void set(const std::optional<QString>& message, bool isError);

    std::optional<QString> m_message;
    bool m_isError = false;
    quint64 m_ticket = 0; // the ticket of the line shown, 0 for none
    quint64 m_lastTicket = 0;
};
