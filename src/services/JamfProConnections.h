#pragma once

#include "services/JamfProClient.h"
#include "services/JamfProConnection.h"

#include <QHash>

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <QCoroTask>

#include <memory>
#include <optional>

class SecretVault;
class UserDefaults;

// The saved Jamf Pro connections and the choice of the active one, written
// through to the user defaults (Defaults::jamfProConnections and
// Defaults::jamfProActiveConnection) on every change; client secrets stay in
// the keychain. Confined to the GUI thread.
class JamfProConnections : public QObject {
    Q_OBJECT
public:
    // Takes over a sandboxed build's connections when needed, then loads.
    // Every client made talks through `session`.
    JamfProConnections(UserDefaults& defaults, const std::optional<QString>& legacyPreferencesPath,
                       SecretVault& vault, QNetworkAccessManager& session, QObject* parent = nullptr);

    // Made on first use with the standard defaults, the legacy file and the keychain.
    static JamfProConnections& shared();
    // $HOME/Library/Containers/com.brisvale.Plumora/Data/Library/Preferences/com.brisvale.Plumora.plist
    static QString legacySandboxPreferences();

    const QList<JamfProConnection>& connections() const { return m_connections; }
    // The settings these connections are kept in.
    UserDefaults& defaults() const { return m_defaults; }
    // Where the client secrets of these connections are kept; an editor of them reads there.
    SecretVault& vault() const { return m_vault; }
    // What the clients of these connections talk through; a check of a typed secret too.
    QNetworkAccessManager& session() const { return m_session; }
    void setConnections(const QList<JamfProConnection>& connections);
    const std::optional<QString>& activeID() const { return m_activeID; }
    // An identifier that names no saved connection is accepted; active() is then none.
    void setActiveID(const std::optional<QString>& id);
    std::optional<JamfProConnection> active() const;

    // Appends; the first connection added while none is active becomes active.
    // False when the settings file could not be written (saveProblem() says why): the
    // connections are then as they were, in memory and on disk, and nothing is announced.
    // Touches no secret: an editor saves through save().
    bool add(const JamfProConnection& connection);
    // Replaces the saved record with the same id in place; an unknown id changes nothing.
    // False as for add().
    bool update(const JamfProConnection& connection);
    // Why the settings file could not be written last, in the system's words.
    const QString& saveProblem() const;

    // What a change through save() or remove() came to: done when the settings file and
    // the keychain both hold it; otherwise both are as they were (unless `failure` says
    // which part could not be put back) and `failure` says which part refused, in the
    // window's words.
    struct Outcome {
        bool done = false;
        QString failure;
    };
    // Saves a connection and, when `secret` is given, its client secret: a new one is
    // added (and becomes active when none is, or with `makeActive`), a saved one is
    // replaced in place. A new connection's secret is stored first and removed again when
    // the settings file fails; a saved connection's record is written first and put back
    // when the keychain fails.
    QCoro::Task<Outcome> save(JamfProConnection connection, std::optional<QString> secret,
                              bool makeActive = false);
    // Removes every record with its id (the active one passes to the first remaining
    // record) and then its secret; when the keychain keeps the secret the records are
    // put back.
    QCoro::Task<Outcome> remove(JamfProConnection connection);
    // Whether a keychain request of this connection failed as not answering and may still
    // be carried out: until it answers, save() and remove() of it are refused.
    bool awaitsKeychain(const QString& connectionID) const {
        return m_awaitingKeychain.contains(connectionID);
    }

    // A new client for the active connection, or null when none is active or its
    // secret is missing, empty or unreadable (then keychainProblem() says why, if it can).
    // The clients of one saved connection (server address and client ID) share one
    // token slot for the life of the process, in memory only; it is dropped when the
    // connection or its secret changes, on a refused token and at quit.
    QCoro::Task<std::shared_ptr<JamfProClient>> activeClient();
    // Forgets every shared token (done at quit).
    void dropTokens() { m_tokens.clear(); }

    // Asks the keychain whether the connection's secret is there and keeps the answer for
    // secretMissing(), announcing a change with secretsChanged(); a failed read changes
    // nothing. Building a client and saving or removing a secret keep it too.
    QCoro::Task<> checkSecret(QString connectionID);
    // Whether the keychain was last found without a usable secret for the connection (a
    // new keyring, an item removed by hand).
    bool secretMissing(const QString& connectionID) const { return m_missingSecrets.contains(connectionID); }

    // The last keychain failure met while building a client, for the views to
    // show; empty after a read that worked.
    const QString& keychainProblem() const { return m_keychainProblem; }

    // Copies a sandboxed build's connections into `defaults` when it has none.
    static void migrateFromSandboxContainer(UserDefaults& defaults, const std::optional<QString>& legacyPath);

signals:
    void connectionsChanged();
    // A keychain request that failed as not answering was carried out after all, and the
    // settings file was made to match what the keychain now holds; `message` says so.
    void lateKeychainAnswer(const QString& connectionID, const QString& message);
    void activeIDChanged();
    void keychainProblemChanged();
    void secretsChanged();

private:
    void assignConnections(const QList<JamfProConnection>& connections);
    // Takes the list and the active choice only once the settings file holds them.
    bool storeOrKeep(const QList<JamfProConnection>& connections, const std::optional<QString>& activeID);
    // The record saved in place or added (active as save() says), through storeOrKeep().
    bool storeRecord(const JamfProConnection& connection, bool makeActive);
    // Every record with the id taken out, through storeOrKeep().
    bool dropRecords(const QString& connectionID);
    std::optional<JamfProConnection> saved(const QString& connectionID) const;
    QString settingsFailed(const QString& lead) const;
    // A new record the settings file refused: its secret goes again.
    QCoro::Task<QString> withdrawSecret(QString connectionID, QString failure);
    // Waits for the late answer of a request that failed as not answering; when it did its
    // work, makes the settings match: `record` saved, or without one, the records removed.
    QCoro::Task<> followLateAnswer(QString connectionID, std::optional<JamfProConnection> record,
                                   bool makeActive);
    void assignActive(const std::optional<QString>& id);
    bool persist();
    void setKeychainProblem(const QString& text);
    void setSecretMissing(const QString& connectionID, bool missing);
    static QString tokenKey(const JamfProConnection& connection);
    // Drops the slots of connections no longer saved as they were.
    void pruneTokens();

    UserDefaults& m_defaults;
    SecretVault& m_vault;
    QNetworkAccessManager& m_session;
    QList<JamfProConnection> m_connections;
    std::optional<QString> m_activeID;
    QString m_keychainProblem;
    QSet<QString> m_awaitingKeychain;
    QSet<QString> m_missingSecrets;
    // The stored list could not be decoded: leave it alone until the user changes the list.
    bool m_keepStoredList = false;
    struct SharedToken {
        QByteArray secretDigest; // of the secret the slot's tokens were asked with
        std::shared_ptr<JamfProClient::TokenSlot> slot;
    };
    QHash<QString, SharedToken> m_tokens; // by tokenKey()
};
