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
    ApprovalGuide approvalGuide() override;
    QString statusText(Status status) override;

    static constexpr char adminGroup[] = "tessellon-admin";

private:
    // What stops enabling the unit from working at all (no unit, no pkexec), or none.
    std::optional<Instruction> blocker();
    // Whether this process may use the helper once it is on: root, or a member of the group.
    static std::optional<Instruction> groupProblem();

    QString m_root;
    QStringList m_enableCommand;
    QProcess* m_pending = nullptr;
};
