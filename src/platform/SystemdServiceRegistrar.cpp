#include "platform/SystemdServiceRegistrar.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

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

std::optional<QString> SystemdServiceRegistrar::registerService() {
    // Already on (or being turned on): nothing to ask the administrator.
    if (m_pending || status() == Status::enabled)
        return std::nullopt;
    if (m_enableCommand.isEmpty())
        return QStringLiteral("No command is set to turn the helper on.");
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
