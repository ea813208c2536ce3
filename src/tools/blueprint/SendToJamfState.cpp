#include "tools/blueprint/SendToJamfState.h"

#include "model/TextTrim.h"
#include "model/UserFacingError.h"
#include "services/PlatformConnection.h"
#include "tools/blueprint/CompatibilityChecker.h"
#include "tools/blueprint/DeviceGroupList.h"
#include "tools/blueprint/MadeBlueprint.h"
#include "tools/profile_helpers/BlueprintBody.h"

#include <QJsonObject>
#include <QPointer>

#include <algorithm>

const QList<std::pair<QString, QString>>& SendToJamfState::regions() {
    static const QList<std::pair<QString, QString>> all{{QStringLiteral("US"), QStringLiteral("us")},
                                                        {QStringLiteral("EU"), QStringLiteral("eu")},
                                                        {QStringLiteral("APAC"), QStringLiteral("apac")}};
    return all;
}

SendToJamfState::SendToJamfState(PlatformConnection& connection, QObject* parent)
    : QObject(parent), m_connection(connection) {
    const auto ask = [this] { refreshConnection(); };
    connect(&m_connection, &PlatformConnection::clientIDChanged, this, ask);
    connect(&m_connection, &PlatformConnection::environmentIDChanged, this, ask);
    connect(&m_connection, &PlatformConnection::regionChanged, this, &SendToJamfState::changed);
}

QCoro::Task<> SendToJamfState::refreshConnection() {
    const quint64 ask = ++m_connectionAsk;
    const QPointer<SendToJamfState> self(this);
    const bool configured = co_await m_connection.isConfigured();
    const bool stored = co_await m_connection.hasSecret();
    if (!self || ask != m_connectionAsk)
        co_return;
    m_configured = configured;
    m_secretStored = stored;
    emit changed();
}

void SendToJamfState::setInputs(const QVariantList& components, const QString& defaultName) {
    const QString old = m_defaultName;
    m_components = components;
    m_defaultName = defaultName;
    if (m_name == old)
        m_name = defaultName;
    emit changed();
}

void SendToJamfState::fillEmptyName() {
    if (!m_name.isEmpty() || m_defaultName.isEmpty())
        return;
    m_name = m_defaultName;
    emit changed();
}

void SendToJamfState::setEditing(bool editing) {
    m_editing = editing;
    if (editing)
        m_secretDraft.clear();
    emit changed();
}

void SendToJamfState::setSecretDraft(const QString& secret) {
    m_secretDraft = secret;
    emit changed();
}

void SendToJamfState::setName(const QString& name) {
    if (m_name == name)
        return;
    m_name = name;
    emit changed();
}

void SendToJamfState::setChosen(const QString& groupID, bool on) {
    if (m_chosen.contains(groupID) == on)
        return;
    if (on)
        m_chosen.insert(groupID);
    else
        m_chosen.remove(groupID);
    emit changed();
}

void SendToJamfState::setPastedIDs(const QString& text) {
    if (m_pastedIDs == text)
        return;
    m_pastedIDs = text;
    emit changed();
}

void SendToJamfState::setDeploy(bool deploy) {
    if (m_deploy == deploy)
        return;
    m_deploy = deploy;
    emit changed();
}

void SendToJamfState::setStatus(std::optional<QString> text) {
    m_status = std::move(text);
    emit changed();
}

void SendToJamfState::setGroups(const QList<Group>& groups) {
    m_groups = groups;
    emit changed();
}

void SendToJamfState::setResult(std::optional<QString> createdID, std::optional<QString> status) {
    m_createdID = std::move(createdID);
    setStatus(std::move(status));
}

QStringList SendToJamfState::groupIDs() const {
    QStringList ids(m_chosen.cbegin(), m_chosen.cend());
    std::sort(ids.begin(), ids.end());
    // Any Unicode white space separates, as a comma does (a pasted list may hold no-break spaces).
    QString part;
    const auto take = [&] {
        if (!part.isEmpty() && !m_chosen.contains(part))
            ids << part;
        part.clear();
    };
    for (const QChar c : m_pastedIDs) {
        if (c == u',' || c.isSpace())
            take();
        else
            part += c;
    }
    take();
    return ids;
}

bool SendToJamfState::canSend() const {
    return !m_busy && !m_components.isEmpty() && !groupIDs().isEmpty() &&
           !trimmedSpacesAndTabs(m_name).isEmpty();
}

QString SendToJamfState::sendTitle() const {
    if (m_busy)
        return QStringLiteral("Sending…");
    return m_deploy ? QStringLiteral("Create and Deploy") : QStringLiteral("Create Blueprint");
}

QCoro::Task<> SendToJamfState::saveAndTest() {
    // The identifiers are stored as they are typed; a file that refused them is said to
    // have, before a secret or a test makes the connection look saved.
    if (!m_connection.storeSettings()) {
        setStatus(QStringLiteral("Not saved: the connection couldn't be written to the settings file: ") +
                  m_connection.saveProblem());
        co_return;
    }
    if (!m_secretDraft.isEmpty()) {
        try {
            co_await m_connection.saveSecret(m_secretDraft);
        } catch (const UserFacingError& e) {
            setStatus(QStringLiteral("Couldn't connect: ") + e.message());
            co_return;
        }
    }
    m_secretDraft.clear();
    const std::shared_ptr<PlatformClient> client = co_await m_connection.client();
    if (!client) {
        setStatus(QStringLiteral("Fill in the client ID, secret and environment ID."));
        co_await refreshConnection();
        co_return;
    }
    try {
        co_await client->token();
        m_editing = false;
        setStatus(QStringLiteral("Connected to ") + client->baseURL().value_or(QString()) + QLatin1Char('.'));
    } catch (const UserFacingError& e) {
        setStatus(QStringLiteral("Couldn't connect: ") + e.message());
    }
    co_await refreshConnection();
}

QCoro::Task<> SendToJamfState::loadGroups() {
    const std::optional<DeviceGroupList> list = co_await DeviceGroupList::load(m_connection);
    if (!list)
        co_return;
    if (list->failure) {
        setStatus(QStringLiteral("Couldn't list device groups (") + *list->failure +
                  QStringLiteral("). Paste the group IDs instead."));
        co_return;
    }
    m_groups = list->groups;
    setStatus(m_groups.isEmpty() ? std::optional<QString>(QStringLiteral("No device groups found."))
                                 : std::nullopt);
}

QCoro::Task<> SendToJamfState::send() {
    const std::shared_ptr<PlatformClient> client = co_await m_connection.client();
    if (!client)
        co_return;
    m_busy = true;
    emit changed();
    // The send does what the button said when it was clicked: ticking "Deploy right
    // away" while the create is under way never deploys it.
    const bool deploy = m_deploy;
    const QVariantList components = m_components;
    const QVariantMap body =
        BlueprintBody::create(m_name, QStringLiteral("Created by Tessellon"), groupIDs(), components);
    try {
        const QString id = co_await client->createBlueprint(QJsonObject::fromVariantMap(body));
        m_createdID = id;
        emit changed();
        if (!deploy) {
            m_status = QStringLiteral("Created blueprint ") + id + QStringLiteral(". It isn't deployed yet.");
        } else {
            co_await client->deployBlueprint(id);
            m_status = QStringLiteral("Created and started deploying blueprint ") + id + QLatin1Char('.');
        }
    } catch (const PlatformClient::Failure& failure) {
        if (failure.kind() == PlatformClient::Failure::Kind::http)
            m_status = QStringLiteral("Jamf refused it. ") +
                       JamfErrorExplainer::explain(failure.body(), components).value_or(failure.message());
        else
            m_status = QStringLiteral("Jamf refused it: ") + failure.message();
    } catch (const UserFacingError& e) {
        m_status = QStringLiteral("Jamf refused it: ") + e.message();
    }
    m_busy = false;
    emit changed();
}

QCoro::Task<> SendToJamfState::deleteBlueprint(QString blueprintID) {
    const std::shared_ptr<PlatformClient> client = co_await m_connection.client();
    if (!client)
        co_return;
    setStatus(co_await MadeBlueprint::remove(client, blueprintID, m_createdID));
}

void SendToJamfState::workFailed(const QString& failure) {
    m_status = failure;
    m_busy = false;
    emit changed();
}
