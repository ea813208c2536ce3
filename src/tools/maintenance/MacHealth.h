#pragma once

#include "exec/CommandRunner.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The one-screen summary of the Mac in front of the user: what system_profiler and
// sw_vers report, the uptime, the startup volume and the battery, read as the user.
// Nothing is stored; a read replaces the whole table at once.
class MacHealth : public QObject {
    Q_OBJECT
public:
    using Row = QPair<QString, QString>;
    struct DiskUsage {
        qint64 free = 0;
        qint64 total = 0;
    };
    // What is read without a command; tests replace each part.
    struct Sources {
        std::function<QString()> hostName;
        std::function<qint64()> uptimeSeconds;
        std::function<std::optional<DiskUsage>()> diskUsage;
    };

    explicit MacHealth(CommandRunner& runner, Sources sources = {}, QObject* parent = nullptr);

    const QList<Row>& rows() const { return m_rows; }
    // Of the last read, one line for each command that gave no answer (one that could not
    // run on this system, or failed), saying which rows it leaves unknown: without it an
    // "n/a" would read as the Mac's own answer.
    const QStringList& notes() const { return m_notes; }
    bool running() const { return m_running; }
    // Every row as "<label>: <value>", one per line, no line feed after the last; then the
    // notes, after an empty line.
    QString text() const;

    // Runs the three commands together and replaces the rows when all have answered.
    QCoro::Task<void> run();

    // The startup volume's free space for important use and its size; none when unknown.
    static std::optional<DiskUsage> diskUsage();
    // The rows from the three outputs and the facts read without a command.
    static QList<Row> rowsFrom(const QString& profilerJson, const QString& productVersion,
                               const QString& buildVersion, const QString& hostName, qint64 uptimeSeconds,
                               const std::optional<DiskUsage>& disk);
    static QString uptimeText(qint64 seconds);
    // The notes for the three results (system_profiler, product version, build version).
    static QStringList notesFrom(const ShellResult& profiler, const ShellResult& product,
                                 const ShellResult& build);
    // A byte count as the file manager writes sizes (decimal units).
    static QString byteCount(qint64 bytes);

    // Ends the work a failure escaped from (a page's task), with `failure` shown where
    // this state's outcome is and nothing left busy.
    void workFailed(const QString& failure);

signals:
    // After the rows, the report or the running flag changed.
    void changed();
    // After a read that measured the disk; the tools window turns it into the tile's badge.
    void diskMeasured(qint64 free, qint64 total);

private:
    void setRunning(bool running);

    CommandRunner& m_runner;
    Sources m_sources;
    QList<Row> m_rows;
    QStringList m_notes;
    bool m_running = false;
};
