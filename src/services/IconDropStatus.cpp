#include "IconDropStatus.h"

IconDropStatus::IconDropStatus(QObject* parent) : QObject(parent) {}

quint64 IconDropStatus::uploading(const QString& fileName) {
    set(QStringLiteral("Uploading ") + fileName + QStringLiteral("…"), false);
    m_ticket = ++m_lastTicket;
    return m_ticket;
}

void IconDropStatus::fail(const QString& text) {
    m_ticket = 0;
    set(text, true);
}

void IconDropStatus::finish(quint64 ticket) {
    if (ticket && ticket == m_ticket)
        clear();
}

void IconDropStatus::clear() {
    m_ticket = 0;
    set(std::nullopt, false);
}

void IconDropStatus::set(const std::optional<QString>& message, bool isError) {
    if (message == m_message && isError == m_isError)
        return;
    m_message = message;
    m_isError = isError;
    emit changed();
}
