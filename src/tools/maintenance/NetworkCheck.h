#pragma once

#include "exec/NetworkProbe.h"

#include "exec/CommandRunner.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// Whether this Mac reaches the hosts device management depends on: Apple's
// enrollment, update and push hosts and the user's own management server, one TCP
// connection each, all at once. Nothing is stored or changed.
class NetworkCheck : public QObject {
    Q_OBJECT
public:
    struct Host {
        QString group;
        QString host;
        quint16 port = 0;
    };
    struct Target {
        QString group;
        QString host;
        quint16 port = 0;
        std::optional<NetworkProbe::Outcome> result; // none while pending

        QString id() const { return host + QLatin1Char(':') + QString::number(port); }
        friend bool operator==(const Target&, const Target&) = default;
    };
    struct Tally {
        int failed = 0;
        int total = 0;
    };
    static constexpr double timeoutSeconds = 5;
    static constexpr const char* serverGroup = "Device management server";

    // Apple's hosts in the order they are listed.
    static QList<Host> appleHosts();

    // `probe` makes every connection; `hosts` replaces Apple's table (tests probe loopback
    // listeners); `activeServer` gives the active Jamf Pro connection's server text, if any.
    NetworkCheck(CommandRunner& runner, NetworkProbe::Probe probe,
                 std::function<std::optional<QString>()> activeServer, QList<Host> hosts = appleHosts(),
                 QObject* parent = nullptr);

    const QList<Target>& targets() const { return m_targets; }
    // Replaces the rows as a check would publish them.
    void setTargets(const QList<Target>& targets);
    bool running() const { return m_running; }
    const QString& serverURL() const { return m_serverURL; }
    void setServerURL(const QString& text);

    // The report: "<group>  <host>:<port>  <status>" per target.
    QString text() const;
    static QString status(const Target& target);
    static QString milliseconds(double seconds);

    // Fills an empty server field from the enrollment status, else from the active
    // Jamf Pro connection; a field with text is left alone.
    QCoro::Task<void> fill();
    // Probes every target together and settles each row as its probe ends.
    QCoro::Task<void> run();

    // The management server named by `profiles status -type enrollment`.
    static std::optional<QString> mdmServer(const QString& enrollmentStatus);
    // The host the field names once cleaned as a server address; none for no host.
    static std::optional<QString> fieldHost(const QString& field);
    // The same probes without a page, for the tools window's quick checks.
    static QCoro::Task<Tally> quickCheck(CommandRunner& runner, NetworkProbe::Probe probe,
                                         QList<Host> hosts = appleHosts());

    // Ends the work a failure escaped from (a page's task), with `failure` shown where
    // this state's outcome is and nothing left busy.
    void workFailed(const QString& failure);

signals:
    // The targets, a target's result, running or the server field.
    void changed();
    // After every check, for the tools window's badge.
    void checked(int failed, int total);

private:
    static QCoro::Task<std::optional<QString>> enrolledServer(CommandRunner& runner);
    void setRunning(bool running);

    CommandRunner& m_runner;
    NetworkProbe::Probe m_probe;
    std::function<std::optional<QString>()> m_activeServer;
    QList<Host> m_hosts;
    QList<Target> m_targets;
    bool m_running = false;
    std::optional<QString> m_failure; // why the last check ended early
    QString m_serverURL;
    // Each check's probes write only into the list they were started for.
    quint64 m_generation = 0;
};
