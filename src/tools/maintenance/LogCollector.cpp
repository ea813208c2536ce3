#include "LogCollector.h"

#include "LogCollectionScript.h"
#include "MacHealth.h"

#include "exec/Exporter.h"
#include "exec/Shell.h"
#include "platform/LoginName.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

std::optional<QString> existingDesktop() {
    const std::optional<QUrl> desktop = Exporter::desktop();
    if (!desktop)
        return std::nullopt;
    return desktop->toLocalFile();
}

} // namespace

LogCollector::LogCollector(CommandRunner& runner, Sources sources, QObject* parent)
    : QObject(parent), m_runner(runner), m_sources(std::move(sources)) {
    if (!m_sources.desktop)
        m_sources.desktop = existingDesktop;
    if (!m_sources.userName)
        m_sources.userName = LoginName::current;
    if (!m_sources.now)
        m_sources.now = [] { return QDateTime::currentDateTime(); };
    if (!m_sources.exists)
        m_sources.exists = [](const QString& path) { return QFileInfo::exists(path); };
    m_detected = VendorLogs::detected(m_sources.exists);
}

void LogCollector::setIncludeSysdiagnose(bool on) {
    if (m_includeSysdiagnose == on)
        return;
    m_includeSysdiagnose = on;
    emit changed();
}

void LogCollector::setHours(int hours) {
    if (m_hours == hours)
        return;
    m_hours = hours;
    emit changed();
}

QString LogCollector::destination() const {
    const std::optional<QString> desktop = m_sources.desktop();
    if (!desktop || Exporter::isDesktop(*desktop))
        return QStringLiteral("on your Desktop");
    return QStringLiteral("in ") + Exporter::folderName(*desktop);
}

QString LogCollector::commandLine(const QString& user, const QString& desktop, const QString& stamp,
                                  bool sysdiagnose, int hours) {
    const QStringList words{Shell::quote(LogCollectionScript::text()),
                            QStringLiteral("zsh"),
                            Shell::quote(user),
                            Shell::quote(desktop),
                            Shell::quote(stamp),
                            Shell::quote(sysdiagnose ? QStringLiteral("1") : QStringLiteral("0")),
                            Shell::quote(QString::number(hours))};
    return QStringLiteral("/bin/zsh -c ") + words.join(QLatin1Char(' ')) + QStringLiteral(" 2>&1");
}

std::optional<QString> LogCollector::zipPath(const QString& output) {
    static const QRegularExpression newlines(
        QStringLiteral("[\\n\\r\\x{000B}\\x{000C}\\x{0085}\\x{2028}\\x{2029}]"));
    const QStringList lines = output.split(newlines, Qt::SkipEmptyParts);
    for (auto it = lines.crbegin(); it != lines.crend(); ++it)
        if (it->startsWith(QLatin1String("ZIP=")))
            return it->mid(4);
    return std::nullopt;
}

QString LogCollector::elapsedText(qint64 seconds) {
    return QString::number(seconds / 60) + QLatin1Char(':') +
           QStringLiteral("%1").arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QCoro::Task<void> LogCollector::collect() {
    if (m_running)
        co_return;
    const std::optional<QString> desktop = m_sources.desktop();
    m_zip.reset();
    if (!desktop) {
        m_output = QStringLiteral("Cancelled or failed:\nNo Desktop folder.");
        emit changed();
        co_return;
    }
    m_running = true;
    const QDateTime started = m_sources.now();
    m_started = started;
    m_output.clear();
    emit changed();

    const QString line =
        commandLine(m_sources.userName(), *desktop, started.toString(QStringLiteral("yyyyMMdd-HHmmss")),
                    m_includeSysdiagnose, m_hours);
    const ShellResult result = co_await m_runner.runAsAdmin(line);
    const qint64 elapsed = std::max<qint64>(0, started.secsTo(m_sources.now()));

    const std::optional<QString> path = result.status == 0 ? zipPath(result.out) : std::nullopt;
    if (path) {
        const QFileInfo info(*path);
        m_zip = QUrl::fromLocalFile(*path);
        const QString size = info.exists() ? MacHealth::byteCount(info.size()) : QStringLiteral("?");
        m_output = QStringLiteral("Saved ") + info.fileName() + QStringLiteral(" (") + size +
                   QStringLiteral(") to ") + Exporter::folderName(*desktop) + QStringLiteral(" in ") +
                   QString::number(elapsed / 60) + QStringLiteral("m ") + QString::number(elapsed % 60) +
                   QStringLiteral("s.\n\n") + result.out;
    } else {
        m_output = QStringLiteral("Cancelled or failed:\n") + result.combined();
    }
    m_running = false;
    emit changed();
}

void LogCollector::workFailed(const QString& failure) {
    m_output += (m_output.isEmpty() ? QString() : QStringLiteral("\n")) + failure;
    m_running = false;
    emit changed();
}
