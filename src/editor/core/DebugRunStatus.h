#pragma once

#include <QObject>
#include <QString>

#include <optional>

// The observed state of a test runner: its last status line and whether it
// reloads by itself after edits (held in memory only, off at every launch).
// Each setter notifies only when the value changes.
class DebugRunStatus : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    const std::optional<QString>& lastMessage() const { return m_lastMessage; }
    void setLastMessage(const QString& text);

    bool autoReload() const { return m_autoReload; }
    void setAutoReload(bool on);

signals:
    void lastMessageChanged();
    void autoReloadChanged();

private:
    std::optional<QString> m_lastMessage;
    bool m_autoReload = false;
};
