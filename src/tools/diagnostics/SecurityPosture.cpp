#include "tools/diagnostics/SecurityPosture.h"

#include "catalog_io/JSONCodec.h"
#include "model/ConfigDict.h"
#include "platform/LoginName.h"

namespace {

CheckRow flagRow(const QString& label, bool on, const QString& yes, const QString& no) {
    return CheckRow(label, on ? yes : no, on);
}

// Why a read gave no answer: the command could not run, or it failed without printing
// the line its check looks for (`answer`). spctl ends with status 1 when assessments are
// disabled, so a non-zero status alone is no failure while the answer is there.
std::optional<QString> failure(const ShellResult& result, const QString& answer) {
    if (result.status == 0 || (result.status != -1 && result.combined().contains(answer)))
        return std::nullopt;
    return result.failureReason();
}

// The row `make` builds from the output, or the reason the read failed.
template <typename Make>
CheckRow rowFor(const QString& label, const ShellResult& result, const QString& answer, Make make) {
    if (const std::optional<QString> reason = failure(result, answer))
        return CheckRow::unchecked(label, *reason);
    return make(result);
}

} // namespace

SecurityPosture::SecurityPosture(CommandRunner& runner, QObject* parent)
    : QObject(parent), m_runner(runner) {}

void SecurityPosture::setRunning(bool running) {
    if (running == m_running)
        return;
    m_running = running;
    emit changed();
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

    // Collected in row order, whatever order they finish in.
    const ShellResult fileVaultResult = co_await std::move(fileVault);
    const ShellResult sipResult = co_await std::move(sip);
    const ShellResult rootVolumeResult = co_await std::move(rootVolume);
    const ShellResult gatekeeperResult = co_await std::move(gatekeeper);
    const ShellResult firewallResult = co_await std::move(firewall);
    const ShellResult secureBootResult = co_await std::move(secureBoot);
    const ShellResult tokenResult = co_await std::move(token);
    QList<CheckRow> rows;
    const QString fileVaultLabel = QStringLiteral("FileVault");
    rows.append(
        rowFor(fileVaultLabel, fileVaultResult, QStringLiteral("FileVault is"), [&](const ShellResult& r) {
            const QString vault = r.combined();
            return CheckRow(fileVaultLabel, vault.trimmed(), vault.contains(QLatin1String("On")));
        }));
    const QString sipLabel = QStringLiteral("System Integrity Protection");
    rows.append(rowFor(sipLabel, sipResult, QStringLiteral("System Integrity Protection status"),
                       [&](const ShellResult& r) {
                           return flagRow(sipLabel, sipEnabled(r.combined()), QStringLiteral("Enabled"),
                                          QStringLiteral("Not enabled"));
                       }));
    const QString rootLabel = QStringLiteral("Authenticated Root Volume");
    rows.append(rowFor(rootLabel, rootVolumeResult, QStringLiteral("Authenticated Root status"),
                       [&](const ShellResult& r) {
                           return flagRow(rootLabel, r.combined().contains(QLatin1String("enabled")),
                                          QStringLiteral("Enabled"), QStringLiteral("Not enabled"));
                       }));
    const QString gatekeeperLabel = QStringLiteral("Gatekeeper");
    rows.append(
        rowFor(gatekeeperLabel, gatekeeperResult, QStringLiteral("assessments"), [&](const ShellResult& r) {
            return flagRow(gatekeeperLabel, r.combined().contains(QLatin1String("enabled")),
                           QStringLiteral("Enabled"), QStringLiteral("Disabled"));
        }));
    const QString firewallLabel = QStringLiteral("Application Firewall");
    rows.append(rowFor(firewallLabel, firewallResult, QStringLiteral("State = "), [&](const ShellResult& r) {
        const QString wall = r.combined();
        return flagRow(firewallLabel,
                       wall.contains(QLatin1String("enabled")) || wall.contains(QLatin1String("State = 1")) ||
                           wall.contains(QLatin1String("State = 2")),
                       QStringLiteral("On"), QStringLiteral("Off"));
    }));
    const QString secureBootLabel = QStringLiteral("Secure Boot");
    rows.append(rowFor(
        secureBootLabel, secureBootResult, QStringLiteral("SPiBridgeDataType"), [&](const ShellResult& r) {
            const std::optional<QString> level = secureBootLevel(r.out.toUtf8());
            return level ? CheckRow(secureBootLabel, *level, *level == QLatin1String("Full Security"))
                         : CheckRow(secureBootLabel, QStringLiteral("Not reported"), std::nullopt);
        }));
    const QString tokenLabel = QStringLiteral("Secure Token (") + userName + QLatin1Char(')');
    rows.append(rowFor(tokenLabel, tokenResult, QStringLiteral("Secure token is"), [&](const ShellResult& r) {
        return flagRow(tokenLabel, r.combined().contains(QLatin1String("ENABLED")), QStringLiteral("Enabled"),
                       QStringLiteral("Disabled"));
    }));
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
    emit changed();
    emit checked(m_rows);
    setRunning(false);
}

void SecurityPosture::workFailed(const QString& failure) {
    m_rows.append(CheckRow::unchecked(QStringLiteral("Security posture"), failure));
    m_running = false;
    emit changed();
}
