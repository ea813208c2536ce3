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

// True only when `password` is the login password of the local account `user`. Blocks
// while the directory service checks it; every failure answers false.
bool verifyLocalPassword(const QString& user, const QString& password);
// The same check on a worker thread, so the caller's thread stays free while it runs.
QCoro::Task<bool> verifyLocalPasswordDetached(QString user, QString password);
// Tests only: replace the directory check; an empty function restores the system's.
void setPasswordVerifier(std::function<bool(const QString& user, const QString& password)> verifier);

// The parsing halves of loadUsers, for recorded output.
std::optional<QList<CryptoUser>> parseCryptoUsers(const QString& diskutilPlist);
QHash<QString, QString> parseGeneratedUIDs(const QString& dsclOutput);

// Any property-list form (XML or binary); none when the bytes are neither.
std::optional<ConfigValue> parsePropertyList(const QByteArray& bytes);

} // namespace FileVaultSupport
