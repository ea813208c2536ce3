#pragma once

#include "exec/CommandRunner.h"

#include <QObject>
#include <QString>
#include <QStringList>

// The five repairs of the Resets tool and the text of the last one. Two run as root
// (DNS flush, Spotlight rebuild), three as the user; one runs at a time.
class Resets : public QObject {
    Q_OBJECT
public:
    static const QString lsregister;

    // The folders under which getconf's per-user cache folder must lie; tests use their own.
    static QStringList systemCacheRoots();

    explicit Resets(CommandRunner& runner, QStringList cacheRoots = systemCacheRoots(),
                    QObject* parent = nullptr);

    const QString& output() const { return m_output; }
    bool busy() const { return m_busy; }

    QCoro::Task<void> flushDNS();
    QCoro::Task<void> rebuildLaunchServices();
    QCoro::Task<void> clearIcons();
    QCoro::Task<void> rebuildSpotlight();
    QCoro::Task<void> restartDockAndFinder();

    // A result under its title: the trimmed output, "Done." for none, and a failure
    // line before it for a non-zero exit.
    static QString report(const QString& title, const ShellResult& result);
    // Whether getconf named a folder under one of `roots`, also once ".." is resolved.
    static bool isUserCacheDir(const QString& dir, const QStringList& roots);

    // Ends the work a failure escaped from (a page's task), with `failure` shown where
    // this state's outcome is and nothing left busy.
    void workFailed(const QString& failure);

signals:
    // After the output or the busy flag changed.
    void changed();

private:
    QCoro::Task<void> admin(QString title, QString command);
    void setOutput(const QString& text);
    void setBusy(bool busy);

    CommandRunner& m_runner;
    QStringList m_cacheRoots;
    QString m_output;
    bool m_busy = false;
};
