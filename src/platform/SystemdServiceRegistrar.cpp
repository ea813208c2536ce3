#include "platform/SystemdServiceRegistrar.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <vector>

#include <grp.h>
#include <unistd.h>

SystemdServiceRegistrar::SystemdServiceRegistrar(QString root, QStringList enableCommand, QObject* parent)
    : ServiceRegistrar(parent), m_root(std::move(root)), m_enableCommand(std::move(enableCommand)) {}

SystemdServiceRegistrar::~SystemdServiceRegistrar() = default;

QStringList SystemdServiceRegistrar::defaultEnableCommand() {
    return {QStringLiteral("/usr/bin/pkexec"), QStringLiteral("/usr/bin/systemctl"), QStringLiteral("enable"),
            QStringLiteral("--now"), QString::fromLatin1(socketUnit)};
}

ServiceRegistrar::Status SystemdServiceRegistrar::status() {
    if (m_pending)
        return Status::requiresApproval;
    const QDir root(m_root);
    const QString unit = QString::fromLatin1(socketUnit);
    const QString enabledLink =
        root.filePath(QStringLiteral("etc/systemd/system/sockets.target.wants/") + unit);
    if (QFileInfo::exists(enabledLink))
        return Status::enabled;
    for (const char* folder : {"etc/systemd/system", "usr/local/lib/systemd/system", "usr/lib/systemd/system",
                               "lib/systemd/system"})
        if (QFileInfo::exists(root.filePath(QString::fromLatin1(folder) + QLatin1Char('/') + unit)))
            return Status::notRegistered;
    return Status::notFound;
}

std::optional<ServiceRegistrar::Instruction> SystemdServiceRegistrar::blocker() {
    if (status() == Status::notFound)
        return Instruction{
            QStringLiteral("The helper isn't installed on this computer. Install Tessellon with "
                           "cmake --install: it puts the helper in libexec and its systemd "
                           "units in lib/systemd/system."),
            QString()};
    if (m_enableCommand.isEmpty())
        return Instruction{QStringLiteral("No command is set to turn the helper on."), QString()};
    if (!QFileInfo(m_enableCommand.first()).isExecutable())
        return Instruction{QStringLiteral("%1 isn't installed, so no administrator can be asked. Install the "
                                          "pkexec package, or turn the helper on yourself with:")
                               .arg(m_enableCommand.first()),
                           QStringLiteral("sudo systemctl enable --now ") + QString::fromLatin1(socketUnit)};
    return std::nullopt;
}

std::optional<ServiceRegistrar::Instruction> SystemdServiceRegistrar::groupProblem() {
    if (::geteuid() == 0)
        return std::nullopt;
    const struct group* entry = ::getgrnam(adminGroup);
    if (!entry)
        return Instruction{QStringLiteral("The group tessellon-admin doesn't exist yet. Make it with:"),
                           QStringLiteral("sudo systemd-sysusers")};
    const gid_t wanted = entry->gr_gid;
    const int count = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(std::max(count, 0));
    if (count > 0 && ::getgroups(count, groups.data()) == count &&
        std::find(groups.begin(), groups.end(), wanted) != groups.end())
        return std::nullopt;
    if (::getegid() == wanted)
        return std::nullopt;
    return Instruction{QStringLiteral("Your account isn't in the group tessellon-admin, which the helper "
                                      "serves. Add it, then log in again:"),
                       QStringLiteral("sudo usermod -aG tessellon-admin $USER")};
}

ServiceRegistrar::ApprovalGuide SystemdServiceRegistrar::approvalGuide() {
    const QString unit = QString::fromLatin1(socketUnit);
    ApprovalGuide guide;
    guide.subtitle = QStringLiteral("Needed once on this computer for tools that run as an administrator.");
    guide.steps = {
        {QStringLiteral("Install Tessellon with cmake --install, which puts the helper and its systemd units "
                        "in place."),
         QString()},
        {QStringLiteral("Add your account to the group tessellon-admin, then log in again:"),
         QStringLiteral("sudo usermod -aG tessellon-admin $USER")},
        {QStringLiteral(
             "Click Turn On Helper and enter an administrator's password in the prompt (the pkexec "
             "package gives the prompt). It runs:"),
         QStringLiteral("pkexec systemctl enable --now ") + unit}};
    guide.approveTitle = QStringLiteral("Turn On Helper");
    guide.approveToolTip = QStringLiteral("Asks an administrator to enable %1.").arg(unit);
    if (const auto why = blocker())
        guide.missing << *why;
    if (status() != Status::enabled)
        if (const auto why = groupProblem())
            guide.missing << *why;
    return guide;
}

QString SystemdServiceRegistrar::statusText(Status status) {
    switch (status) {
    case Status::requiresApproval:
        return QStringLiteral("Waiting for the administrator's password");
    case Status::enabled:
        return QStringLiteral("Turned on. Continuing…");
    case Status::notRegistered:
        return QStringLiteral("Installed, not turned on yet");
    case Status::notFound:
        break;
    }
    return QStringLiteral("Not installed on this computer");
}

std::optional<QString> SystemdServiceRegistrar::registerService() {
    // Already on (or being turned on): nothing to ask the administrator.
    if (m_pending || status() == Status::enabled)
        return std::nullopt;
    // Said in words the user can act on, not as the start failure of a missing program.
    if (const auto why = blocker())
        return why->command.isEmpty() ? why->text : why->text + u' ' + why->command;
    auto* process = new QProcess(this);
    process->setProgram(m_enableCommand.first());
    process->setArguments(m_enableCommand.mid(1));
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    process->start();
    if (!process->waitForStarted(5000)) {
        const QString why = QStringLiteral("%1 could not be started: %2")
                                .arg(m_enableCommand.first(), process->errorString());
        delete process;
        return why;
    }
    m_pending = process;
    connect(process, &QProcess::finished, this, [this, process](int code, QProcess::ExitStatus exit) {
        const QString output = QString::fromLocal8Bit(process->readAll()).trimmed();
        if (m_pending == process)
            m_pending = nullptr;
        process->deleteLater();
        if (exit == QProcess::NormalExit && code == 0)
            return;
        // pkexec: 126 when the administrator dismissed the prompt, 127 when not authorised.
        QString why = code == 126   ? QStringLiteral("The administrator prompt was dismissed.")
                      : code == 127 ? QStringLiteral("Turning on the helper was not authorised.")
                                    : QStringLiteral("Turning on the helper failed (status %1).").arg(code);
        if (!output.isEmpty())
            why += QLatin1Char(' ') + output;
        emit registrationFailed(why);
    });
    return std::nullopt;
}

void SystemdServiceRegistrar::openApproval() {
    if (!m_pending && status() != Status::enabled) {
        if (const auto why = registerService())
            emit registrationFailed(*why);
    }
}
