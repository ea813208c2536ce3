#include "JamfProtectCheck.h"

#include "JamfAgents.h"
#include "RootSafePath.h"

#include "exec/Shell.h"
#include "platform/PlistFile.h"

#include <QFileInfo>

JamfProtectCheck::JamfProtectCheck(CommandRunner& runner, QObject* parent)
    : JamfProtectCheck(runner, Paths(), parent) {}

JamfProtectCheck::JamfProtectCheck(CommandRunner& runner, Paths paths, QObject* parent)
    : QObject(parent), m_runner(runner), m_paths(std::move(paths)) {}

QCoro::Task<void> JamfProtectCheck::run(bool admin) {
    m_running = true;
    emit changed();
    QList<CheckRow> rows;

    const std::optional<QString> version = JamfAgents::appVersion(m_paths.app);
    const bool installed = version.has_value();
    rows.append(
        installed
            ? CheckRow(QStringLiteral("Jamf Protect app"), QStringLiteral("Installed, ") + *version, true)
            : CheckRow(QStringLiteral("Jamf Protect app"), QStringLiteral("Not installed"), false));
    const std::optional<bool> missing = installed ? std::optional(false) : std::nullopt;

    const QStringList listArgs{QStringLiteral("list")};
    const ShellResult listing =
        co_await m_runner.run(QStringLiteral("/usr/bin/systemextensionsctl"), listArgs);
    const JamfAgents::SystemExtension ext =
        JamfAgents::systemExtension(listing.out, QString::fromLatin1(bundleID));
    const QString extLabel = QStringLiteral("System extension");
    if (!ext.found)
        rows.append({extLabel, QStringLiteral("Not found"), missing});
    else if (ext.active)
        rows.append({extLabel, QStringLiteral("Activated and enabled"), true});
    else
        rows.append({extLabel, QStringLiteral("Present, ") + ext.state, false});
    if (ext.found && !ext.team.isEmpty() && ext.team != QLatin1String(expectedTeam))
        rows.append({QStringLiteral("System extension team"),
                     ext.team + QStringLiteral(", expected ") + QLatin1String(expectedTeam), false});

    rows.append({QStringLiteral("Launch daemon"),
                 QFileInfo::exists(m_paths.launchDaemon)
                     ? QStringLiteral("Installed (used while the system extension isn't approved)")
                     : QStringLiteral("Not installed (normal once the extension is approved)"),
                 std::nullopt});

    m_needsAdmin = false;
    const QFileInfo tool(m_paths.agentTool);
    if (!tool.isFile() || !tool.isExecutable()) {
        rows.append({QStringLiteral("protectctl"), QStringLiteral("Not installed"), missing});
    } else if (admin && !RootSafePath::isSafe(m_paths.agentTool)) {
        // Root never runs a file that someone other than root could have replaced.
        rows.append(
            {QStringLiteral("Agent status"),
             QStringLiteral("Cancelled or no answer (protectctl or a folder above it can be changed without "
                            "an administrator, so it was not run as root)"),
             std::nullopt});
    } else {
        ShellResult answer;
        if (admin) {
            answer = co_await m_runner.runAsAdmin(Shell::quote(m_paths.agentTool) +
                                                  QStringLiteral(" info --plist"));
        } else {
            const QStringList args{QStringLiteral("info"), QStringLiteral("--plist")};
            answer = co_await m_runner.run(m_paths.agentTool, args);
        }
        const std::optional<ConfigValue> info = PlistFile::decode(answer.out.toUtf8());
        if (info && info->isDict() && !info->dict().isEmpty()) {
            rows.append(JamfAgents::protectRows(info->dict()));
        } else if (admin) {
            rows.append(
                {QStringLiteral("Agent status"), QStringLiteral("Cancelled or no answer"), std::nullopt});
        } else {
            m_needsAdmin = true;
            rows.append({QStringLiteral("Agent status"),
                         QStringLiteral("Needs an admin; click Read Agent Status as Admin"), std::nullopt});
        }
    }
    m_rows = rows;
    m_running = false;
    emit changed();
}

void JamfProtectCheck::workFailed(const QString& failure) {
    m_rows.append(CheckRow::unchecked(QStringLiteral("Jamf Protect"), failure));
    m_running = false;
    emit changed();
}
