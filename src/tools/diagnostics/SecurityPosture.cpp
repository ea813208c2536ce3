#include "tools/diagnostics/SecurityPosture.h"

#include "catalog_io/JSONCodec.h"
#include "model/ConfigDict.h"
#include "platform/LoginName.h"

namespace {

CheckRow flagRow(const QString& label, bool on, const QString& yes, const QString& no) {
    return CheckRow(label, on ? yes : no, on);
}

} // namespace

SecurityPosture::SecurityPosture(CommandRunner& runner, QObject* parent)
    : QObject(parent), m_runner(runner) {}

void SecurityPosture::setRunning(bool running) {
    if (running == m_running)
        return;
    m_running = running;
    emit runningChanged();
}

bool SecurityPosture::sipEnabled(const QString& output) {
    for (const QString& line : output.split(QLatin1Char('\n')))
        if (line.trimmed().startsWith(QLatin1String("System Integrity Protection status:")))
            return line.contains(QLatin1String("enabled"));
    // No status line at all: the first line that says anything stands for it.
    for (const QString& line : output.split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            return line.contains(QLatin1String("enabled"));
    return false;
}

std::optional<QString> SecurityPosture::secureBootLevel(const QByteArray& json) {
    ConfigValue root;
    try {
        root = JSONCodec::decode(QString::fromUtf8(json));
    } catch (const JSONCodec::ParseError&) {
        return std::nullopt;
    }
    if (!root.isDict())
        return std::nullopt;
    const auto items = root.dict().value(QStringLiteral("SPiBridgeDataType"));
    if (!items || !items->isArray() || items->array().isEmpty() || !items->array().first().isDict())
        return std::nullopt;
    const auto level = items->array().first().dict().value(QStringLiteral("ibridge_secure_boot"));
    if (!level || !level->isString())
        return std::nullopt;
    return level->string();
}

QCoro::Task<QList<CheckRow>> SecurityPosture::check(bool includeBootstrap, CommandRunner& runner,
                                                    QString userName,
                                                    std::function<void(const QString&)> bootstrapRead) {
    // All seven start at once (QCoro tasks run eagerly up to their first wait).
    const QStringList statusArg{QStringLiteral("status")};
    const QStringList rootArgs{QStringLiteral("authenticated-root"), QStringLiteral("status")};
    const QStringList spctlArgs{QStringLiteral("--status")};
    const QStringList firewallArgs{QStringLiteral("--getglobalstate")};
    const QStringList profilerArgs{QStringLiteral("SPiBridgeDataType"), QStringLiteral("-json")};
    const QStringList tokenArgs{QStringLiteral("-secureTokenStatus"), userName};
    auto fileVault = runner.run(QStringLiteral("/usr/bin/fdesetup"), statusArg);
    auto sip = runner.run(QStringLiteral("/usr/bin/csrutil"), statusArg);
    auto rootVolume = runner.run(QStringLiteral("/usr/bin/csrutil"), rootArgs);
    auto gatekeeper = runner.run(QStringLiteral("/usr/sbin/spctl"), spctlArgs);
    auto firewall =
        runner.run(QStringLiteral("/usr/libexec/ApplicationFirewall/socketfilterfw"), firewallArgs);
    auto secureBoot = runner.run(QStringLiteral("/usr/sbin/system_profiler"), profilerArgs);
    auto token = runner.run(QStringLiteral("/usr/sbin/sysadminctl"), tokenArgs);

    QList<CheckRow> rows;
    const QString vault = (co_await std::move(fileVault)).combined();
    rows.append(CheckRow(QStringLiteral("FileVault"), vault.trimmed(), vault.contains(QLatin1String("On"))));
    rows.append(flagRow(QStringLiteral("System Integrity Protection"),
                        sipEnabled((co_await std::move(sip)).combined()), QStringLiteral("Enabled"),
                        QStringLiteral("Not enabled")));
    rows.append(flagRow(QStringLiteral("Authenticated Root Volume"),
                        (co_await std::move(rootVolume)).combined().contains(QLatin1String("enabled")),
                        QStringLiteral("Enabled"), QStringLiteral("Not enabled")));
    rows.append(flagRow(QStringLiteral("Gatekeeper"),
                        (co_await std::move(gatekeeper)).combined().contains(QLatin1String("enabled")),
                        QStringLiteral("Enabled"), QStringLiteral("Disabled")));
    const QString wall = (co_await std::move(firewall)).combined();
    rows.append(flagRow(QStringLiteral("Application Firewall"),
                        wall.contains(QLatin1String("enabled")) ||
                            wall.contains(QLatin1String("State = 1")) ||
                            wall.contains(QLatin1String("State = 2")),
                        QStringLiteral("On"), QStringLiteral("Off")));
    const std::optional<QString> level = secureBootLevel((co_await std::move(secureBoot)).out.toUtf8());
    rows.append(
        level ? CheckRow(QStringLiteral("Secure Boot"), *level, *level == QLatin1String("Full Security"))
              : CheckRow(QStringLiteral("Secure Boot"), QStringLiteral("Not reported"), std::nullopt));
    rows.append(flagRow(QStringLiteral("Secure Token (") + userName + QLatin1Char(')'),
                        (co_await std::move(token)).combined().contains(QLatin1String("ENABLED")),
                        QStringLiteral("Enabled"), QStringLiteral("Disabled")));
    if (!includeBootstrap)
        co_return rows;

    const ShellResult bootstrap =
        co_await runner.runAsAdmin(QStringLiteral("/usr/bin/profiles status -type bootstraptoken 2>&1"));
    if (bootstrap.status != 0) {
        rows.append(
            CheckRow(QStringLiteral("Bootstrap Token escrowed"), QStringLiteral("Cancelled"), std::nullopt));
        co_return rows;
    }
    const bool escrowed = bootstrap.out.contains(QLatin1String("escrowed to server: YES"));
    rows.append(flagRow(QStringLiteral("Bootstrap Token escrowed"), escrowed, QStringLiteral("Yes"),
                        QStringLiteral("No")));
    if (bootstrapRead)
        bootstrapRead(bootstrap.out);
    co_return rows;
}

QCoro::Task<void> SecurityPosture::run() {
    setRunning(true);
    QList<CheckRow> rows = co_await check(m_includeBootstrap, m_runner, LoginName::current(),
                                          [this](const QString& text) { emit bootstrapRead(text); });
    m_rows = std::move(rows);
    emit rowsChanged();
    emit checked(m_rows);
    setRunning(false);
}
