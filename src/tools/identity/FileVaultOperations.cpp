#include "tools/identity/FileVaultOperations.h"

#include "exec/Shell.h"
#include "model/WholeFile.h"
#include "platform/LoginName.h"
#include "platform/PrivateFolder.h"
#include "platform/StandIn.h"
#include "tools/identity/FileVaultSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString fdesetup = QStringLiteral("/usr/bin/fdesetup");

} // namespace

FileVaultOperations::FileVaultOperations(QString kickstartPath, CommandRunner& runner, Opener opener,
                                         QObject* parent)
    : QObject(parent), m_authUser(currentUserName()), m_kickstart(std::move(kickstartPath)), m_runner(runner),
      m_opener(opener ? std::move(opener) : Opener([](const QUrl& url) { StandIn::open(url); })) {}

QString FileVaultOperations::maskedRecoveryKeys(QString text, const std::optional<QString>& key) {
    static const QString mask = QStringLiteral("••••-••••-••••-••••-••••-••••");
    if (key)
        text.replace(*key, mask);
    static const QRegularExpression shaped(QStringLiteral("\\b[A-Z0-9]{4}(?:-[A-Z0-9]{4}){5}\\b"));
    text.replace(shaped, mask);
    return text;
}

QString FileVaultOperations::currentUserName() {
    return LoginName::current();
}

QList<CryptoUser> FileVaultOperations::loginUsers() const {
    QList<CryptoUser> result;
    for (const CryptoUser& user : m_users)
        if (user.type.contains(QLatin1String("OpenDirectory")) && user.name)
            result.append(user);
    return result;
}

void FileVaultOperations::setUsers(const QList<CryptoUser>& users) {
    if (users == m_users)
        return;
    m_users = users;
    emit changed();
}

void FileVaultOperations::setStatusLine(const QString& line) {
    if (line == m_statusLine)
        return;
    m_statusLine = line;
    emit changed();
}

void FileVaultOperations::setAuthUser(const QString& user) {
    if (user == m_authUser)
        return;
    m_authUser = user;
    emit changed();
}

void FileVaultOperations::setAuthPassword(const QString& password) {
    if (password == m_authPassword)
        return;
    m_authPassword = password;
    emit changed();
}

void FileVaultOperations::setTargetUser(const QString& user) {
    if (user == m_targetUser)
        return;
    m_targetUser = user;
    emit changed();
}

void FileVaultOperations::setTargetPassword(const QString& password) {
    if (password == m_targetPassword)
        return;
    m_targetPassword = password;
    emit changed();
}

void FileVaultOperations::setOutput(const QString& text) {
    if (text == m_output)
        return;
    m_output = text;
    emit changed();
}

void FileVaultOperations::setBusy(bool value) {
    if (value == m_busy)
        return;
    m_busy = value;
    emit changed();
}

void FileVaultOperations::setRecoveryKey(const std::optional<QString>& key) {
    if (key == m_recoveryKey)
        return;
    m_recoveryKey = key;
    emit changed();
}

QCoro::Task<void> FileVaultOperations::refresh() {
    // Both start at once; QCoro tasks run eagerly up to their first wait.
    auto status = m_runner.run(fdesetup, QStringList{QStringLiteral("status")});
    auto loaded = FileVaultSupport::loadUsers(m_runner);
    const ShellResult statusResult = co_await std::move(status);
    setStatusLine(statusResult.combined().trimmed());
    const QList<CryptoUser> users = co_await std::move(loaded);
    setUsers(users);
    const QList<CryptoUser> logins = loginUsers();
    const bool known = std::any_of(logins.begin(), logins.end(),
                                   [this](const CryptoUser& u) { return u.name == m_authUser; });
    if (!known && !logins.isEmpty())
        setAuthUser(*logins.first().name);
}

QCoro::Task<bool> FileVaultOperations::checkAuth(bool strictPassword) {
    if (m_authUser.isEmpty() || m_authPassword.isEmpty()) {
        setOutput(QStringLiteral("Choose the authorizing user and enter their password."));
        co_return false;
    }
    if (!strictPassword)
        co_return true;
    const FileVaultSupport::PasswordCheck found =
        co_await FileVaultSupport::verifyLocalPasswordDetached(m_authUser, m_authPassword);
    if (found == FileVaultSupport::PasswordCheck::matches)
        co_return true;
    setOutput(
        found == FileVaultSupport::PasswordCheck::unchecked
            ? FileVaultSupport::uncheckedText(m_authUser)
            : QStringLiteral("That password doesn't match ") + m_authUser +
                  QStringLiteral("'s login password, so fdesetup would reject it. Nothing was changed."));
    co_return false;
}

QCoro::Task<bool> FileVaultOperations::checkTarget() {
    if (m_targetUser.isEmpty() || m_targetPassword.isEmpty()) {
        setOutput(QStringLiteral("Choose the target user and enter their current login password."));
        co_return false;
    }
    const FileVaultSupport::PasswordCheck found =
        co_await FileVaultSupport::verifyLocalPasswordDetached(m_targetUser, m_targetPassword);
    if (found == FileVaultSupport::PasswordCheck::matches)
        co_return true;
    setOutput(found == FileVaultSupport::PasswordCheck::unchecked
                  ? FileVaultSupport::uncheckedText(m_targetUser)
                  : QStringLiteral("That isn't ") + m_targetUser +
                        QStringLiteral("'s current login password. Nothing was changed."));
    co_return false;
}

QCoro::Task<void> FileVaultOperations::finish(QString title, ShellResult result, bool clearTarget) {
    setAuthPassword(QString());
    if (clearTarget)
        setTargetPassword(QString());
    const QString text = result.combined().trimmed();
    QString body;
    if (result.status != 0)
        body = QStringLiteral("Failed or cancelled:\n") + text;
    else
        body = text.isEmpty() ? QStringLiteral("Done.") : text;
    setOutput(QStringLiteral("== ") + title + QStringLiteral(" ==\n") + body);
    co_await refresh();
}

ConfigDict FileVaultOperations::authorizingPlist() const {
    ConfigDict dict;
    dict.insert(QStringLiteral("Username"), m_authUser);
    dict.insert(QStringLiteral("Password"), m_authPassword);
    return dict;
}

ConfigDict FileVaultOperations::addingPlist() const {
    ConfigDict target;
    target.insert(QStringLiteral("Username"), m_targetUser);
    target.insert(QStringLiteral("Password"), m_targetPassword);
    ConfigDict dict = authorizingPlist();
    dict.insert(QStringLiteral("AdditionalUsers"), ConfigValue::dicts({target}));
    return dict;
}

QString FileVaultOperations::removeCommand() const {
    return fdesetup + QStringLiteral(" remove -user ") + Shell::quote(m_targetUser);
}

QCoro::Task<void> FileVaultOperations::authRestart() {
    const bool authorized = co_await checkAuth(false);
    if (!authorized)
        co_return;
    setBusy(true);
    const ShellResult result = co_await FileVaultSupport::runRootPlist(
        QStringLiteral("/usr/bin/fdesetup authrestart -inputplist 2>&1"), authorizingPlist(), m_runner);
    co_await finish(QStringLiteral("Authenticated restart"), result, false);
    setBusy(false);
}

QCoro::Task<bool> FileVaultOperations::checkAuthAndTarget(QString samePerson) {
    // Awaited one by one: g++ 12 mishandles a co_await inside a short-circuit condition.
    const bool authorized = co_await checkAuth(true);
    if (!authorized)
        co_return false;
    const bool targetOk = co_await checkTarget();
    if (!targetOk)
        co_return false;
    if (m_authUser == m_targetUser) {
        setOutput(samePerson);
        co_return false;
    }
    co_return true;
}

QCoro::Task<void> FileVaultOperations::addUser() {
    const bool checked = co_await checkAuthAndTarget(
        QStringLiteral("The authorizing user and the target must be different people."));
    if (!checked)
        co_return;
    setBusy(true);
    const QString target = m_targetUser;
    const ShellResult result = co_await FileVaultSupport::runRootPlist(
        QStringLiteral("/usr/bin/fdesetup add -inputplist 2>&1"), addingPlist(), m_runner);
    co_await finish(QStringLiteral("Enable FileVault user ") + target, result, true);
    setBusy(false);
}

QCoro::Task<void> FileVaultOperations::removeUser() {
    if (m_targetUser.isEmpty()) {
        setOutput(QStringLiteral("Choose the target user."));
        co_return;
    }
    setBusy(true);
    const QString target = m_targetUser;
    const ShellResult result = co_await m_runner.runAsAdmin(removeCommand() + QStringLiteral(" 2>&1"));
    co_await finish(QStringLiteral("Disable FileVault user ") + target, result, false);
    setBusy(false);
}

QCoro::Task<void> FileVaultOperations::resync() {
    const bool checked = co_await checkAuthAndTarget(
        QStringLiteral("Another FileVault user has to authorize this. Pick a different authorizing user."));
    if (!checked)
        co_return;
    const QList<CryptoUser> logins = loginUsers();
    if (!std::any_of(logins.begin(), logins.end(),
                     [this](const CryptoUser& u) { return u.name == m_authUser; })) {
        setOutput(m_authUser + QStringLiteral(" isn't a FileVault user."));
        co_return;
    }
    setBusy(true);
    const QString target = m_targetUser;
    // The secret is the line's standard input; only the add reads it.
    const QString line =
        removeCommand() +
        QStringLiteral(
            " < /dev/null || exit $?; echo 'STEP: removed'; /usr/bin/fdesetup add -inputplist 2>&1");
    ShellResult result = co_await FileVaultSupport::runRootPlist(line, addingPlist(), m_runner);
    if (result.status != 0 && result.combined().contains(QLatin1String("STEP: removed"))) {
        result.err +=
            QStringLiteral("\n\n") + target +
            QStringLiteral(
                " was removed from FileVault but the re-add failed. They can still log in but cannot "
                "unlock the disk at startup. Run Enable FileVault User for ") +
            target + QStringLiteral(" to finish.");
    }
    co_await finish(QStringLiteral("Resync FileVault user ") + target, result, true);
    setBusy(false);
}

QCoro::Task<void> FileVaultOperations::rotateKey() {
    const bool authorized = co_await checkAuth(false);
    if (!authorized)
        co_return;
    setBusy(true);
    const ShellResult result = co_await FileVaultSupport::runRootPlist(
        QStringLiteral("/usr/bin/fdesetup changerecovery -personal -inputplist -outputplist 2>/dev/null"),
        authorizingPlist(), m_runner);
    setAuthPassword(QString());
    // A key that can be read is kept even when fdesetup also reported a failure: the
    // old key may already have stopped working, so this one must not be lost.
    std::optional<QString> key;
    const auto answer = FileVaultSupport::parsePropertyList(result.out.toUtf8());
    if (answer && answer->isDict()) {
        const auto value = answer->dict().value(QStringLiteral("RecoveryKey"));
        if (value && value->isString() && !value->string().isEmpty())
            key = value->string();
    }
    if (key)
        setRecoveryKey(key);
    if (key && result.status == 0) {
        setOutput(QStringLiteral(
            "== Rotate personal recovery key ==\nNew key created. The old key no longer works."));
    } else {
        setOutput(QStringLiteral("== Rotate personal recovery key ==\nFailed or cancelled. ") +
                  maskedRecoveryKeys(result.combined(), key));
    }
    co_await refresh();
    setBusy(false);
}

void FileVaultOperations::openDisableInTerminal() {
    // The temporary folder comes back empty when TMPDIR names one that isn't there; the
    // name alone would then land in the current folder, so the private folder stands in.
    QString error;
    QString folder = QDir::tempPath();
    if (!QDir::isAbsolutePath(folder) || !QFileInfo(folder).isDir())
        folder = PrivateFolder::madeFolder(&error);
    if (folder.isEmpty()) {
        setOutput(QStringLiteral("Couldn't create the Terminal script: ") + error);
        return;
    }
    const QString path = QDir(folder).filePath(QStringLiteral("Disable FileVault.command"));
    const QByteArray script = QByteArrayLiteral("#!/bin/zsh\n"
                                                "sudo /usr/bin/fdesetup disable\n"
                                                "echo\n"
                                                "read -k 1 '?Press any key to close.'\n");
    // Executable from the moment it is in place: Terminal runs it as it is opened.
    if (const std::optional<QString> problem =
            WholeFile::save(path, script,
                            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                QFileDevice::ExeOther)) {
        setOutput(QStringLiteral("Couldn't create the Terminal script: ") + *problem);
        return;
    }
    m_opener(QUrl::fromLocalFile(path));
    setOutput(QStringLiteral("Opened Terminal with `sudo fdesetup disable`. Enter credentials there."));
}

QCoro::Task<void> FileVaultOperations::enableRemoteManagement() {
    setBusy(true);
    const ShellResult result = co_await m_runner.runAsAdmin(
        Shell::quote(m_kickstart) +
        QStringLiteral(
            " -activate -configure -allowAccessFor -allUsers -privs -all -restart -agent -menu 2>&1"));
    co_await finish(QStringLiteral("Enable Remote Management"), result, false);
    setBusy(false);
}

void FileVaultOperations::workFailed(const QString& failure) {
    m_output += (m_output.isEmpty() ? QString() : QStringLiteral("\n")) + failure;
    m_busy = false;
    emit changed();
}
