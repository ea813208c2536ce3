#include "IconConnection.h"

#include "model/Uuid.h"
#include "services/JamfProClient.h"
#include "services/JamfProConnections.h"
#include "services/KeychainError.h"

namespace {

// Where a secret would be sent: the host, or the whole address when it names none.
QString hostOf(const QString& serverURL) {
    return JamfProClient::hostOrAddress(serverURL);
}

} // namespace

IconConnection::IconConnection(JamfProConnections& store, QObject* parent) : QObject(parent), m_store(store) {
    connect(&m_store, &JamfProConnections::lateKeychainAnswer, this, &IconConnection::lateKeychainAnswer);
}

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
    // Saved and made active with its secret, or not at all: a refusal keeps the editor
    // open with what was typed and says which part failed.
    const std::optional<QString> newSecret = secret.isEmpty() ? std::nullopt : std::optional<QString>(secret);
    QCoro::Task<JamfProConnections::Outcome> saving =
        m_store.save(connection, newSecret, /*makeActive=*/true);
    const JamfProConnections::Outcome outcome = co_await std::move(saving);
    if (!outcome.done) {
        followLateAnswer(connection.id);
        setStatus(outcome.failure);
        co_return;
    }
    if (m_editing && m_editing->id == connection.id)
        m_editing.reset();
    m_secretDraft.clear();
    setStatus(std::nullopt);
}

void IconConnection::followLateAnswer(const QString& connectionID) {
    m_lateAnswer = m_store.awaitsKeychain(connectionID) ? std::optional<QString>(connectionID) : std::nullopt;
}

void IconConnection::lateKeychainAnswer(const QString& connectionID, const QString& message) {
    if (connectionID != m_lateAnswer)
        return;
    m_lateAnswer.reset();
    // Done after all: the editor that was left open for a retry has nothing left to do.
    if (m_editing && m_editing->id == connectionID &&
        (message.startsWith(QLatin1String("Saved")) || message.startsWith(QLatin1String("Removed")))) {
        m_editing.reset();
        m_secretDraft.clear();
    }
    setStatus(message);
}

QCoro::Task<void> IconConnection::remove() {
    if (!m_editing || editingIsNew())
        co_return;
    const JamfProConnection connection = *m_editing;
    m_editing.reset();
    m_secretDraft.clear();
    emit changed();
    // Gone with its secret, or kept with it: the chooser then shows it again, with why.
    QCoro::Task<JamfProConnections::Outcome> removing = m_store.remove(connection);
    const JamfProConnections::Outcome outcome = co_await std::move(removing);
    if (!outcome.done) {
        followLateAnswer(connection.id);
        setStatus(outcome.failure);
    }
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
