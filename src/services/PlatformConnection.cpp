#include "PlatformConnection.h"

#include "model/TextTrim.h"
#include "platform/Defaults.h"
#include "platform/UserDefaults.h"
#include "services/JamfProClient.h"
#include "services/KeychainError.h"
#include "services/KeychainStore.h"
#include "services/PlatformClient.h"

#include <QLoggingCategory>

#ifndef TESSELLON_PLATFORM_BASE_URL
#error "TESSELLON_PLATFORM_BASE_URL is set by src/services/CMakeLists.txt"
#endif

namespace {
Q_LOGGING_CATEGORY(platformLog, "tessellon.platform")

} // namespace

PlatformConnection::PlatformConnection(UserDefaults& defaults, SecretVault& vault,
                                       QNetworkAccessManager& session, QObject* parent,
                                       std::optional<QString> baseURL)
    : QObject(parent), m_defaults(defaults), m_vault(vault), m_session(session),
      m_region(Defaults::platformRegion.value(defaults)),
      m_clientID(Defaults::platformClientID.value(defaults)),
      m_environmentID(Defaults::platformEnvironmentID.value(defaults)), m_baseURL(std::move(baseURL)) {}

PlatformConnection& PlatformConnection::shared() {
    // A developer build may point every client at a stand-in; a build setting, never
    // a run-time switch.
    static const QString standIn = QStringLiteral(TESSELLON_PLATFORM_BASE_URL);
    static PlatformConnection* const instance = new PlatformConnection(
        UserDefaults::standard(), KeychainStore::shared(), JamfProClient::sharedSession(), nullptr,
        standIn.isEmpty() ? std::nullopt : std::optional<QString>(standIn));
    return *instance;
}

bool PlatformConnection::assign(QString& field, const QString& value, const UserDefault<QString>& setting,
                                void (PlatformConnection::*changed)()) {
    const bool differs = field != value;
    field = value;
    const bool written = setting.set(value, m_defaults);
    if (differs)
        emit(this->*changed)();
    return written;
}

bool PlatformConnection::storeSettings() {
    // One write saves the whole file, so the first that works stores every value held.
    bool written = true;
    written = Defaults::platformRegion.set(m_region, m_defaults) && written;
    written = Defaults::platformClientID.set(m_clientID, m_defaults) && written;
    written = Defaults::platformEnvironmentID.set(m_environmentID, m_defaults) && written;
    return written;
}

const QString& PlatformConnection::saveProblem() const {
    return m_defaults.saveProblem();
}

void PlatformConnection::setRegion(const QString& region) {
    assign(m_region, region, Defaults::platformRegion, &PlatformConnection::regionChanged);
}
void PlatformConnection::setClientID(const QString& clientID) {
    assign(m_clientID, clientID, Defaults::platformClientID, &PlatformConnection::clientIDChanged);
}
void PlatformConnection::setEnvironmentID(const QString& environmentID) {
    assign(m_environmentID, environmentID, Defaults::platformEnvironmentID,
           &PlatformConnection::environmentIDChanged);
}

QCoro::Task<std::optional<QString>> PlatformConnection::secret() {
    try {
        co_return co_await m_vault.get(QString::fromLatin1(KeychainStore::platformAccount));
    } catch (const KeychainError& e) {
        qCWarning(platformLog, "The Jamf Platform secret could not be read: %s", qUtf8Printable(e.message()));
    }
    co_return std::nullopt;
}

QCoro::Task<bool> PlatformConnection::isConfigured() {
    if (m_clientID.isEmpty() || m_environmentID.isEmpty())
        co_return false;
    co_return (co_await secret()).has_value();
}

QCoro::Task<std::shared_ptr<PlatformClient>> PlatformConnection::client() {
    const std::optional<QString> stored = co_await secret();
    if (!stored || m_clientID.isEmpty() || m_environmentID.isEmpty())
        co_return std::shared_ptr<PlatformClient>();
    co_return PlatformClient::create(trimmedHorizontalSpace(m_region).toLower(), m_clientID,
                                     trimmedHorizontalSpace(m_environmentID), *stored, m_session, m_baseURL);
}

QCoro::Task<bool> PlatformConnection::hasSecret() {
    co_return (co_await secret()).has_value();
}

QCoro::Task<> PlatformConnection::saveSecret(QString secret) {
    co_await m_vault.set(secret, QString::fromLatin1(KeychainStore::platformAccount));
}
