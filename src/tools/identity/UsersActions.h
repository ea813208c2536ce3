#pragma once

#include "exec/CommandRunner.h"
#include "tools/identity/LocalUser.h"

#include <QObject>

#include <optional>

// The state and the account changes behind the Local users page. Every change runs as root
// with its passwords handed over as lines of a private file, and is judged by reading the
// system again, never by the tool's exit status.
class UsersActions : public QObject {
    Q_OBJECT

public:
    enum class Action { add, reset, token, admin, remove };

    explicit UsersActions(CommandRunner& runner = CommandRunner::shell(), QObject* parent = nullptr);

    QList<LocalUser> users;
    std::optional<QString> selected;
    std::optional<Action> action;
    bool busy = false;
    QString output;
    QString adminUser;
    QString adminPassword;
    QString password;
    QString passwordAgain;
    QString newShort;
    QString newFull;
    bool newIsAdmin = false;
    bool keepHome = false;
    // The account running the application, which can never be deleted from here.
    QString signedInUser;

    std::optional<LocalUser> current() const;

    // What the form shows of the command: no paths, no quoting, never a password.
    QString command(Action action, const std::optional<LocalUser>& user) const;
    QCoro::Task<void> run(Action action);
    QCoro::Task<void> refresh();
    QCoro::Task<bool> verify(QString user, QString password);
    void report(const QString& title, const ShellResult& result, bool verified, const QString& detail);

signals:
    void changed();

private:
    QCoro::Task<bool> runAction(Action action, std::optional<LocalUser> user);
    void setBusy(bool value);

    CommandRunner& m_runner;
};
