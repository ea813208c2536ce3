#include "DebugRunStatus.h"

void DebugRunStatus::setLastMessage(const QString& text) {
    if (m_lastMessage == text)
        return;
    m_lastMessage = text;
    emit lastMessageChanged();
}

void DebugRunStatus::setAutoReload(bool on) {
    if (m_autoReload == on)
        return;
    m_autoReload = on;
    emit autoReloadChanged();
}
