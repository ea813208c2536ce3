#pragma once

#include "platform/UserDefault.h"

#include <QObject>
#include <QString>

#include <QCoroTask>

#include <memory>
#include <optional>

class PlatformClient;
class QNetworkAccessManager;
class SecretVault;

// The settings every Jamf Platform client is built from: region, API client and
// environment in the user defaults (Defaults::platformRegion, platformClientID,
// platformEnvironmentID), the client secret in the keychain under
// "platform-api". Confined to the GUI thread.
class PlatformConnection : public QObject {
    Q_OBJECT
public:
    // Every client made talks through `session`; `baseURL` replaces the regional address of
    // every client made (the tests' stand-in server).
    PlatformConnection(UserDefaults& defaults, SecretVault& vault, QNetworkAccessManager& session,
                       QObject* parent = nullptr, std::optional<QString> baseURL = std::nullopt);
    static PlatformConnection& shared();

    const QString& region() const { return m_region; }
    const QString& clientID() const { return m_clientID; }
    const QString& environmentID() const { return m_environmentID; }
    // Each is written to the defaults at once; an equal value notifies nobody. A value
    // the settings file refused is kept in memory and written again by the next write.
    void setRegion(const QString& region);
    void setClientID(const QString& clientID);
    void setEnvironmentID(const QString& environmentID);
    // Writes all three to the settings file (again, where a write failed); false when the
    // file could not be written, saveProblem() says why.
    bool storeSettings();
    const QString& saveProblem() const;

    // Both identifiers set and a secret stored (asks the keychain each time).
    QCoro::Task<bool> isConfigured();
    // A new client, or null when the settings are incomplete or the secret unreadable.
    QCoro::Task<std::shared_ptr<PlatformClient>> client();
    // Stores the integration's client secret (throws KeychainError).
    QCoro::Task<> saveSecret(QString secret);
    // Whether a client secret is stored; an unreadable keychain counts as none.
    QCoro::Task<bool> hasSecret();

signals:
    void regionChanged();
    void clientIDChanged();
    void environmentIDChanged();

private:
    QCoro::Task<std::optional<QString>> secret();
    bool assign(QString& field, const QString& value, const UserDefault<QString>& setting,
                void (PlatformConnection::*changed)());

    UserDefaults& m_defaults;
    SecretVault& m_vault;
    QNetworkAccessManager& m_session;
    QString m_region;
    QString m_clientID;
    QString m_environmentID;
    std::optional<QString> m_baseURL;
};
