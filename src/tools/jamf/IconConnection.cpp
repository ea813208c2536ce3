#include "IconConnection.h"

#include "model/Uuid.h"
#include "services/JamfProClient.h"
#include "services/JamfProConnections.h"
#include "services/KeychainError.h"

#include <QUrl>

namespace {

// Where a secret would be sent: the host, or the whole address when it names none.
QString hostOf(const QString& serverURL) {
    const QString normalized = JamfProClient::normalize(serverURL);
    const QString host = QUrl(normalized).host().toLower();
    return host.isEmpty() ? normalized : host;
}

} // namespace

IconConnection::IconConnection(JamfProConnections& store, QObject* parent)
    : QObject(parent), m_store(store) {}

bool IconConnection::editingIsNew() const {
    if (!m_editing)
        return false;
    for (const JamfProConnection& c : m_store.connections())
        if (c.id == m_editing->id)
            return false;
    return true;
}

void IconConnection::setStatus(const std::optional<QString>& status) {
    m_status = status;
    emit changed();
}

void IconConnection::setName(const QString& name) {
    if (m_editing)
        m_editing->name = name;
}

void IconConnection::setServerURL(const QString& url) {
    if (m_editing)
        m_editing->serverURL = url;
}

void IconConnection::setClientID(const QString& id) {
    if (m_editing)
        m_editing->clientID = id;
}

void IconConnection::setSecretDraft(const QString& secret) {
    m_secretDraft = secret;
}

void IconConnection::add() {
    m_editing = JamfProConnection{Uuid::make(), QString(), QString(), QString()};
    m_secretDraft.clear();
    setStatus(std::nullopt);
}

void IconConnection::edit() {
    const std::optional<JamfProConnection> active = m_store.active();
    if (!active)
        return;
    m_editing = active;
    m_secretDraft.clear();
    setStatus(std::nullopt);
}

void IconConnection::cancel() {
    m_editing.reset();
    m_secretDraft.clear(); // a typed secret never outlives its editor
    emit changed();
}

QCoro::Task<void> IconConnection::save() {
    if (!m_editing)
        co_return;
    const JamfProConnection connection = *m_editing;
    const bool isNew = editingIsNew();
    const QString secret = m_secretDraft;
    if (connection.serverURL.isEmpty() || connection.clientID.isEmpty()) {
        setStatus(QStringLiteral("URL and client ID are required."));
        co_return;
    }
    if (isNew && secret.isEmpty()) {
        setStatus(QStringLiteral("Enter the client secret."));
        co_return;
    }
    if (!isNew && secret.isEmpty()) {
        // The kept secret belongs to the server it was saved for; sending it to
        // another host would hand it to that host.
        for (const JamfProConnection& saved : m_store.connections())
            if (saved.id == connection.id && hostOf(saved.serverURL) != hostOf(connection.serverURL)) {
                setStatus(QStringLiteral("The server changed. Enter the client secret for it."));
                co_return;
            }
    }
    if (!secret.isEmpty()) {
        try {
            QCoro::Task<> storing = m_store.saveSecret(connection.id, secret);
            co_await std::move(storing);
        } catch (const KeychainError& error) {
            setStatus(error.message());
            co_return;
        }
    }
    if (isNew)
        m_store.add(connection);
    else
        m_store.update(connection);
    m_store.setActiveID(connection.id);
    m_editing.reset();
    m_secretDraft.clear();
    setStatus(std::nullopt);
}

QCoro::Task<void> IconConnection::remove() {
    if (!m_editing || editingIsNew())
        co_return;
    const JamfProConnection connection = *m_editing;
    m_editing.reset();
    m_secretDraft.clear();
    emit changed();
    QCoro::Task<bool> removing = m_store.remove(connection);
    const bool secretRemoved = co_await std::move(removing);
    if (!secretRemoved)
        setStatus(QStringLiteral(
            "The connection is deleted, but its secret couldn't be removed from the keychain."));
}

QCoro::Task<std::shared_ptr<JamfProClient>> IconConnection::client() {
    if (!m_store.active())
        throw UserFacingError(QStringLiteral("No active Jamf Pro connection."));
    QCoro::Task<std::shared_ptr<JamfProClient>> making = m_store.activeClient();
    std::shared_ptr<JamfProClient> client = co_await std::move(making);
    if (!client) {
        if (!m_store.keychainProblem().isEmpty())
            throw UserFacingError(m_store.keychainProblem());
        throw UserFacingError(QStringLiteral("The active connection has no saved secret."));
    }
    co_return client;
}

QCoro::Task<void> IconConnection::test() {
    setStatus(QStringLiteral("Testing…"));
    try {
        QCoro::Task<std::shared_ptr<JamfProClient>> making = client();
        const std::shared_ptr<JamfProClient> fresh = co_await std::move(making);
        // A token is asked for even when the connection holds one: the test is
        // whether the server takes these credentials now.
        QCoro::Task<QString> token = fresh->freshToken();
        co_await std::move(token);
        setStatus(QStringLiteral("Connected."));
    } catch (const UserFacingError& error) {
        setStatus(QStringLiteral("Failed: ") + error.message());
    }
}

void IconConnection::workFailed(const QString& failure) {
    m_status = failure;
    emit changed();
}
