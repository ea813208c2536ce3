#include "MacHealth.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QStorageInfo>
#include <QSysInfo>

#include <ctime>

namespace {

const QString na = QStringLiteral("n/a");

QString lookup(const QJsonObject& record, const QString& key) {
    const QJsonValue value = record.value(key);
    return value.isString() ? value.toString() : na;
}

// A JSON number that is a whole number, as the profiler writes integers.
std::optional<qint64> integer(const QJsonValue& value) {
    if (!value.isDouble())
        return std::nullopt;
    const double d = value.toDouble();
    if (d != static_cast<double>(static_cast<qint64>(d)))
        return std::nullopt;
    return static_cast<qint64>(d);
}

// A name and its detail, "14.5 (23F79)" or "MacBook Pro (Mac15,3)"; a part that was not
// read reads "n/a" like the other rows, and nothing read at all is one "n/a" rather than
// "n/a (n/a)".
QString withDetail(const QString& name, const QString& detail) {
    if (name.isEmpty() && detail.isEmpty())
        return na;
    return (name.isEmpty() ? na : name) + QStringLiteral(" (") + (detail.isEmpty() ? na : detail) +
           QLatin1Char(')');
}

QString stringOrEmpty(const QJsonObject& record, const QString& key) {
    return record.value(key).toString();
}

QString battery(const QJsonObject& top) {
    const QString none = QStringLiteral("None");
    const QJsonArray power = top.value(QStringLiteral("SPPowerDataType")).toArray();
    for (const QJsonValue& item : power) {
        const QJsonObject element = item.toObject();
        if (element.value(QStringLiteral("_name")).toString() != QLatin1String("spbattery_information") ||
            !element.value(QStringLiteral("_name")).isString())
            continue;
        const QJsonValue healthValue = element.value(QStringLiteral("sppower_battery_health_info"));
        if (!healthValue.isObject())
            return none;
        const QJsonObject health = healthValue.toObject();
        const QJsonValue healthText = health.value(QStringLiteral("sppower_battery_health"));
        const QJsonValue capacity = health.value(QStringLiteral("sppower_battery_health_maximum_capacity"));
        const qint64 cycles =
            integer(health.value(QStringLiteral("sppower_battery_cycle_count"))).value_or(0);
        const std::optional<qint64> charge =
            integer(element.value(QStringLiteral("sppower_battery_charge_info"))
                        .toObject()
                        .value(QStringLiteral("sppower_battery_state_of_charge")));
        QString text = (healthText.isString() ? healthText.toString() : na) + QStringLiteral(", ") +
                       (capacity.isString() ? capacity.toString() : QStringLiteral("?")) +
                       QStringLiteral(" max capacity, ") + QString::number(cycles) +
                       QStringLiteral(" cycles");
        if (charge)
            text += QStringLiteral(", ") + QString::number(*charge) + QStringLiteral("% charged");
        return text;
    }
    return none;
}

QString chip(const QJsonObject& hardware) {
    if (hardware.value(QStringLiteral("chip_type")).isString())
        return hardware.value(QStringLiteral("chip_type")).toString();
    // Intel Macs name the processor and its speed instead of a chip.
    const QJsonValue cpu = hardware.value(QStringLiteral("cpu_type"));
    if (!cpu.isString())
        return na;
    const QJsonValue speed = hardware.value(QStringLiteral("current_processor_speed"));
    return speed.isString() ? cpu.toString() + QStringLiteral(", ") + speed.toString() : cpu.toString();
}

qint64 systemUptime() {
    timespec ts{};
    if (clock_gettime(CLOCK_BOOTTIME, &ts) != 0)
        return 0;
    return ts.tv_sec;
}

} // namespace

MacHealth::MacHealth(CommandRunner& runner, Sources sources, QObject* parent)
    : QObject(parent), m_runner(runner), m_sources(std::move(sources)) {
    if (!m_sources.hostName)
        m_sources.hostName = [] { return QSysInfo::machineHostName(); };
    if (!m_sources.uptimeSeconds)
        m_sources.uptimeSeconds = systemUptime;
    if (!m_sources.diskUsage)
        m_sources.diskUsage = [] { return diskUsage(); };
}

QString MacHealth::text() const {
    QStringList lines;
    for (const Row& row : m_rows)
        lines.append(row.first + QStringLiteral(": ") + row.second);
    if (!m_notes.isEmpty())
        lines << QString() << m_notes;
    return lines.join(QLatin1Char('\n'));
}

std::optional<MacHealth::DiskUsage> MacHealth::diskUsage() {
    const QStorageInfo root(QStringLiteral("/"));
    if (!root.isValid() || !root.isReady())
        return std::nullopt;
    return DiskUsage{root.bytesAvailable(), root.bytesTotal()};
}

QString MacHealth::byteCount(qint64 bytes) {
    return QLocale().formattedDataSize(bytes, 2, QLocale::DataSizeSIFormat);
}

QString MacHealth::uptimeText(qint64 seconds) {
    const qint64 days = seconds / 86400;
    const qint64 hours = (seconds - days * 86400) / 3600;
    return QString::number(days) + QStringLiteral(" days ") + QString::number(hours) +
           QStringLiteral(" hours");
}

QList<MacHealth::Row> MacHealth::rowsFrom(const QString& profilerJson, const QString& productVersion,
                                          const QString& buildVersion, const QString& hostName,
                                          qint64 uptimeSeconds, const std::optional<DiskUsage>& disk) {
    const QJsonDocument doc = QJsonDocument::fromJson(profilerJson.toUtf8());
    const bool isObject = doc.isObject();
    const QJsonObject top = doc.object();
    const QJsonObject hardware = top.value(QStringLiteral("SPHardwareDataType")).toArray().first().toObject();

    QList<Row> rows;
    rows.append({QStringLiteral("Computer name"), hostName.isEmpty() ? na : hostName});
    rows.append(
        {QStringLiteral("Model"), withDetail(stringOrEmpty(hardware, QStringLiteral("machine_name")),
                                             stringOrEmpty(hardware, QStringLiteral("machine_model")))});
    rows.append({QStringLiteral("Chip"), chip(hardware)});
    rows.append({QStringLiteral("Memory"), lookup(hardware, QStringLiteral("physical_memory"))});
    rows.append({QStringLiteral("Serial number"), lookup(hardware, QStringLiteral("serial_number"))});
    rows.append({QStringLiteral("Activation Lock"), lookup(hardware, QStringLiteral("activation_lock_status"))
                                                        .remove(QStringLiteral("activation_lock_"))});
    rows.append({QStringLiteral("macOS"), withDetail(productVersion.trimmed(), buildVersion.trimmed())});
    rows.append({QStringLiteral("Uptime"), uptimeText(uptimeSeconds)});
    if (disk)
        rows.append({QStringLiteral("Disk"),
                     byteCount(disk->free) + QStringLiteral(" available of ") + byteCount(disk->total)});
    rows.append({QStringLiteral("Battery"), isObject ? battery(top) : QStringLiteral("None")});
    return rows;
}

QStringList MacHealth::notesFrom(const ShellResult& profiler, const ShellResult& product,
                                 const ShellResult& build) {
    // "<tool> couldn't run here (<why>), so <what> ..." for a command this system lacks,
    // "<tool> failed (<why>), ..." for one that ran and gave up.
    const auto note = [](const QString& tool, const ShellResult& result, const QString& unknown) {
        return tool +
               (result.status == -1 ? QStringLiteral(" couldn't run here (") : QStringLiteral(" failed (")) +
               result.failureReason() + QStringLiteral("), so ") + unknown;
    };
    QStringList notes;
    if (profiler.status != 0)
        notes << note(
            QStringLiteral("system_profiler"), profiler,
            QStringLiteral("the model, chip, memory, serial number, Activation Lock and battery are "
                           "not known."));
    // One line for sw_vers, naming the first of its two runs that gave no answer.
    if (const ShellResult* failed = product.status != 0 ? &product : build.status != 0 ? &build : nullptr)
        notes << note(QStringLiteral("sw_vers"), *failed, QStringLiteral("the macOS version is not known."));
    return notes;
}

void MacHealth::setRunning(bool running) {
    if (m_running == running)
        return;
    m_running = running;
    emit changed();
}

QCoro::Task<void> MacHealth::run() {
    setRunning(true);
    // All three start before any is awaited, so a read takes as long as the slowest.
    const QStringList profilerArgs{QStringLiteral("SPHardwareDataType"), QStringLiteral("SPPowerDataType"),
                                   QStringLiteral("-json")};
    const QStringList productArgs{QStringLiteral("-productVersion")};
    const QStringList buildArgs{QStringLiteral("-buildVersion")};
    QCoro::Task<ShellResult> profiler =
        m_runner.run(QStringLiteral("/usr/sbin/system_profiler"), profilerArgs);
    QCoro::Task<ShellResult> product = m_runner.run(QStringLiteral("/usr/bin/sw_vers"), productArgs);
    QCoro::Task<ShellResult> build = m_runner.run(QStringLiteral("/usr/bin/sw_vers"), buildArgs);
    const ShellResult profilerResult = co_await std::move(profiler);
    const ShellResult productResult = co_await std::move(product);
    const ShellResult buildResult = co_await std::move(build);

    const std::optional<DiskUsage> disk = m_sources.diskUsage();
    m_rows = rowsFrom(profilerResult.out, productResult.out, buildResult.out, m_sources.hostName(),
                      m_sources.uptimeSeconds(), disk);
    m_notes = notesFrom(profilerResult, productResult, buildResult);
    emit changed();
    if (disk)
        emit diskMeasured(disk->free, disk->total);
    setRunning(false);
}

void MacHealth::workFailed(const QString& failure) {
    m_rows.append({QStringLiteral("Couldn't check"), failure});
    m_running = false;
    emit changed();
}
