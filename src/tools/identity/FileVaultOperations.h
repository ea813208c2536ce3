#pragma once

#include "exec/CommandRunner.h"
#include "model/ConfigDict.h"
#include "tools/identity/CryptoUser.h"

#include <QObject>
#include <QUrl>

#include <functional>
#include <optional>

// The state and the actions behind the FileVault page. Every action checks first, runs
// its command, reports into `output` and reads the status again; no password ever goes
// on a command line, and typed passwords are cleared after each command.
class FileVaultOperations : public QObject {
    Q_OBJECT

public:
    using Opener = std::function<void(const QUrl&)>;

    explicit FileVaultOperations(QString kickstart, CommandRunner& runner, Opener opener = {},
                                 QObject* parent = nullptr);

    // Written by refresh.
    const QList<CryptoUser>& users() const { return m_users; }
    const QString& statusLine() const { return m_statusLine; }
    // The authorizing FileVault user; refresh may replace it with the first login user.
    const QString& authUser() const { return m_authUser; }
    void setAuthUser(const QString& user);
    // Their password or a recovery key; cleared after every action that ran a command.
    const QString& authPassword() const { return m_authPassword; }
    void setAuthPassword(const QString& password);
    // The user an action is aimed at; empty means none.
    const QString& targetUser() const { return m_targetUser; }
    void setTargetUser(const QString& user);
    // The target's current login password; cleared after enable and resync.
    const QString& targetPassword() const { return m_targetPassword; }
    void setTargetPassword(const QString& password);
    // The check messages and action reports, each replacing the whole text.
    const QString& output() const { return m_output; }
    // True while an action's command and its refresh run.
    bool busy() const { return m_busy; }
    // The new personal recovery key after a successful rotation; the page dismisses it.
    const std::optional<QString>& recoveryKey() const { return m_recoveryKey; }
    void setRecoveryKey(const std::optional<QString>& key);
    // The program that enableRemoteManagement runs.
    const QString& kickstart() const { return m_kickstart; }

    // The crypto users, in order, that are local accounts able to log in.
    QList<CryptoUser> loginUsers() const;

    QCoro::Task<void> refresh();
    QCoro::Task<bool> checkAuth(bool strictPassword);
    QCoro::Task<bool> checkTarget();
    // Both checks with their passwords, then that the two are different people; `samePerson`
    // is the output when they are not.
    QCoro::Task<bool> checkAuthAndTarget(QString samePerson);
    QCoro::Task<void> finish(QString title, ShellResult result, bool clearTarget);

    QCoro::Task<void> authRestart();
    QCoro::Task<void> addUser();
    QCoro::Task<void> removeUser();
    QCoro::Task<void> resync();
    QCoro::Task<void> rotateKey();
    void openDisableInTerminal();
    QCoro::Task<void> enableRemoteManagement();

    // `text` with `key`, and anything shaped like a personal recovery key, hidden.
    static QString maskedRecoveryKeys(QString text, const std::optional<QString>& key);

    // The user running the application, by short name.
    static QString currentUserName();

    // Ends the work a failure escaped from (a page's task), with `failure` shown where
    // this state's outcome is and nothing left busy.
    void workFailed(const QString& failure);

signals:
    // After any of the values above changed; views read what they show again.
    void changed();

private:
    ConfigDict authorizingPlist() const;
    ConfigDict addingPlist() const;
    QString removeCommand() const;
    void setUsers(const QList<CryptoUser>& users);
    void setStatusLine(const QString& line);
    void setOutput(const QString& text);
    void setBusy(bool value);

    QList<CryptoUser> m_users;
    QString m_statusLine;
    QString m_authUser;
    QString m_authPassword;
    QString m_targetUser;
    QString m_targetPassword;
    QString m_output;
    bool m_busy = false;
    std::optional<QString> m_recoveryKey;
    const QString m_kickstart;
    CommandRunner& m_runner;
    Opener m_opener;
};
