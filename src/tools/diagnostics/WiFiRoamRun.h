#pragma once

#include "tools/diagnostics/WiFiRoam.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVersionNumber>

#include <functional>
#include <optional>

class CommandRunner;
class UserDefaults;

// The run control of the Wi-Fi debug test: starts a test (the start script as root),
// stops it and collects the logs (the collect script, with live progress), cancels it,
// lists the runs and zips them for the wireless team. The active run is kept in the user
// defaults, so a test outlives the page and the application until it is collected or
// cancelled. The scripts go to root inline, never as a file the user could rewrite, and a
// stored run folder is used only when it is a run folder directly inside the test root,
// written plainly (no "." or ".." parts) with no link anywhere on its way from "/".
class WiFiRoamRun : public QObject {
    Q_OBJECT
public:
    // What the run control asks of the system; each left empty is the real one.
    struct Sources {
        QString root; // the WiFi6E-Test folder (absolute, no trailing "/")
        std::function<QString()> userName;
        std::function<QString()> computerName;
        std::function<QVersionNumber()> osVersion;
        std::function<void(const QList<QUrl>&)> reveal;
        // Waits between the passes of a cancel that waits for a collection to wind up.
        std::function<QCoro::Task<void>(int milliseconds)> pause;
    };

    WiFiRoamRun(CommandRunner& runner, UserDefaults& defaults, Sources sources = {},
                QObject* parent = nullptr);

    const WiFiRoam::Details& details() const { return m_details; }
    void setDetails(const WiFiRoam::Details& details);
    bool running() const { return m_running; }
    bool collecting() const { return m_collecting; }
    bool cancelling() const { return m_cancelling; }
    const WiFiRoam::Info& before() const { return m_before; }
    const QString& output() const { return m_output; }
    const QList<QUrl>& runs() const { return m_runs; }
    const std::optional<QString>& status() const { return m_status; }

    QString activeFolder() const;
    double activeStart() const;
    QString activeMode() const;
    bool isActive() const { return !activeFolder().isEmpty(); }
    const QString& rootPath() const { return m_root; }
    // How messages name the runs' folder: "WiFi6E-Test on the Desktop", or its path where
    // there is no Desktop folder.
    QString rootText() const;
    // Where the zip goes, as messages name it: "the Desktop", or the folder's path.
    QString zipPlace() const;

    QCoro::Task<void> start();
    QCoro::Task<void> stop();
    QCoro::Task<void> cancel();
    QCoro::Task<void> zip();
    void refreshRuns();
    // Shows the WiFi6E-Test folder selected in the file manager.
    void showRoot();
    // Reads the active run's start snapshot back from its folder; an unreadable file
    // leaves it as it was.
    void readBefore();

    // "Model Name (Model Identifier)" from system_profiler.
    QCoro::Task<QString> macModel();
    // "15.3.1 (build)", the patch left out when it is 0.
    QCoro::Task<QString> macOS();

    // Minutes of system log to collect: the walk rounded up, plus 10, at least 30; 30 too
    // when the stored start is not a time a start could have written.
    static int collectMinutes(double start, const QDateTime& end);
    // "Test running (6E Off): 12:05"; before the start, or with an unusable one, 0:00.
    static QString elapsedText(double start, const QString& mode, const QDateTime& now);
    // "1:01" for 61 seconds; negative counts as 0.
    static QString stamp(qint64 milliseconds);
    // "WiFi6E-Test-Front-Desk-Mac-2026-01-04.zip": the computer name as one safe file-name
    // component ("Mac" when there is none left).
    static QString zipName(const QString& computerName, const QDate& day);
    // "/bin/zsh -c '<script>' zsh '<arg>' … 2>&1", every word quoted.
    static QString scriptCommand(const QString& script, const QStringList& args);
    // Why the stored run folder can't be used, or none.
    static std::optional<QString> folderProblem(const QString& folder, const QString& root);
    // Whether `name` is of the form runFolderName gives.
    static bool isRunFolderName(const QString& name);

    // Ends the work a failure escaped from (a page's task), with `failure` shown where
    // this state's outcome is and nothing left busy.
    void workFailed(const QString& failure);

signals:
    void changed();

private:
    void setOutput(const QString& output);
    void setFlag(bool& flag, bool value);
    void clearActiveFolder();
    void onProgress(const QString& chunk);
    QString userName() const;

    CommandRunner& m_runner;
    UserDefaults& m_defaults;
    Sources m_sources;
    QString m_root;
    WiFiRoam::Details m_details;
    bool m_running = false;
    bool m_collecting = false;
    bool m_cancelling = false;
    WiFiRoam::Info m_before;
    QString m_output;
    QList<QUrl> m_runs;
    std::optional<QString> m_status;
    QDateTime m_collectStart;
    QString m_collectRun;
};
