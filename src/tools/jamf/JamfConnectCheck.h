#pragma once

#include "model/CheckRow.h"

#include "exec/CommandRunner.h"

#include <QObject>

// The Jamf Connect check, all as the user: the app, the login window, where its
// settings come from, its launch agents and the signed-in state; and the last hour
// of its own log entries.
class JamfConnectCheck : public QObject {
    Q_OBJECT
public:
    // Where the Mac's files are read; tests point them at a folder of their own.
    struct Places {
        QString root;     // prefix of /Applications and /Library
        QString home;     // the user's home folder
        QString userName; // the short login name
        uint uid = 0;
    };
    static constexpr const char* logPredicate = "subsystem BEGINSWITH \"com.jamf.connect\"";

    explicit JamfConnectCheck(CommandRunner& runner, QObject* parent = nullptr);
    JamfConnectCheck(CommandRunner& runner, Places places, QObject* parent = nullptr);

    const QList<CheckRow>& rows() const { return m_rows; }
    bool running() const { return m_running; }
    const QString& logs() const { return m_logs; }

    QCoro::Task<void> run();
    QCoro::Task<void> showLogs();

    // Ends the work a failure escaped from (a page's task), with `failure` shown where
    // this state's outcome is and nothing left busy.
    void workFailed(const QString& failure);

signals:
    void changed();

private:
    CommandRunner& m_runner;
    Places m_places;
    QList<CheckRow> m_rows;
    bool m_running = false;
    QString m_logs;
};
