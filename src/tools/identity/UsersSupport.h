#pragma once

#include "exec/CommandRunner.h"
#include "tools/identity/LocalUser.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <optional>

// Reads the local accounts of this Mac as the signed-in user: directory lists, the admin
// group, each account's Secure Token status and the Data volume's owners.
namespace UsersSupport {

struct Accounts {
    QList<LocalUser> users;
    // Why the account list could not be read at all; none when it was read.
    std::optional<QString> unreadable;
};
QCoro::Task<Accounts> load(CommandRunner& runner);

// "name   value with spaces" lines: first column to the rest of the line, trimmed.
QHash<QString, QString> pairs(const QString& text);
QSet<QString> adminMembers(const QString& text);
QList<LocalUser> build(const QString& uids, const QString& realNames, const QString& guids,
                       const QString& admins, const QHash<QString, QString>& tokens,
                       const QSet<QString>& ownerUUIDs);

// The uid of an account that is listed (500 or more, not a "_" service account), else none.
std::optional<qint64> listedUid(const QString& name, const QString& uidText);

} // namespace UsersSupport
