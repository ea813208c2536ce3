#pragma once

#include "VendorLogs.h"

#include "exec/CommandRunner.h"

#include <QDateTime>
#include <QObject>
#include <QUrl>

#include <functional>
#include <optional>

// One Log Collector page's collection: the choices, the agents found on this Mac,
// the run of the collection script as root and its outcome. Nothing is stored.
class LogCollector : public QObject {
    Q_OBJECT
public:
    // What is read of the system; tests replace each part.
    struct Sources {
        std::function<std::optional<QString>()> desktop; // the folder that takes the zip (Exporter::desktop)
        std::function<QString()> userName;
        std::function<QDateTime()> now;
        std::function<bool(const QString&)> exists;
    };

    explicit LogCollector(CommandRunner& runner, Sources sources = {}, QObject* parent = nullptr);

    bool includeSysdiagnose() const { return m_includeSysdiagnose; }
    void setIncludeSysdiagnose(bool on);
    int hours() const { return m_hours; }
    void setHours(int hours);
    bool running() const { return m_running; }
    const std::optional<QDateTime>& started() const { return m_started; }
    const QString& output() const { return m_output; }
    const std::optional<QUrl>& zip() const { return m_zip; }
    const QList<VendorLogs::Vendor>& detected() const { return m_detected; }
    // Where the zip goes, as messages name it: "on your Desktop", or "in <the folder's path>"
    // where there is no Desktop folder (the folder the collection is given).
    QString destination() const;

    QCoro::Task<void> collect();

    // The root command line: the script inline, then its five quoted arguments.
    static QString commandLine(const QString& user, const QString& desktop, const QString& stamp,
                               bool sysdiagnose, int hours);
    // The path of the last "ZIP=" line of the script's output.
    static std::optional<QString> zipPath(const QString& output);
    // "<minutes>:<two-digit seconds>"
    static QString elapsedText(qint64 seconds);

    // Ends the work a failure escaped from (a page's task), with `failure` shown where
    // this state's outcome is and nothing left busy.
    void workFailed(const QString& failure);

signals:
    void changed();

private:
    CommandRunner& m_runner;
    Sources m_sources;
    bool m_includeSysdiagnose = false;
    int m_hours = 1;
    bool m_running = false;
    std::optional<QDateTime> m_started;
    QString m_output;
    std::optional<QUrl> m_zip;
    QList<VendorLogs::Vendor> m_detected;
};
