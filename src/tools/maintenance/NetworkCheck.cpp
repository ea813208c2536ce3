/*
 * Probes a fixed table of Apple hosts plus the user's management server and turns each outcome
 * into a row of text. A page sets or fills the server field, then a check publishes pending rows,
 * starts all probes and settles each row by its index as its probe ends. A generation number ties
 * the probes to the check that started them, so a check overtaken by a newer one leaves the newer
 * rows alone. The quick check shares the host table and the enrollment lookup but touches no
 * object state and returns only a tally.
 */
#include "NetworkCheck.h"

#include "model/TextTrim.h"
#include "services/JamfProClient.h"

#include <QRegularExpression>
#include <QUrl>

#include <vector>

namespace {

QCoro::Task<NetworkProbe::Outcome> probeHost(const NetworkProbe::Probe& probe,
                                             const NetworkCheck::Host& host) {
    // The probe's task holds its own copies of the host and port.
    return probe(host.host, host.port, NetworkCheck::timeoutSeconds);
}

} // namespace

// The push courier is listed twice because each port is a connection of its own, so a network that
// blocks 5223 but lets 443 through shows one failed row and one good one.
QList<NetworkCheck::Host> NetworkCheck::appleHosts() {
    const QString enrollment = QStringLiteral("Enrollment");
    const QString push = QStringLiteral("Push notifications");
    return {
        {enrollment, QStringLiteral("deviceenrollment.apple.com"), 443},
        {enrollment, QStringLiteral("mdmenrollment.apple.com"), 443},
        {enrollment, QStringLiteral("iprofiles.apple.com"), 443},
        {QStringLiteral("Software updates"), QStringLiteral("gdmf.apple.com"), 443},
        {push, QStringLiteral("courier.push.apple.com"), 5223},
        {push, QStringLiteral("courier.push.apple.com"), 443},
        {push, QStringLiteral("api.push.apple.com"), 443},
    };
}

NetworkCheck::NetworkCheck(CommandRunner& runner, NetworkProbe::Probe probe,
                           std::function<std::optional<QString>()> activeServer, QList<Host> hosts,
                           QObject* parent)
    : QObject(parent), m_runner(runner), m_probe(std::move(probe)), m_activeServer(std::move(activeServer)),
      m_hosts(std::move(hosts)) {}

void NetworkCheck::setServerURL(const QString& text) {
    if (m_serverURL == text)
        return;
    m_serverURL = text;
    emit changed();
}

void NetworkCheck::setTargets(const QList<Target>& targets) {
    m_targets = targets;
    emit changed();
}

void NetworkCheck::setRunning(bool running) {
    if (m_running == running)
        return;
    m_running = running;
    emit changed();
}

// The cast drops the fraction instead of rounding: 0.0426 s gives "42", and anything under a
// millisecond gives "0".
QString NetworkCheck::milliseconds(double seconds) {
    return QString::number(static_cast<qint64>(seconds * 1000));
}

QString NetworkCheck::status(const Target& target) {
    if (!target.result)
        return QStringLiteral("…");
    if (target.result->ok)
        return QStringLiteral("OK ") + milliseconds(target.result->seconds) + QStringLiteral(" ms");
    return QStringLiteral("FAIL ") + target.result->error;
}

QString NetworkCheck::text() const {
    QStringList lines;
    for (const Target& target : m_targets)
        lines.append(target.group + QStringLiteral("  ") + target.host + QLatin1Char(':') +
                     QString::number(target.port) + QStringLiteral("  ") + status(target));
    // The failure goes below the rows, so those that settled before the check broke off are still
    // reported.
    if (m_failure)
        lines.append(*m_failure);
    return lines.join(QLatin1Char('\n'));
}

std::optional<QString> NetworkCheck::mdmServer(const QString& enrollmentStatus) {
    static const QRegularExpression newlines(
        QStringLiteral("[\\n\\r\\x{000B}\\x{000C}\\x{0085}\\x{2028}\\x{2029}]"));
    for (const QString& raw : enrollmentStatus.split(newlines, Qt::SkipEmptyParts)) {
        const QString line = trimmedSpacesAndTabs(raw);
        if (!line.startsWith(QLatin1String("MDM server:")))
            continue;
        // Cuts at the line's first colon, which is the label's own, so colons inside the address
        // (after a scheme, before a port) stay in the value.
        const QString server = trimmedSpacesAndTabs(line.mid(line.indexOf(QLatin1Char(':')) + 1));
        // A label with nothing after it ends the search as "none"; later lines are not tried.
        if (server.isEmpty())
            return std::nullopt;
        return server;
    }
    return std::nullopt;
}

std::optional<QString> NetworkCheck::fieldHost(const QString& field) {
    return JamfProClient::serverHost(field);
}

QCoro::Task<std::optional<QString>> NetworkCheck::enrolledServer(CommandRunner& runner) {
    const QStringList args{QStringLiteral("status"), QStringLiteral("-type"), QStringLiteral("enrollment")};
    const ShellResult result = co_await runner.run(QStringLiteral("/usr/bin/profiles"), args);
    co_return mdmServer(result.out);
}

QCoro::Task<void> NetworkCheck::fill() {
    if (!m_serverURL.isEmpty())
        co_return;
    const std::optional<QString> enrolled = co_await enrolledServer(m_runner);
    // The user may have typed while the command ran; what they typed stays.
    if (!m_serverURL.isEmpty())
        co_return;
    if (enrolled) {
        setServerURL(*enrolled);
        co_return;
    }
    // The callback may be left unset, and calling an empty std::function would throw, so that case
    // counts as no active connection.
    const std::optional<QString> active = m_activeServer ? m_activeServer() : std::nullopt;
    if (!active)
        co_return;
    setServerURL(JamfProClient::hostOrAddress(*active));
}

QCoro::Task<void> NetworkCheck::run() {
    // Clears the reason left by an earlier check, which would otherwise stand below the new rows.
    m_failure.reset();
    setRunning(true);
    const quint64 generation = ++m_generation;
    QList<Target> targets;
    for (const Host& host : m_hosts)
        targets.append({host.group, host.host, host.port, std::nullopt});
    // A field that names no host adds no row, and the check then covers the table alone. The
    // server's row goes first and is probed on 443.
    if (const std::optional<QString> server = fieldHost(m_serverURL))
        targets.prepend({QString::fromLatin1(serverGroup), *server, 443, std::nullopt});
    // The rows are published before any probe starts, because the settling code below finds its
    // row by position: probe i belongs to row i in both lists.
    setTargets(targets);

    // Every probe starts before any is awaited; each row settles as its own ends.
    std::vector<QCoro::Task<NetworkProbe::Outcome>> probes;
    for (const Target& target : targets)
        probes.push_back(probeHost(m_probe, {target.group, target.host, target.port}));
    int failed = 0;
    std::vector<QCoro::Task<void>> settles;
    // The lambda captures nothing and takes all it needs as parameters, since a coroutine keeps
    // its parameters in its own frame while captures would die with the temporary lambda at the
    // end of the statement.
    for (int i = 0; i < static_cast<int>(probes.size()); ++i)
        settles.push_back([](NetworkCheck* self, QCoro::Task<NetworkProbe::Outcome> probe, int index,
                             quint64 generation, int* failed) -> QCoro::Task<void> {
            const NetworkProbe::Outcome outcome = co_await std::move(probe);
            // Counted before the generation test, so an overtaken check still ends with a full
            // count of its own.
            if (!outcome.ok)
                ++*failed;
            // The generation alone doesn't prove that the row exists: setTargets can put in a
            // shorter list without starting a check, hence the bounds test.
            if (generation == self->m_generation && index < self->m_targets.size()) {
                self->m_targets[index].result = outcome;
                emit self->changed();
            }
        }(this, std::move(probes[i]), i, generation, &failed));
    // Waiting for every settle also keeps `failed` alive, as each of them holds a pointer to that
    // local.
    for (QCoro::Task<void>& settle : settles)
        co_await std::move(settle);
    emit checked(failed, static_cast<int>(targets.size()));
    // An overtaken check must not clear the flag while the newer one is still probing.
    if (generation == m_generation)
        setRunning(false);
}

QCoro::Task<NetworkCheck::Tally> NetworkCheck::quickCheck(CommandRunner& runner, NetworkProbe::Probe probe,
                                                          QList<Host> hosts) {
    // The enrollment command is awaited before the first probe starts, so its duration comes on
    // top of the probes'.
    if (const std::optional<QString> server = co_await enrolledServer(runner)) {
        // The enrollment text as printed, without the field's cleaning.
        const QUrl url(*server);
        // QUrl finds a host only behind a scheme. Text printed as a bare name has an empty host
        // here, so the server is left out of the tally.
        if (url.isValid() && !url.host().isEmpty())
            hosts.prepend({QString::fromLatin1(serverGroup), url.host(), 443});
    }
    std::vector<QCoro::Task<NetworkProbe::Outcome>> probes;
    for (const Host& host : hosts)
        probes.push_back(probeHost(probe, host));
    Tally tally;
    // Awaited in list order, but all are already under way, so the loop lasts about as long as the
    // slowest probe, not the sum of them.
    for (QCoro::Task<NetworkProbe::Outcome>& probe : probes) {
        const NetworkProbe::Outcome outcome = co_await std::move(probe);
        ++tally.total;
        if (!outcome.ok)
            ++tally.failed;
    }
    co_return tally;
}

// Sets the flag directly instead of through setRunning, so the failure and the idle state reach
// listeners in a single signal.
void NetworkCheck::workFailed(const QString& failure) {
    m_failure = failure;
    m_running = false;
    emit changed();
}
