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
    : QObject(parent), signedInUser(FileVaultOperations::currentUserName()), m_runner(runner) {}

std::optional<LocalUser> UsersActions::current() const {
    if (!selected)
        return std::nullopt;
    if (const LocalUser* user = find(users, *selected))
        return *user;
    return std::nullopt;
}

QString UsersActions::command(Action which, const std::optional<LocalUser>& user) const {
    const QString name = user ? user->name : QStringLiteral("<user>");
    switch (which) {
    case Action::add:
        return QStringLiteral("sysadminctl -addUser ") +
               (newShort.isEmpty() ? QStringLiteral("<short name>") : newShort) +
               QStringLiteral(" -fullName … -password -") +
               (newIsAdmin ? QStringLiteral(" -admin") : QString()) + QStringLiteral(" -adminUser ") +
               adminUser + QStringLiteral(" -adminPassword -");
    case Action::reset:
        return QStringLiteral("sysadminctl -resetPasswordFor ") + name +
               QStringLiteral(" -newPassword - -adminUser ") + adminUser +
               QStringLiteral(" -adminPassword -");
    case Action::token:
        return QStringLiteral("sysadminctl -secureToken") + (user && user->hasToken ? "Off" : "On") +
               QLatin1Char(' ') + name + QStringLiteral(" -password - -adminUser ") + adminUser +
               QStringLiteral(" -adminPassword -");
    case Action::admin:
        return QStringLiteral("dseditgroup -o edit -") + (user && user->isAdmin ? "d" : "a") +
               QLatin1Char(' ') + name + QStringLiteral(" -t user admin");
    case Action::remove:
        return QStringLiteral("sysadminctl -deleteUser ") + name +
               (keepHome ? QStringLiteral(" -keepHome") : QString());
    }
    return {};
}

void UsersActions::setBusy(bool value) {
    busy = value;
    emit changed();
}

QCoro::Task<void> UsersActions::refresh() {
    users = co_await UsersSupport::load(m_runner);
    emit changed();
}

QCoro::Task<bool> UsersActions::verify(QString user, QString secret) {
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
    output = QStringLiteral("== ") + title + QStringLiteral(" ==\n") +
             (verified ? QStringLiteral("Done: ") : QStringLiteral("Didn't work: ")) + detail +
             QStringLiteral("\n\n") + log.join(QLatin1Char('\n'));
    emit changed();
}

QCoro::Task<void> UsersActions::run(Action which) {
    const std::optional<LocalUser> user = current();
    const bool needsApproval = which == Action::add || which == Action::reset || which == Action::token;
    const auto stop = [this](const QString& message) {
        output = message;
        emit changed();
    };
    if (needsApproval) {
        if (adminPassword.isEmpty()) {
            stop(QStringLiteral("Enter ") + adminUser + QStringLiteral("'s password to approve this."));
            co_return;
        }
        const bool approved = co_await verify(adminUser, adminPassword);
        if (!approved) {
            stop(QStringLiteral("That isn't ") + adminUser +
                 QStringLiteral("'s password. Nothing was changed."));
            co_return;
        }
        if (password.isEmpty()) {
            stop(QStringLiteral("Enter the password."));
            co_return;
        }
        if (holdsLineBreak(password) || holdsLineBreak(adminPassword)) {
            stop(QStringLiteral("Passwords can't contain line breaks."));
            co_return;
        }
    }
    if ((which == Action::add || which == Action::reset) && password != passwordAgain) {
        stop(QStringLiteral("The two passwords don't match."));
        co_return;
    }
    setBusy(true);
    const bool ran = co_await runAction(which, user);
    if (ran) {
        adminPassword.clear();
        password.clear();
        passwordAgain.clear();
    }
    setBusy(false);
}

QCoro::Task<bool> UsersActions::runAction(Action which, std::optional<LocalUser> user) {
    const auto stop = [this](const QString& message) {
        output = message;
        emit changed();
    };
    const QString approver = Shell::quote(adminUser);
    const QStringList secrets{password, adminPassword};

    if (which == Action::add) {
        static const QRegularExpression shortName(QStringLiteral("^[a-z_][a-z0-9_.-]{0,31}$"));
        if (!shortName.match(newShort).hasMatch()) {
            stop(QStringLiteral("Short names use lowercase letters, numbers, dot, dash and underscore, and "
                                "start with a letter."));
            co_return false;
        }
        if (find(users, newShort)) {
            stop(newShort + QStringLiteral(" already exists."));
            co_return false;
        }
        const QString shortCopy = newShort;
        const QString line =
            QStringLiteral("/usr/sbin/sysadminctl -addUser ") + Shell::quote(newShort) +
            QStringLiteral(" -fullName ") + Shell::quote(newFull.isEmpty() ? newShort : newFull) +
            QStringLiteral(" -password -") + (newIsAdmin ? QStringLiteral(" -admin") : QString()) +
            QStringLiteral(" -adminUser ") + approver + QStringLiteral(" -adminPassword - < %PLIST% 2>&1");
        const ShellResult result = co_await FileVaultSupport::runRootLines(line, secrets, m_runner);
        const bool works = co_await verify(shortCopy, password);
        co_await refresh();
        const LocalUser* added = find(users, shortCopy);
        const QString detail =
            works ? shortCopy + QStringLiteral(" can log in. Secure Token: ") +
                        (added && added->hasToken ? QStringLiteral("yes") : QStringLiteral("no")) +
                        QLatin1Char('.')
                  : shortCopy + QStringLiteral(" can't log in with that password.");
        report(QStringLiteral("Add ") + shortCopy, result, works, detail);
        if (works) {
            action.reset();
            selected = shortCopy;
        }
        co_return true;
    }

    if (!user)
        co_return false;
    const QString name = user->name;
    const QString quotedName = Shell::quote(name);

    switch (which) {
    case Action::reset: {
        const QString line = QStringLiteral("/usr/sbin/sysadminctl -resetPasswordFor ") + quotedName +
                             QStringLiteral(" -newPassword - -adminUser ") + approver +
                             QStringLiteral(" -adminPassword - < %PLIST% 2>&1");
        const ShellResult result = co_await FileVaultSupport::runRootLines(line, secrets, m_runner);
        const bool works = co_await verify(name, password);
        report(QStringLiteral("Reset password for ") + name, result, works,
               works ? QStringLiteral("The new password works.")
                     : QStringLiteral("The new password doesn't work. The log below says why."));
        if (works)
            action.reset();
        co_return true;
    }
    case Action::token: {
        const bool current = co_await verify(name, password);
        if (!current) {
            stop(QStringLiteral("That isn't ") + name +
                 QStringLiteral("'s current password. Nothing was changed."));
            co_return false;
        }
        const bool before = user->hasToken;
        const QString line = QStringLiteral("/usr/sbin/sysadminctl -secureToken") + (before ? "Off" : "On") +
                             QLatin1Char(' ') + quotedName + QStringLiteral(" -password - -adminUser ") +
                             approver + QStringLiteral(" -adminPassword - < %PLIST% 2>&1");
        const ShellResult result = co_await FileVaultSupport::runRootLines(line, secrets, m_runner);
        co_await refresh();
        const LocalUser* after = find(users, name);
        const bool now = after && after->hasToken;
        report(QStringLiteral("Secure Token ") + (before ? "off" : "on") + QStringLiteral(" for ") + name,
               result, now != before,
               QStringLiteral("Secure Token is now ") + (now ? "on" : "off") + QLatin1Char('.'));
        if (now != before)
            action.reset();
        co_return true;
    }
    case Action::admin: {
        const bool before = user->isAdmin;
        if (before && count(users, &LocalUser::isAdmin) < 2) {
            stop(name + QStringLiteral(" is the only admin. Make someone else an admin first."));
            co_return false;
        }
        const QString line = QStringLiteral("/usr/sbin/dseditgroup -o edit -") + (before ? "d" : "a") +
                             QLatin1Char(' ') + quotedName + QStringLiteral(" -t user admin 2>&1");
        const ShellResult result = co_await m_runner.runAsAdmin(line);
        co_await refresh();
        const LocalUser* after = find(users, name);
        const bool now = after && after->isAdmin;
        report(QStringLiteral("Make ") + name + (before ? " standard" : " admin"), result, now != before,
               name + QStringLiteral(" is now ") + (now ? "an admin" : "a standard user") + QLatin1Char('.'));
        if (now != before)
            action.reset();
        co_return true;
    }
    case Action::remove: {
        if (name == signedInUser) {
            stop(QStringLiteral("You can't delete the account you're logged in as."));
            co_return false;
        }
        if (user->isAdmin && count(users, &LocalUser::isAdmin) < 2) {
            stop(name + QStringLiteral(" is the only admin, so it can't be deleted."));
            co_return false;
        }
        if (user->hasToken && count(users, &LocalUser::hasToken) < 2) {
            stop(name + QStringLiteral(" is the only Secure Token user, so it can't be deleted."));
            co_return false;
        }
        const QString line = QStringLiteral("/usr/sbin/sysadminctl -deleteUser ") + quotedName +
                             (keepHome ? QStringLiteral(" -keepHome") : QString()) + QStringLiteral(" 2>&1");
        const ShellResult result = co_await m_runner.runAsAdmin(line);
        co_await refresh();
        const bool gone = !find(users, name);
        report(QStringLiteral("Delete ") + name, result, gone,
               name + (gone ? QStringLiteral(" is gone.") : QStringLiteral(" still exists.")));
        if (gone) {
            action.reset();
            selected.reset();
        }
        co_return true;
    }
    case Action::add:
        break;
    }
    co_return false;
}
