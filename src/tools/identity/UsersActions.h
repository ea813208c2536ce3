#pragma once

#include "exec/CommandRunner.h"
#include "tools/identity/FileVaultSupport.h"
#include "tools/identity/LocalUser.h"

#include <QObject>

#include <optional>

// The state and the account changes behind the Local users page. Every change runs as root
// with its passwords handed over as lines of its standard input, and is judged by reading the
// system again, never by the tool's exit status.
class UsersActions : public QObject {
    Q_OBJECT

public:
    enum class Action { add, reset, token, admin, remove };
    Q_ENUM(Action)

    explicit UsersActions(CommandRunner& runner, QObject* parent = nullptr);

    // The accounts as last loaded by refresh.
    const QList<LocalUser>& users() const { return m_users; }
    // The short name of the selected account.
    const std::optional<QString>& selected() const { return m_selected; }
    void setSelected(const std::optional<QString>& name);
    // The action whose form is open; none when no form is.
    const std::optional<Action>& action() const { return m_action; }
    void setAction(const std::optional<Action>& action);
    // True while refresh waits for the accounts.
    bool loading() const { return m_loading; }
    // Why the last refresh could not read the accounts; none when it read them.
    const std::optional<QString>& unreadable() const { return m_unreadable; }
    // True while a change runs.
    bool busy() const { return m_busy; }
    // The last guard message or report.
    const QString& output() const { return m_output; }
    void setOutput(const QString& text);
    // The approving admin and their password (every change).
    const QString& adminUser() const { return m_adminUser; }
    void setAdminUser(const QString& user);
    const QString& adminPassword() const { return m_adminPassword; }
    void setAdminPassword(const QString& password);
    // The account's password, new or current, and its repetition (add, reset).
    const QString& password() const { return m_password; }
    void setPassword(const QString& password);
    const QString& passwordAgain() const { return m_passwordAgain; }
    void setPasswordAgain(const QString& password);
    // The new account (add).
    const QString& newShort() const { return m_newShort; }
    void setNewShort(const QString& name);
    const QString& newFull() const { return m_newFull; }
    void setNewFull(const QString& name);
    bool newIsAdmin() const { return m_newIsAdmin; }
    void setNewIsAdmin(bool admin);
    // Delete: keep the home folder.
    bool keepHome() const { return m_keepHome; }
    void setKeepHome(bool keep);
    // The account running the application, which can never be deleted from here.
    const QString& signedInUser() const { return m_signedInUser; }
    void setSignedInUser(const QString& name);

    std::optional<LocalUser> current() const;
    // The admins that hold a Secure Token, in list order: who can approve a change.
    QList<LocalUser> tokenAdmins() const;
    // Empties the passwords and the new account's names, unticks "Administrator" and
    // ticks "keep the home folder"; the approver, selection, action and output stay.
    void clearFields();

    // What the form shows of the command: no paths, no quoting, never a password.
    QString command(Action action, const std::optional<LocalUser>& user) const;
    QCoro::Task<void> run(Action action);
    QCoro::Task<void> refresh();
    QCoro::Task<FileVaultSupport::PasswordCheck> verify(QString user, QString password);
    void report(const QString& title, const ShellResult& result, bool verified, const QString& detail);

    // Ends the work a failure escaped from (a page's task), with `failure` shown where
    // this state's outcome is and nothing left busy.
    void workFailed(const QString& failure);

signals:
    // After any of the values above changed; views read what they show again.
    void changed();

private:
    // Each runs one change once run's checks passed; false when a guard of its own stopped
    // it before any command ran, so the typed passwords stay.
    QCoro::Task<bool> runAction(Action action, std::optional<LocalUser> user);
    QCoro::Task<bool> runAdd();
    QCoro::Task<bool> runReset(LocalUser user);
    QCoro::Task<bool> runToken(LocalUser user);
    QCoro::Task<bool> runAdmin(LocalUser user);
    QCoro::Task<bool> runRemove(LocalUser user);
    // The secrets handed over for add, reset and token: the password, then the approver's.
    QStringList secrets() const;
    void setUsers(const QList<LocalUser>& users);
    void setBusy(bool value);
    void setLoading(bool value);
    QCoro::Task<void> runChecked(Action action);

    QList<LocalUser> m_users;
    std::optional<QString> m_selected;
    std::optional<Action> m_action;
    bool m_loading = false;
    std::optional<QString> m_unreadable;
    bool m_busy = false;
    // Set from the first check of a change to its end, so two changes never overlap.
    bool m_inFlight = false;
    // Every load is numbered; only the newest started one may set the list, so a read
    // that began before a change never replaces the list read after it.
    quint64 m_loadsStarted = 0;
    QString m_output;
    QString m_adminUser;
    QString m_adminPassword;
    QString m_password;
    QString m_passwordAgain;
    QString m_newShort;
    QString m_newFull;
    bool m_newIsAdmin = false;
    bool m_keepHome = true;
    QString m_signedInUser;
    CommandRunner& m_runner;
};
