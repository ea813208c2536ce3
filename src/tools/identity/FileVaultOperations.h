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

    explicit FileVaultOperations(QString kickstart, CommandRunner& runner = CommandRunner::shell(),
                                 Opener opener = {}, QObject* parent = nullptr);

    QList<CryptoUser> users;
    QString statusLine;
    QString authUser;
    QString authPassword;
    QString targetUser;
    QString targetPassword;
    QString output;
    bool busy = false;
    std::optional<QString> recoveryKey;
    const QString kickstart;

    // The crypto users, in order, that are local accounts able to log in.
    QList<CryptoUser> loginUsers() const;

    QCoro::Task<void> refresh();
    QCoro::Task<bool> checkAuth(bool strictPassword);
    QCoro::Task<bool> checkTarget();
    QCoro::Task<void> finish(QString title, ShellResult result, bool clearTarget);

    QCoro::Task<void> authRestart();
    QCoro::Task<void> addUser();
    QCoro::Task<void> removeUser();
    QCoro::Task<void> resync();
    QCoro::Task<void> rotateKey();
    void openDisableInTerminal();
    QCoro::Task<void> enableRemoteManagement();

    // The user running the application, by short name.
    static QString currentUserName();

signals:
    void changed();

private:
    ConfigDict authorizingPlist() const;
    ConfigDict addingPlist() const;
    QString removeCommand() const;
    void setBusy(bool value);

    CommandRunner& m_runner;
    Opener m_opener;
};
