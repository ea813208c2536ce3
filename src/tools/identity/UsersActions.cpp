#include "tools/identity/UsersActions.h"

#include "exec/Shell.h"
#include "tools/identity/FileVaultOperations.h"
#include "tools/identity/FileVaultSupport.h"
#include "tools/identity/UsersSupport.h"

#include <QRegularExpression>

namespace {

bool holdsLineBreak(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == 0x0A || u == 0x0D || u == 0x0B || u == 0x0C || u == 0x85 || u == 0x2028 || u == 0x2029)
            return true;
    }
    return false;
}

const LocalUser* find(const QList<LocalUser>& users, const QString& name) {
    for (const LocalUser& u : users)
        if (u.name == name)
            return &u;
    return nullptr;
}

qsizetype count(const QList<LocalUser>& users, bool LocalUser::*flag) {
    return std::count_if(users.begin(), users.end(), [flag](const LocalUser& u) { return u.*flag; });
}

} // namespace

UsersActions::UsersActions(CommandRunner& runner, QObject* parent)
    : QObject(parent), m_signedInUser(FileVaultOperations::currentUserName()), m_runner(runner) {}

void UsersActions::setUsers(const QList<LocalUser>& users) {
    if (users == m_users)
        return;
    m_users = users;
    emit changed();
}

void UsersActions::setSelected(const std::optional<QString>& name) {
    if (name == m_selected)
        return;
    m_selected = name;
    emit changed();
}

void UsersActions::setAction(const std::optional<Action>& action) {
    if (action == m_action)
        return;
    m_action = action;
    emit changed();
}

void UsersActions::setLoading(bool value) {
    if (value == m_loading)
        return;
    m_loading = value;
    emit changed();
}

QList<LocalUser> UsersActions::tokenAdmins() const {
    QList<LocalUser> result;
    for (const LocalUser& u : m_users)
        if (u.isAdmin && u.hasToken)
            result.append(u);
    return result;
}

void UsersActions::clearFields() {
    setAdminPassword(QString());
    setPassword(QString());
    setPasswordAgain(QString());
    setNewShort(QString());
    setNewFull(QString());
    setNewIsAdmin(false);
    setKeepHome(true);
}

void UsersActions::setBusy(bool value) {
    if (value == m_busy)
        return;
    m_busy = value;
    emit changed();
}

void UsersActions::setOutput(const QString& text) {
    if (text == m_output)
        return;
    m_output = text;
    emit changed();
}

void UsersActions::setAdminUser(const QString& user) {
    if (user == m_adminUser)
        return;
    m_adminUser = user;
    emit changed();
}

void UsersActions::setAdminPassword(const QString& password) {
    if (password == m_adminPassword)
        return;
    m_adminPassword = password;
    emit changed();
}

void UsersActions::setPassword(const QString& password) {
    if (password == m_password)
        return;
    m_password = password;
    emit changed();
}

void UsersActions::setPasswordAgain(const QString& password) {
    if (password == m_passwordAgain)
        return;
    m_passwordAgain = password;
    emit changed();
}

void UsersActions::setNewShort(const QString& name) {
    if (name == m_newShort)
        return;
    m_newShort = name;
    emit changed();
}

void UsersActions::setNewFull(const QString& name) {
    if (name == m_newFull)
        return;
    m_newFull = name;
    emit changed();
}

void UsersActions::setNewIsAdmin(bool admin) {
    if (admin == m_newIsAdmin)
        return;
    m_newIsAdmin = admin;
    emit changed();
}

void UsersActions::setKeepHome(bool keep) {
    if (keep == m_keepHome)
        return;
    m_keepHome = keep;
    emit changed();
}

void UsersActions::setSignedInUser(const QString& name) {
    if (name == m_signedInUser)
        return;
    m_signedInUser = name;
    emit changed();
}

std::optional<LocalUser> UsersActions::current() const {
    if (!m_selected)
        return std::nullopt;
    if (const LocalUser* user = find(m_users, *m_selected))
        return *user;
    return std::nullopt;
}

QString UsersActions::command(Action which, const std::optional<LocalUser>& user) const {
    const QString name = user ? user->name : QStringLiteral("<user>");
    switch (which) {
    case Action::add:
        return QStringLiteral("sysadminctl -addUser ") +
               (m_newShort.isEmpty() ? QStringLiteral("<short name>") : m_newShort) +
               QStringLiteral(" -fullName … -password -") +
               (m_newIsAdmin ? QStringLiteral(" -admin") : QString()) + QStringLiteral(" -adminUser ") +
               m_adminUser + QStringLiteral(" -adminPassword -");
    case Action::reset:
        return QStringLiteral("sysadminctl -resetPasswordFor ") + name +
               QStringLiteral(" -newPassword - -adminUser ") + m_adminUser +
               QStringLiteral(" -adminPassword -");
    case Action::token:
        return QStringLiteral("sysadminctl -secureToken") + (user && user->hasToken ? "Off" : "On") +
               QLatin1Char(' ') + name + QStringLiteral(" -password - -adminUser ") + m_adminUser +
               QStringLiteral(" -adminPassword -");
    case Action::admin:
        return QStringLiteral("dseditgroup -o edit -") + (user && user->isAdmin ? "d" : "a") +
               QLatin1Char(' ') + name + QStringLiteral(" -t user admin");
    case Action::remove:
        return QStringLiteral("sysadminctl -deleteUser ") + name +
               (m_keepHome ? QStringLiteral(" -keepHome") : QString());
    }
    return {};
}

QCoro::Task<void> UsersActions::refresh() {
    const quint64 load = ++m_loadsStarted;
    setLoading(true);
    const UsersSupport::Accounts loaded = co_await UsersSupport::load(m_runner);
    if (load != m_loadsStarted)
        co_return; // a newer load is under way and decides
    m_unreadable = loaded.unreadable;
    setUsers(loaded.users);
    setLoading(false);
    const QList<LocalUser> approvers = tokenAdmins();
    const bool kept = std::any_of(approvers.begin(), approvers.end(),
                                  [this](const LocalUser& u) { return u.name == m_adminUser; });
    if (!kept && !approvers.isEmpty())
        setAdminUser(approvers.first().name);
}

QCoro::Task<FileVaultSupport::PasswordCheck> UsersActions::verify(QString user, QString secret) {
    co_return co_await FileVaultSupport::verifyLocalPasswordDetached(user, secret);
}

void UsersActions::report(const QString& title, const ShellResult& result, bool verified,
                          const QString& detail) {
    static const QRegularExpression prefix(QStringLiteral("^.*sysadminctl\\[\\d+:\\d+\\] "));
    QStringList log;
    for (QString line : result.combined().split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const auto m = prefix.match(line);
        if (m.hasMatch())
            line.remove(m.capturedStart(), m.capturedLength());
        if (!line.startsWith(QLatin1String("---")))
            log.append(line);
    }
    setOutput(QStringLiteral("== ") + title + QStringLiteral(" ==\n") +
              (verified ? QStringLiteral("Done: ") : QStringLiteral("Didn't work: ")) + detail +
              QStringLiteral("\n\n") + log.join(QLatin1Char('\n')));
}

QCoro::Task<void> UsersActions::run(Action which) {
    if (m_inFlight)
        co_return;
    m_inFlight = true;
    try {
        co_await runChecked(which);
    } catch (...) {
        m_inFlight = false;
        throw;
    }
    m_inFlight = false;
}

QCoro::Task<void> UsersActions::runChecked(Action which) {
    const std::optional<LocalUser> user = current();
    // Every change, admin rights and deletion included, needs a Secure Token admin's approval.
    if (m_adminPassword.isEmpty()) {
        setOutput(QStringLiteral("Enter ") + m_adminUser + QStringLiteral("'s password to approve this."));
        co_return;
    }
    const FileVaultSupport::PasswordCheck approval = co_await verify(m_adminUser, m_adminPassword);
    if (approval != FileVaultSupport::PasswordCheck::matches) {
        setOutput(approval == FileVaultSupport::PasswordCheck::unchecked
                      ? FileVaultSupport::uncheckedText(m_adminUser)
                      : QStringLiteral("That isn't ") + m_adminUser +
                            QStringLiteral("'s password. Nothing was changed."));
        co_return;
    }
    const bool needsPassword = which == Action::add || which == Action::reset || which == Action::token;
    if (needsPassword) {
        if (m_password.isEmpty()) {
            setOutput(QStringLiteral("Enter the password."));
            co_return;
        }
        if (holdsLineBreak(m_password) || holdsLineBreak(m_adminPassword)) {
            setOutput(QStringLiteral("Passwords can't contain line breaks."));
            co_return;
        }
    }
    if ((which == Action::add || which == Action::reset) && m_password != m_passwordAgain) {
        setOutput(QStringLiteral("The two passwords don't match."));
        co_return;
    }
    setBusy(true);
    const bool ran = co_await runAction(which, user);
    if (ran) {
        setAdminPassword(QString());
        setPassword(QString());
        setPasswordAgain(QString());
    }
    setBusy(false);
}

QCoro::Task<bool> UsersActions::runAction(Action which, std::optional<LocalUser> user) {
    if (which != Action::add && !user)
        co_return false;
    bool ran = false;
    switch (which) {
    case Action::add:
        ran = co_await runAdd();
        break;
    case Action::reset:
        ran = co_await runReset(*user);
        break;
    case Action::token:
        ran = co_await runToken(*user);
        break;
    case Action::admin:
        ran = co_await runAdmin(*user);
        break;
    case Action::remove:
        ran = co_await runRemove(*user);
        break;
    }
    co_return ran;
}

QStringList UsersActions::secrets() const {
    return {m_password, m_adminPassword};
}

QCoro::Task<bool> UsersActions::runAdd() {
    static const QRegularExpression shortName(QStringLiteral("^[a-z_][a-z0-9_.-]{0,31}$"));
    if (!shortName.match(m_newShort).hasMatch()) {
        setOutput(QStringLiteral("Short names use lowercase letters, numbers, dot, dash and underscore, and "
                                 "start with a letter."));
        co_return false;
    }
    if (find(m_users, m_newShort)) {
        setOutput(m_newShort + QStringLiteral(" already exists."));
        co_return false;
    }
    const QString shortCopy = m_newShort;
    const QString line =
        QStringLiteral("/usr/sbin/sysadminctl -addUser ") + Shell::quote(m_newShort) +
        QStringLiteral(" -fullName ") + Shell::quote(m_newFull.isEmpty() ? m_newShort : m_newFull) +
        QStringLiteral(" -password -") + (m_newIsAdmin ? QStringLiteral(" -admin") : QString()) +
        QStringLiteral(" -adminUser ") + Shell::quote(m_adminUser) + QStringLiteral(" -adminPassword - 2>&1");
    const ShellResult result = co_await FileVaultSupport::runRootLines(line, secrets(), m_runner);
    const bool works = co_await verify(shortCopy, m_password) == FileVaultSupport::PasswordCheck::matches;
    co_await refresh();
    const LocalUser* added = find(m_users, shortCopy);
    const QString detail =
        works
            ? shortCopy + QStringLiteral(" can log in. Secure Token: ") +
                  (added && added->hasToken ? QStringLiteral("yes") : QStringLiteral("no")) + QLatin1Char('.')
            : shortCopy + QStringLiteral(" can't log in with that password.");
    report(QStringLiteral("Add ") + shortCopy, result, works, detail);
    if (works) {
        setAction(std::nullopt);
        setSelected(shortCopy);
    }
    co_return true;
}

QCoro::Task<bool> UsersActions::runReset(LocalUser user) {
    const QString name = user.name;
    const QString line = QStringLiteral("/usr/sbin/sysadminctl -resetPasswordFor ") + Shell::quote(name) +
                         QStringLiteral(" -newPassword - -adminUser ") + Shell::quote(m_adminUser) +
                         QStringLiteral(" -adminPassword - 2>&1");
    const ShellResult result = co_await FileVaultSupport::runRootLines(line, secrets(), m_runner);
    const bool works = co_await verify(name, m_password) == FileVaultSupport::PasswordCheck::matches;
    report(QStringLiteral("Reset password for ") + name, result, works,
           works ? QStringLiteral("The new password works.")
                 : QStringLiteral("The new password doesn't work. The log below says why."));
    if (works)
        setAction(std::nullopt);
    co_return true;
}

QCoro::Task<bool> UsersActions::runToken(LocalUser user) {
    const QString name = user.name;
    // Without another holder nobody could approve changes or unlock FileVault afterwards.
    if (user.hasToken && count(m_users, &LocalUser::hasToken) < 2) {
        setOutput(name + QStringLiteral(" is the only Secure Token user, so its token can't be removed."));
        co_return false;
    }
    const FileVaultSupport::PasswordCheck current = co_await verify(name, m_password);
    if (current != FileVaultSupport::PasswordCheck::matches) {
        setOutput(current == FileVaultSupport::PasswordCheck::unchecked
                      ? FileVaultSupport::uncheckedText(name)
                      : QStringLiteral("That isn't ") + name +
                            QStringLiteral("'s current password. Nothing was changed."));
        co_return false;
    }
    const bool before = user.hasToken;
    const QString line = QStringLiteral("/usr/sbin/sysadminctl -secureToken") + (before ? "Off" : "On") +
                         QLatin1Char(' ') + Shell::quote(name) + QStringLiteral(" -password - -adminUser ") +
                         Shell::quote(m_adminUser) + QStringLiteral(" -adminPassword - 2>&1");
    const ShellResult result = co_await FileVaultSupport::runRootLines(line, secrets(), m_runner);
    co_await refresh();
    const LocalUser* after = find(m_users, name);
    const bool now = after && after->hasToken;
    report(QStringLiteral("Secure Token ") + (before ? "off" : "on") + QStringLiteral(" for ") + name, result,
           now != before, QStringLiteral("Secure Token is now ") + (now ? "on" : "off") + QLatin1Char('.'));
    if (now != before)
        setAction(std::nullopt);
    co_return true;
}

QCoro::Task<bool> UsersActions::runAdmin(LocalUser user) {
    const QString name = user.name;
    const bool before = user.isAdmin;
    if (before && count(m_users, &LocalUser::isAdmin) < 2) {
        setOutput(name + QStringLiteral(" is the only admin. Make someone else an admin first."));
        co_return false;
    }
    const QString line = QStringLiteral("/usr/sbin/dseditgroup -o edit -") + (before ? "d" : "a") +
                         QLatin1Char(' ') + Shell::quote(name) + QStringLiteral(" -t user admin 2>&1");
    QCoro::Task<ShellResult> change = m_runner.runAsAdmin(line);
    const ShellResult result = co_await std::move(change);
    co_await refresh();
    const LocalUser* after = find(m_users, name);
    const bool now = after && after->isAdmin;
    report(QStringLiteral("Make ") + name + (before ? " standard" : " admin"), result, now != before,
           name + QStringLiteral(" is now ") + (now ? "an admin" : "a standard user") + QLatin1Char('.'));
    if (now != before)
        setAction(std::nullopt);
    co_return true;
}

QCoro::Task<bool> UsersActions::runRemove(LocalUser user) {
    const QString name = user.name;
    if (name == m_signedInUser) {
        setOutput(QStringLiteral("You can't delete the account you're logged in as."));
        co_return false;
    }
    if (user.isAdmin && count(m_users, &LocalUser::isAdmin) < 2) {
        setOutput(name + QStringLiteral(" is the only admin, so it can't be deleted."));
        co_return false;
    }
    if (user.hasToken && count(m_users, &LocalUser::hasToken) < 2) {
        setOutput(name + QStringLiteral(" is the only Secure Token user, so it can't be deleted."));
        co_return false;
    }
    const QString line = QStringLiteral("/usr/sbin/sysadminctl -deleteUser ") + Shell::quote(name) +
                         (m_keepHome ? QStringLiteral(" -keepHome") : QString()) + QStringLiteral(" 2>&1");
    QCoro::Task<ShellResult> change = m_runner.runAsAdmin(line);
    const ShellResult result = co_await std::move(change);
    co_await refresh();
    const bool gone = !find(m_users, name);
    report(QStringLiteral("Delete ") + name, result, gone,
           name + (gone ? QStringLiteral(" is gone.") : QStringLiteral(" still exists.")));
    if (gone) {
        setAction(std::nullopt);
        setSelected(std::nullopt);
    }
    co_return true;
}

void UsersActions::workFailed(const QString& failure) {
    if (m_loading)
        m_unreadable = failure;
    else
        m_output = failure;
    m_loading = false;
    m_busy = false;
    emit changed();
}
