#include "JamfProConnections.h"

#include "platform/Defaults.h"
#include "platform/PlistFile.h"
#include "platform/UserDefaults.h"
#include "services/JamfProClient.h"
#include "services/KeychainError.h"
#include "services/KeychainStore.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QSet>
#include <QUuid>

#include <algorithm>

namespace {
Q_LOGGING_CATEGORY(connectionsLog, "tessellon.connections")

// The records of a saved list; none when the bytes are not a JSON array of records.
std::optional<QList<JamfProConnection>> decodeList(const QByteArray& bytes) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return std::nullopt;
    QList<JamfProConnection> out;
    for (const QJsonValue& v : doc.array()) {
        std::optional<JamfProConnection> c =
            v.isObject() ? JamfProConnection::fromJSON(v.toObject()) : std::nullopt;
        if (!c)
            return std::nullopt;
        out.append(*c);
    }
    return out;
}

QByteArray encodeList(const QList<JamfProConnection>& connections) {
    QJsonArray array;
    for (const JamfProConnection& c : connections)
        array.append(c.toJSON());
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

std::optional<QString> uuidText(const QString& text) {
    const QUuid uuid = QUuid::fromString(text);
    if (text.size() != 36 || uuid.isNull())
        return std::nullopt;
    return uuid.toString(QUuid::WithoutBraces).toUpper();
}

} // namespace

JamfProConnections::JamfProConnections(UserDefaults& defaults,
                                       const std::optional<QString>& legacyPreferencesPath,
                                       SecretVault& vault, QNetworkAccessManager& session, QObject* parent)
    : QObject(parent), m_defaults(defaults), m_vault(vault), m_session(session) {
    migrateFromSandboxContainer(m_defaults, legacyPreferencesPath);

    const std::optional<QByteArray> stored = Defaults::jamfProConnections.stored(m_defaults);
    const std::optional<QList<JamfProConnection>> list = stored ? decodeList(*stored) : std::nullopt;
    m_connections = list.value_or(QList<JamfProConnection>{});
    if (m_defaults.contains(Defaults::jamfProConnections.key()) && !list) {
        m_keepStoredList = true;
        qCWarning(connectionsLog,
                  "The saved Jamf Pro connections could not be read; they are left as they are.");
    }

    std::optional<QString> active;
    if (const std::optional<QString> text = Defaults::jamfProActiveConnection.stored(m_defaults)) {
        const std::optional<QString> id = uuidText(*text);
        for (const JamfProConnection& c : m_connections)
            if (id && c.id == *id)
                active = id;
    }
    if (m_keepStoredList)
        m_activeID = active; // no write at all while the stored list is unreadable
    else
        setActiveID(active);
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &JamfProConnections::dropTokens);
}

JamfProConnections& JamfProConnections::shared() {
    static JamfProConnections* const instance =
        new JamfProConnections(UserDefaults::standard(), legacySandboxPreferences(), KeychainStore::shared(),
                               JamfProClient::sharedSession());
    return *instance;
}

QString JamfProConnections::legacySandboxPreferences() {
    return QDir::homePath() + QStringLiteral("/Library/Containers/com.brisvale.Plumora/Data/Library/"
                                             "Preferences/com.brisvale.Plumora.plist");
}

void JamfProConnections::migrateFromSandboxContainer(UserDefaults& defaults,
                                                     const std::optional<QString>& legacyPath) {
    const QString& key = Defaults::jamfProConnections.key();
    // Only an absent or empty list is replaced: one that cannot be read is kept
    // for the user to recover, not overwritten with another build's list.
    if (defaults.contains(key)) {
        const std::optional<QByteArray> stored = Defaults::jamfProConnections.stored(defaults);
        const std::optional<QList<JamfProConnection>> list = stored ? decodeList(*stored) : std::nullopt;
        if (!list || !list->isEmpty())
            return;
    }
    if (!legacyPath)
        return;
    const std::optional<ConfigDict> legacy = PlistFile::readDictionary(*legacyPath);
    if (!legacy)
        return;
    const ConfigValue* data = legacy->find(key);
    if (!data || !data->isData())
        return;
    const std::optional<QList<JamfProConnection>> records = decodeList(*data->asData());
    if (!records || records->isEmpty())
        return;
    Defaults::jamfProConnections.set(*data->asData(), defaults);
    const ConfigValue* active = legacy->find(Defaults::jamfProActiveConnection.key());
    if (active && active->isString())
        Defaults::jamfProActiveConnection.set(active->string(), defaults);
}

// Each write saves the whole file, and a value already stored is written again while
// the file is behind: the last write's outcome is the file's.
bool JamfProConnections::persist() {
    if (!m_keepStoredList)
        Defaults::jamfProConnections.set(encodeList(m_connections), m_defaults);
    if (m_activeID)
        return Defaults::jamfProActiveConnection.set(*m_activeID, m_defaults);
    return Defaults::jamfProActiveConnection.remove(m_defaults);
}

const QString& JamfProConnections::saveProblem() const {
    return m_defaults.saveProblem();
}

void JamfProConnections::assignConnections(const QList<JamfProConnection>& connections) {
    m_keepStoredList = false;
    const bool changed = connections != m_connections;
    m_connections = connections;
    persist();
    pruneTokens();
    if (changed)
        emit connectionsChanged();
}

void JamfProConnections::assignActive(const std::optional<QString>& id) {
    const bool changed = id != m_activeID;
    m_activeID = id;
    persist();
    if (changed)
        emit activeIDChanged();
}

void JamfProConnections::setConnections(const QList<JamfProConnection>& connections) {
    assignConnections(connections);
}

void JamfProConnections::setActiveID(const std::optional<QString>& id) {
    assignActive(id);
}

std::optional<JamfProConnection> JamfProConnections::active() const {
    if (!m_activeID)
        return std::nullopt;
    for (const JamfProConnection& c : m_connections)
        if (c.id == *m_activeID)
            return c;
    return std::nullopt;
}

bool JamfProConnections::storeOrKeep(const QList<JamfProConnection>& connections,
                                     const std::optional<QString>& activeID) {
    const QString listKey = Defaults::jamfProConnections.key();
    const QString activeKey = Defaults::jamfProActiveConnection.key();
    const std::optional<ConfigValue> listBefore = m_defaults.value(listKey);
    const std::optional<ConfigValue> activeBefore = m_defaults.value(activeKey);
    const QList<JamfProConnection> connectionsBefore = m_connections;
    const std::optional<QString> activeIDBefore = m_activeID;
    const bool keptBefore = m_keepStoredList;
    m_connections = connections;
    m_activeID = activeID;
    m_keepStoredList = false;
    if (!persist()) {
        m_connections = connectionsBefore;
        m_activeID = activeIDBefore;
        m_keepStoredList = keptBefore;
        // The defaults go back to what their file still holds.
        for (const auto& [key, value] : {std::pair(listKey, listBefore), std::pair(activeKey, activeBefore)})
            value ? m_defaults.set(key, *value) : m_defaults.remove(key);
        return false;
    }
    pruneTokens();
    if (m_connections != connectionsBefore)
        emit connectionsChanged();
    if (m_activeID != activeIDBefore)
        emit activeIDChanged();
    return true;
}

bool JamfProConnections::add(const JamfProConnection& connection) {
    QList<JamfProConnection> list = m_connections;
    list.append(connection);
    return storeOrKeep(list, m_activeID ? m_activeID : std::optional<QString>(connection.id));
}

bool JamfProConnections::update(const JamfProConnection& connection) {
    for (qsizetype i = 0; i < m_connections.size(); ++i) {
        if (m_connections.at(i).id == connection.id) {
            QList<JamfProConnection> list = m_connections;
            list[i] = connection;
            return storeOrKeep(list, m_activeID);
        }
    }
    return true;
}

std::optional<JamfProConnection> JamfProConnections::saved(const QString& connectionID) const {
    for (const JamfProConnection& c : m_connections)
        if (c.id == connectionID)
            return c;
    return std::nullopt;
}

bool JamfProConnections::storeRecord(const JamfProConnection& connection, bool makeActive) {
    QList<JamfProConnection> list = m_connections;
    const auto at = std::find_if(list.begin(), list.end(),
                                 [&](const JamfProConnection& c) { return c.id == connection.id; });
    const bool isNew = at == list.end();
    if (isNew)
        list.append(connection);
    else
        *at = connection;
    std::optional<QString> active = m_activeID;
    if (makeActive || (isNew && !active))
        active = connection.id;
    return storeOrKeep(list, active);
}

bool JamfProConnections::dropRecords(const QString& connectionID) {
    QList<JamfProConnection> list = m_connections;
    list.removeIf([&](const JamfProConnection& c) { return c.id == connectionID; });
    std::optional<QString> active = m_activeID;
    if (active == connectionID)
        active = list.isEmpty() ? std::nullopt : std::optional<QString>(list.first().id);
    return storeOrKeep(list, active);
}

QString JamfProConnections::settingsFailed(const QString& lead) const {
    return lead + QStringLiteral(": the connection couldn't be written to the settings file: ") +
           saveProblem();
}

namespace {
QString notYetAnswered(const QString& lead) {
    return lead + QStringLiteral(": the Keychain hasn't answered the last change of this connection yet. "
                                 "Try again later.");
}
} // namespace

QCoro::Task<QString> JamfProConnections::withdrawSecret(QString connectionID, QString failure) {
    try {
        co_await m_vault.remove(connectionID);
    } catch (const KeychainError& e) {
        failure += QStringLiteral(" Its secret stays in the Keychain: ") + e.message();
    }
    co_return failure;
}

QCoro::Task<JamfProConnections::Outcome>
JamfProConnections::save(JamfProConnection connection, std::optional<QString> secret, bool makeActive) {
    const QString lead = QStringLiteral("Not saved");
    if (awaitsKeychain(connection.id))
        co_return Outcome{false, notYetAnswered(lead)};
    const std::optional<JamfProConnection> previous = saved(connection.id);
    if (!secret) {
        if (!storeRecord(connection, makeActive))
            co_return Outcome{false, settingsFailed(lead)};
        co_return Outcome{true, {}};
    }
    // Tokens asked with the old secret are never used with the new one.
    m_tokens.remove(tokenKey(connection));
    if (previous)
        m_tokens.remove(tokenKey(*previous));

    const std::optional<QString> activeBefore = m_activeID;
    if (previous && !storeRecord(connection, makeActive))
        co_return Outcome{false, settingsFailed(lead)};
    std::optional<KeychainError> refused;
    try {
        co_await m_vault.set(*secret, connection.id);
    } catch (const KeychainError& e) {
        refused = e;
    }
    if (refused) {
        QString failure =
            QStringLiteral("Not saved: the secret couldn't be stored in the Keychain. ") + refused->message();
        // The vault keeps the previous secret; the saved record goes back to what it was.
        if (previous) {
            QList<JamfProConnection> list = m_connections;
            for (JamfProConnection& c : list)
                if (c.id == previous->id)
                    c = *previous;
            if (!storeOrKeep(list, activeBefore)) {
                co_return Outcome{
                    false, failure + QStringLiteral(" The changed connection stays in the settings file: ") +
                               saveProblem()};
            }
        }
        if (refused->kind() == KeychainError::Kind::notAnswering)
            followLateAnswer(connection.id, connection, makeActive);
        co_return Outcome{false, failure};
    }
    if (!previous && !storeRecord(connection, makeActive)) {
        QString failure = co_await withdrawSecret(connection.id, settingsFailed(lead));
        co_return Outcome{false, failure};
    }
    setSecretMissing(connection.id, secret->isEmpty());
    co_return Outcome{true, {}};
}

QCoro::Task<JamfProConnections::Outcome> JamfProConnections::remove(JamfProConnection connection) {
    const QString lead = QStringLiteral("Not removed");
    if (awaitsKeychain(connection.id))
        co_return Outcome{false, notYetAnswered(lead)};
    const QList<JamfProConnection> before = m_connections;
    const std::optional<QString> activeBefore = m_activeID;
    if (!dropRecords(connection.id))
        co_return Outcome{false, settingsFailed(lead)};
    std::optional<KeychainError> refused;
    try {
        co_await m_vault.remove(connection.id);
    } catch (const KeychainError& e) {
        refused = e;
    }
    if (!refused) {
        setSecretMissing(connection.id, false);
        co_return Outcome{true, {}};
    }
    qCWarning(connectionsLog, "The secret of a connection could not be deleted: %s",
              qUtf8Printable(refused->message()));
    QString failure = QStringLiteral("Not removed: the secret couldn't be removed from the Keychain. ") +
                      refused->message();
    // The records go back where they were, among whatever changed meanwhile.
    QList<JamfProConnection> list = m_connections;
    for (qsizetype i = 0; i < before.size(); ++i)
        if (before.at(i).id == connection.id)
            list.insert(std::min(i, list.size()), before.at(i));
    const bool wasActive = activeBefore == connection.id;
    if (!storeOrKeep(list, wasActive ? activeBefore : m_activeID))
        co_return Outcome{
            false, failure + QStringLiteral(" The connection is gone from the settings file all the same: ") +
                       saveProblem()};
    if (refused->kind() == KeychainError::Kind::notAnswering)
        followLateAnswer(connection.id, std::nullopt, false);
    co_return Outcome{false, failure};
}

QCoro::Task<> JamfProConnections::followLateAnswer(QString connectionID,
                                                   std::optional<JamfProConnection> record, bool makeActive) {
    m_awaitingKeychain.insert(connectionID);
    const bool worked = co_await m_vault.lateOutcome(connectionID);
    m_awaitingKeychain.remove(connectionID);
    if (!worked)
        co_return; // the keychain holds what it held, and so do the settings
    QString message;
    if (record) {
        setSecretMissing(connectionID, false);
        if (storeRecord(*record, makeActive))
            message = QStringLiteral("Saved after all: the Keychain answered late.");
        else if (saved(connectionID))
            message =
                QStringLiteral("The Keychain stored the new secret late, but the connection couldn't be "
                               "written to the settings file: ") +
                saveProblem();
        else {
            const QString failure = settingsFailed(QStringLiteral("Not saved"));
            message = co_await withdrawSecret(connectionID, failure);
        }
    } else {
        message = dropRecords(connectionID)
                      ? QStringLiteral("Removed after all: the Keychain answered late.")
                      : QStringLiteral("The Keychain removed the secret late, but the connection couldn't be "
                                       "removed from the settings file: ") +
                            saveProblem();
    }
    emit lateKeychainAnswer(connectionID, message);
}

QString JamfProConnections::tokenKey(const JamfProConnection& connection) {
    return JamfProClient::normalize(connection.serverURL) + QLatin1Char('\n') + connection.clientID;
}

void JamfProConnections::pruneTokens() {
    QSet<QString> saved;
    for (const JamfProConnection& c : m_connections)
        saved.insert(tokenKey(c));
    m_tokens.removeIf([&](const auto& entry) { return !saved.contains(entry.key()); });
}

void JamfProConnections::setSecretMissing(const QString& connectionID, bool missing) {
    if (missing == m_missingSecrets.contains(connectionID))
        return;
    if (missing)
        m_missingSecrets.insert(connectionID);
    else
        m_missingSecrets.remove(connectionID);
    emit secretsChanged();
}

QCoro::Task<> JamfProConnections::checkSecret(QString connectionID) {
    std::optional<QString> secret;
    try {
        secret = co_await m_vault.get(connectionID);
    } catch (const KeychainError&) {
        co_return; // a locked or silent keychain says nothing about whether the item is there
    }
    setSecretMissing(connectionID, !secret || secret->isEmpty());
}

void JamfProConnections::setKeychainProblem(const QString& text) {
    if (text == m_keychainProblem)
        return;
    m_keychainProblem = text;
    emit keychainProblemChanged();
}

QCoro::Task<std::shared_ptr<JamfProClient>> JamfProConnections::activeClient() {
    const std::optional<JamfProConnection> connection = active();
    if (!connection)
        co_return std::shared_ptr<JamfProClient>();
    std::optional<QString> secret;
    try {
        secret = co_await m_vault.get(connection->id);
    } catch (const KeychainError& e) {
        qCWarning(connectionsLog, "The secret of the active connection could not be read: %s",
                  qUtf8Printable(e.message()));
        setKeychainProblem(e.message());
        co_return std::shared_ptr<JamfProClient>();
    }
    setKeychainProblem({});
    setSecretMissing(connection->id, !secret || secret->isEmpty());
    // An empty secret can never be accepted: sending it would only earn a refusal that
    // reads like a server fault instead of the missing-secret hint.
    if (!secret || secret->isEmpty())
        co_return std::shared_ptr<JamfProClient>();
    // A secret changed behind the store (another editor wrote the keychain) also
    // starts a new slot: tokens asked with the old one are not reused.
    const QByteArray digest = QCryptographicHash::hash(secret->toUtf8(), QCryptographicHash::Sha256);
    SharedToken& shared = m_tokens[tokenKey(*connection)];
    if (!shared.slot || shared.secretDigest != digest)
        shared = {digest, std::make_shared<JamfProClient::TokenSlot>()};
    co_return JamfProClient::create(connection->serverURL, connection->clientID, *secret, m_session,
                                    shared.slot);
}
