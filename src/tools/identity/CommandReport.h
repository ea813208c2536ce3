#pragma once

#include "exec/CommandRunner.h"

#include <QList>
#include <QObject>

// Runs a fixed list of commands one after another and gathers their output into one
// plain-text report, a "== title ==" section per command.
class CommandReport : public QObject {
    Q_OBJECT

public:
    struct Step {
        QString title;
        QString path;
        QStringList args;
        bool admin = false; // run as root through the admin helper
    };

    explicit CommandReport(CommandRunner& runner, QObject* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    bool running() const { return m_running; }
    // Whether a step of the last run could not be started at all (its command is missing),
    // so the report says nothing about the Mac.
    bool unstarted() const { return m_unstarted; }

    // Every step gets its section, whatever its exit status; nothing stops the run.
    QCoro::Task<void> run(QList<Step> steps);

    // The root command line of a step: every word quoted for /bin/sh, error stream joined.
    static QString adminCommandLine(const Step& step);

    // Ends the work a failure escaped from (a page's task), with `failure` shown where
    // this state's outcome is and nothing left busy.
    void workFailed(const QString& failure);

signals:
    // After the text or the running flag changed.
    void changed();

private:
    void setRunning(bool running);

    CommandRunner& m_runner;
    QString m_text;
    bool m_running = false;
    bool m_unstarted = false;
};
