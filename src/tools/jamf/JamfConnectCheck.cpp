#include "JamfConnectCheck.h"

#include "JamfAgents.h"

#include "platform/PlistFile.h"

#include <QDir>

#include <pwd.h>
#include <unistd.h>

namespace {

JamfConnectCheck::Places systemPlaces() {
    JamfConnectCheck::Places places;
    places.home = QDir::homePath();
    places.uid = ::getuid();
    if (const passwd* entry = ::getpwuid(places.uid); entry && entry->pw_name)
        places.userName = QString::fromLocal8Bit(entry->pw_name);
    else
        places.userName = qEnvironmentVariable("USER");
    return places;
}

} // namespace

JamfConnectCheck::JamfConnectCheck(CommandRunner& runner, QObject* parent)
    : JamfConnectCheck(runner, systemPlaces(), parent) {}

JamfConnectCheck::JamfConnectCheck(CommandRunner& runner, Places places, QObject* parent)
    : QObject(parent), m_runner(runner), m_places(std::move(places)) {}

QCoro::Task<void> JamfConnectCheck::run() {
    m_running = true;
    emit changed();
    QList<CheckRow> rows;

    const std::optional<QString> version =
        JamfAgents::appVersion(m_places.root + QStringLiteral("/Applications/Jamf Connect.app"));
    const bool installed = version.has_value();
    rows.append(
        installed
            ? CheckRow(QStringLiteral("Jamf Connect app"), QStringLiteral("Installed, ") + *version, true)
            : CheckRow(QStringLiteral("Jamf Connect app"), QStringLiteral("Not installed"), false));
    const std::optional<bool> missing = installed ? std::optional(false) : std::nullopt;

    const QStringList securityArgs{QStringLiteral("authorizationdb"), QStringLiteral("read"),
                                   QStringLiteral("system.login.console")};
    const ShellResult security = co_await m_runner.run(QStringLiteral("/usr/bin/security"), securityArgs);
    rows.append(JamfAgents::loginWindow(JamfAgents::loginMechanisms(security.out)));

    rows.append(JamfAgents::prefSource(QStringLiteral("com.jamf.connect"), m_places.root));
    rows.append(JamfAgents::prefSource(QStringLiteral("com.jamf.connect.login"), m_places.root));

    QStringList agents;
    for (const QString& name :
         QDir(m_places.root + QStringLiteral("/Library/LaunchAgents"))
             .entryList(QDir::Files | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden))
        if (name.startsWith(QLatin1String("com.jamf.connect")) && name.endsWith(QLatin1String(".plist")))
            agents.append(name);
    std::sort(agents.begin(), agents.end());
    if (agents.isEmpty())
        rows.append({QStringLiteral("Launch agent"), QStringLiteral("None found"), missing});
    for (const QString& name : agents) {
        const QString label = name.chopped(6);
        const QStringList args{QStringLiteral("print"), QStringLiteral("gui/") +
                                                            QString::number(m_places.uid) + QLatin1Char('/') +
                                                            label};
        const ShellResult loaded = co_await m_runner.run(QStringLiteral("/bin/launchctl"), args);
        rows.append(
            loaded.status == 0
                ? CheckRow(QStringLiteral("Launch agent ") + label, QStringLiteral("Loaded"), true)
                : CheckRow(QStringLiteral("Launch agent ") + label, QStringLiteral("Not loaded"), false));
    }

    const std::optional<ConfigDict> state = PlistFile::readDictionary(
        m_places.home + QStringLiteral("/Library/Preferences/com.jamf.connect.state.plist"));
    if (state) {
        rows.append({QStringLiteral("Signed-in state"), QStringLiteral("Found"), true});
        for (const CheckRow& row : JamfAgents::stateRows(*state, QDateTime::currentDateTimeUtc()))
            rows.append({QStringLiteral("  ") + row.label, row.value, std::nullopt});
    } else {
        rows.append({QStringLiteral("Signed-in state"), QStringLiteral("No state for ") + m_places.userName,
                     missing});
    }

    m_rows = rows;
    m_running = false;
    emit changed();
}

QCoro::Task<void> JamfConnectCheck::showLogs() {
    const QStringList args{
        QStringLiteral("show"),           QStringLiteral("--last"),  QStringLiteral("1h"),
        QStringLiteral("--style"),        QStringLiteral("compact"), QStringLiteral("--predicate"),
        QString::fromLatin1(logPredicate)};
    const ShellResult result = co_await m_runner.run(QStringLiteral("/usr/bin/log"), args);
    m_logs = result.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size() >= 2
                 ? result.out
                 : QStringLiteral("No Jamf Connect log entries in the last hour.");
    emit changed();
}

void JamfConnectCheck::workFailed(const QString& failure) {
    m_rows.append(CheckRow::unchecked(QStringLiteral("Jamf Connect"), failure));
    m_running = false;
    emit changed();
}
