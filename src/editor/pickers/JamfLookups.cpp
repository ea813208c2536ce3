#include "JamfLookups.h"

#include "JamfIconUpload.h"

#include "model/UserFacingError.h"
#include "services/JamfProClient.h"
#include "services/JamfProConnections.h"
#include "services/JamfProError.h"

#include <QPointer>

JamfLookups::JamfLookups(JamfProConnections& connections, QObject* parent)
    : QObject(parent), m_connections(connections) {}

QString JamfLookups::message(const std::exception& error, const QString& privilege) {
    if (const auto* jamf = dynamic_cast<const JamfProError*>(&error)) {
        if (jamf->kind() == JamfProError::Kind::http && (jamf->status() == 401 || jamf->status() == 403)) {
            return QStringLiteral("Jamf Pro refused this (HTTP ") + QString::number(jamf->status()) +
                   QStringLiteral("). The API role needs ") + privilege + QLatin1Char('.');
        }
    }
    return userFacingText(error);
}

template <typename T>
void JamfLookups::assign(Slot<T>& slot, void (JamfLookups::*changed)(), LookupState<T> state) {
    slot.state = std::move(state);
    emit(this->*changed)();
}

std::optional<QString> JamfLookups::activeServer() const {
    if (const auto active = m_connections.active())
        return active->serverURL;
    return std::nullopt;
}

void JamfLookups::sync() {
    const std::optional<QString> server = activeServer();
    if (server == m_server)
        return;
    m_server = server;
    // A new generation for every list, so an answer for the old server is dropped.
    ++m_departments.generation;
    ++m_buildings.generation;
    ++m_triggers.generation;
    ++m_appInstallers.generation;
    assign(m_departments, &JamfLookups::departmentsChanged, LookupState<QStringList>::idle());
    assign(m_buildings, &JamfLookups::buildingsChanged, LookupState<QStringList>::idle());
    assign(m_triggers, &JamfLookups::triggersChanged, LookupState<QList<PolicyTrigger>>::idle());
    assign(m_appInstallers, &JamfLookups::appInstallersChanged,
           LookupState<QList<AppInstallerTitle>>::idle());
}

template <typename T>
void JamfLookups::load(Slot<T>& slot, void (JamfLookups::*changed)(), const QString& privilege, bool force,
                       Fetch<T> fetch) {
    sync();
    if (!force && slot.state.isLoaded())
        return;
    if (slot.state.isLoading())
        return;
    ++slot.generation;
    if (!m_connections.active()) {
        assign(slot, changed, LookupState<T>::failed(noConnectionMessage()));
        return;
    }
    assign(slot, changed, LookupState<T>::loading());
    fetchInto<T>(&slot, changed, privilege, std::move(fetch), slot.generation, m_server);
}

template <typename T>
QCoro::Task<> JamfLookups::fetchInto(Slot<T>* slot, void (JamfLookups::*changed)(), QString privilege,
                                     Fetch<T> fetch, quint64 generation, std::optional<QString> server) {
    const QPointer<JamfLookups> self(this);
    // Whether the answer may still stand for the list: the list waits for this very
    // fetch, and the active connection still names the server it was made for. When
    // the server changed meanwhile, every list starts over for the new one.
    auto current = [&] {
        if (!self || slot->generation != generation)
            return false;
        if (activeServer() != server) {
            sync();
            return false;
        }
        return true;
    };
    // Reading the secret may wait on the keychain.
    const std::shared_ptr<JamfProClient> client = co_await JamfIconUpload::activeClient(m_connections);
    if (!current())
        co_return;
    if (!client) {
        assign(*slot, changed, LookupState<T>::failed(noConnectionMessage()));
        co_return;
    }
    std::optional<LookupState<T>> outcome;
    try {
        QCoro::Task<T> running = fetch(client);
        T value = co_await std::move(running);
        outcome = LookupState<T>::loaded(std::move(value));
    } catch (const std::exception& error) {
        outcome = LookupState<T>::failed(message(error, privilege));
    }
    if (!current())
        co_return;
    assign(*slot, changed, std::move(*outcome));
}

void JamfLookups::loadDepartments(bool force) {
    load<QStringList>(m_departments, &JamfLookups::departmentsChanged, QStringLiteral("Read Departments"),
                      force, [](std::shared_ptr<JamfProClient> client) { return client->departments(); });
}

void JamfLookups::loadBuildings(bool force) {
    load<QStringList>(m_buildings, &JamfLookups::buildingsChanged, QStringLiteral("Read Buildings"), force,
                      [](std::shared_ptr<JamfProClient> client) { return client->buildings(); });
}

void JamfLookups::loadTriggers(bool force) {
    load<QList<PolicyTrigger>>(
        m_triggers, &JamfLookups::triggersChanged, QStringLiteral("Read Policies"), force,
        [](std::shared_ptr<JamfProClient> client) { return client->policyTriggers(); });
}

void JamfLookups::loadAppInstallers(bool force) {
    load<QList<AppInstallerTitle>>(
        m_appInstallers, &JamfLookups::appInstallersChanged, QStringLiteral("Read Mac Applications"), force,
        [](std::shared_ptr<JamfProClient> client) { return client->appInstallerTitles(); });
}

void JamfLookups::presetDepartments(LookupState<QStringList> state) {
    sync();
    ++m_departments.generation;
    assign(m_departments, &JamfLookups::departmentsChanged, std::move(state));
}

void JamfLookups::presetTriggers(LookupState<QList<PolicyTrigger>> state) {
    sync();
    ++m_triggers.generation;
    assign(m_triggers, &JamfLookups::triggersChanged, std::move(state));
}

void JamfLookups::presetAppInstallers(LookupState<QList<AppInstallerTitle>> state) {
    sync();
    ++m_appInstallers.generation;
    assign(m_appInstallers, &JamfLookups::appInstallersChanged, std::move(state));
}
