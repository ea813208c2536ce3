#pragma once

#include "exec/CommandRunner.h"
#include "model/ConfigDict.h"
#include "tools/identity/CryptoUser.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QStringList>

#include <functional>
#include <optional>

// Reading who can unlock the startup disk, and handing secrets to root commands without
// ever putting them on a command line or in a file: the secret is the command's standard
// input, which the helper gets over its connection. The line is run as it is given; the
// tools in it that take the secret read their standard input ("-inputplist", "-password -").
namespace FileVaultSupport {

QCoro::Task<QList<CryptoUser>> loadUsers(CommandRunner& runner);

QCoro::Task<ShellResult> runRoot(QString command, std::optional<QByteArray> stdinBytes,
                                 CommandRunner& runner);
QCoro::Task<ShellResult> runRootPlist(QString command, std::optional<ConfigDict> plist,
                                      CommandRunner& runner);
QCoro::Task<ShellResult> runRootLines(QString command, QStringList lines, CommandRunner& runner);

// What a check of a local login password found. `unchecked`: the check could not run on
// this system (no directory service to ask), which says nothing about the password.
enum class PasswordCheck { matches, differs, unchecked };

// Whether `password` is the login password of the local account `user`. Blocks while the
// directory service checks it.
PasswordCheck verifyLocalPassword(const QString& user, const QString& password);
// The same check on a worker thread, so the caller's thread stays free while it runs.
QCoro::Task<PasswordCheck> verifyLocalPasswordDetached(QString user, QString password);
// What a page says when the check could not run: that the password is not known to be
// wrong, only not checked, and that nothing was changed.
QString uncheckedText(const QString& user);
// Tests only: replace the directory check (true: matches, false: differs); an empty
// function restores the system's.
void setPasswordVerifier(std::function<bool(const QString& user, const QString& password)> verifier);

// The parsing halves of loadUsers, for recorded output.
std::optional<QList<CryptoUser>> parseCryptoUsers(const QString& diskutilPlist);
QHash<QString, QString> parseGeneratedUIDs(const QString& dsclOutput);

// Any property-list form (XML or binary); none when the bytes are neither.
std::optional<ConfigValue> parsePropertyList(const QByteArray& bytes);

} // namespace FileVaultSupport
