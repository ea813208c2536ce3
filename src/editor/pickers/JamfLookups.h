#pragma once

#include "LookupState.h"

#include "model/AppInstallerTitle.h"
#include "services/PolicyTrigger.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

class JamfProClient;
class JamfProConnections;

// The lists the editor's pickers read from the active Jamf Pro server (department
// and building names, policy custom triggers, App Installers titles), each fetched
// once per server and shared by every window. A list is fetched again only when a
// picker forces it, when its last attempt failed, or when the active connection now
// names another server, in which case all four start over together. Main thread only.
//
// An answer is kept only while the list still waits for it: each fetch records the
// server and the list's generation it was made for, and one that comes back after
// the server changed or the list was reset or reloaded is dropped.
class JamfLookups : public QObject {
    Q_OBJECT
public:
    explicit JamfLookups(JamfProConnections& connections, QObject* parent = nullptr);

    const LookupState<QStringList>& departments() const { return m_departments.state; }
    const LookupState<QStringList>& buildings() const { return m_buildings.state; }
    const LookupState<QList<PolicyTrigger>>& triggers() const { return m_triggers.state; }
    const LookupState<QList<AppInstallerTitle>>& appInstallers() const { return m_appInstallers.state; }

    // Each fetches its list unless it is loading, or loaded and `force` is false;
    // returns at once.
    void loadDepartments(bool force);
    void loadBuildings(bool force);
    void loadTriggers(bool force);
    void loadAppInstallers(bool force);

    // The text of a failed list: the privilege the API role lacks for HTTP 401 and
    // 403, the error's own text otherwise.
    static QString message(const std::exception& error, const QString& privilege);
    static QString noConnectionMessage() {
        return QStringLiteral("Add a Jamf Pro connection in Settings first.");
    }

    JamfProConnections& connections() const { return m_connections; }

    // Puts lists of the active server in a state without fetching (the gallery's
    // pictures of each state); a later load treats them as fetched.
    void presetDepartments(LookupState<QStringList> state);
    void presetTriggers(LookupState<QList<PolicyTrigger>> state);
    void presetAppInstallers(LookupState<QList<AppInstallerTitle>> state);

signals:
    void departmentsChanged();
    void buildingsChanged();
    void triggersChanged();
    void appInstallersChanged();

private:
    template <typename T> struct Slot {
        LookupState<T> state;
        quint64 generation = 0;
    };
    template <typename T> using Fetch = std::function<QCoro::Task<T>(std::shared_ptr<JamfProClient>)>;

    // The server address of the active connection exactly as saved, or none.
    std::optional<QString> activeServer() const;
    // Starts every list over when the active server is not the one they belong to.
    void sync();
    template <typename T>
    void load(Slot<T>& slot, void (JamfLookups::*changed)(), const QString& privilege, bool force,
              Fetch<T> fetch);
    template <typename T>
    QCoro::Task<> fetchInto(Slot<T>* slot, void (JamfLookups::*changed)(), QString privilege, Fetch<T> fetch,
                            quint64 generation, std::optional<QString> server);
    template <typename T> void assign(Slot<T>& slot, void (JamfLookups::*changed)(), LookupState<T> state);

    JamfProConnections& m_connections;
    std::optional<QString> m_server;
    Slot<QStringList> m_departments;
    Slot<QStringList> m_buildings;
    Slot<QList<PolicyTrigger>> m_triggers;
    Slot<QList<AppInstallerTitle>> m_appInstallers;
};
