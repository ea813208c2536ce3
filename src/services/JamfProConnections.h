#pragma once

#include "services/JamfProClient.h"
#include "services/JamfProConnection.h"

#include <QHash>

#include <QList>
#include <QObject>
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
    bool add(const JamfProConnection& connection);
    // Replaces the saved record with the same id in place; an unknown id changes nothing.
    // False as for add().
    bool update(const JamfProConnection& connection);
    // Why the settings file could not be written last, in the system's words.
    const QString& saveProblem() const;
    // Removes every record with its id at once (the active one passes to the first
    // remaining record), then deletes its secret; a failed deletion does not undo the
    // removal. True when the secret is gone, false when the keychain kept it.
    QCoro::Task<bool> remove(JamfProConnection connection);

    // Stores the client secret of a connection in the vault (throws KeychainError).
    QCoro::Task<> saveSecret(QString connectionID, QString secret);

    // A new client for the active connection, or null when none is active or its
    // secret is missing, empty or unreadable (then keychainProblem() says why, if it can).
    // The clients of one saved connection (server address and client ID) share one
    // token slot for the life of the process, in memory only; it is dropped when the
    // connection or its secret changes, on a refused token and at quit.
    QCoro::Task<std::shared_ptr<JamfProClient>> activeClient();
    // Forgets every shared token (done at quit).
    void dropTokens() { m_tokens.clear(); }

    // The last keychain failure met while building a client, for the views to
    // show; empty after a read that worked.
    const QString& keychainProblem() const { return m_keychainProblem; }

    // Copies a sandboxed build's connections into `defaults` when it has none.
    static void migrateFromSandboxContainer(UserDefaults& defaults, const std::optional<QString>& legacyPath);

signals:
    void connectionsChanged();
    void activeIDChanged();
    void keychainProblemChanged();

private:
    void assignConnections(const QList<JamfProConnection>& connections);
    // Takes the list and the active choice only once the settings file holds them.
    bool storeOrKeep(const QList<JamfProConnection>& connections, const std::optional<QString>& activeID);
    void assignActive(const std::optional<QString>& id);
    bool persist();
    void setKeychainProblem(const QString& text);
    static QString tokenKey(const JamfProConnection& connection);
    // Drops the slots of connections no longer saved as they were.
    void pruneTokens();

    UserDefaults& m_defaults;
    SecretVault& m_vault;
    QNetworkAccessManager& m_session;
    QList<JamfProConnection> m_connections;
    std::optional<QString> m_activeID;
    QString m_keychainProblem;
    // The stored list could not be decoded: leave it alone until the user changes the list.
    bool m_keepStoredList = false;
    struct SharedToken {
        QByteArray secretDigest; // of the secret the slot's tokens were asked with
        std::shared_ptr<JamfProClient::TokenSlot> slot;
    };
    QHash<QString, SharedToken> m_tokens; // by tokenKey()
};
