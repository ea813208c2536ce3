#pragma once

#include "platform/ServiceRegistrar.h"

#include <QStringList>

class QProcess;

// The helper's socket unit under systemd. Status is read from the unit files (no process
// is started to read it): no unit file is notFound, a unit wanted by sockets.target is
// enabled, an enable command still waiting for the administrator is requiresApproval,
// anything else notRegistered. Registering runs `pkexec systemctl enable --now <unit>`.
class SystemdServiceRegistrar : public ServiceRegistrar {
    Q_OBJECT
public:
    static constexpr char socketUnit[] = "com.brisvale.Plumora.Helper.socket";

    // `root` prefixes every system path (tests point it at a folder of their own);
    // `enableCommand` is the program and arguments that enable the unit.
    explicit SystemdServiceRegistrar(QString root = QStringLiteral("/"),
                                     QStringList enableCommand = defaultEnableCommand(),
                                     QObject* parent = nullptr);
    ~SystemdServiceRegistrar() override;

    static QStringList defaultEnableCommand();

    Status status() override;
    std::optional<QString> registerService() override;
    void openApproval() override;

private:
    QString m_root;
    QStringList m_enableCommand;
    QProcess* m_pending = nullptr;
};
