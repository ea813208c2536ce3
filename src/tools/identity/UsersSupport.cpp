/*
 * Joins the answers of several system tools into one list of accounts. load starts the reads side
 * by side, asks for the token status of the accounts that pass listedUid, and hands the raw texts
 * to build. build matches the texts by account name, and volume owners by upper-case UUID. The
 * parsing functions work on plain strings and keep no state between calls.
 */
#include "tools/identity/UsersSupport.h"

#include "model/TextTrim.h"
#include "tools/identity/FileVaultSupport.h"

#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace UsersSupport {

namespace {

const QString dscl = QStringLiteral("/usr/bin/dscl");

bool isLineBreak(QChar c) {
    const char16_t u = c.unicode();
    return u == 0x0A || u == 0x0B || u == 0x0C || u == 0x0D || u == 0x85 || u == 0x2028 || u == 0x2029;
}

QStringList dsclList(const QString& attribute) {
    return {QStringLiteral("."), QStringLiteral("-list"), QStringLiteral("/Users"), attribute};
}

} // namespace

// Collects characters up to a line break and gives each finished line to takeLine. A name that
// appears twice keeps its last value, because insert overwrites.
QHash<QString, QString> pairs(const QString& text) {
    QHash<QString, QString> result;
    QString line;
    const auto takeLine = [&result](const QString& l) {
        qsizetype i = 0;
        while (i < l.size() && l[i].isSpace())
            ++i;
        const qsizetype start = i;
        while (i < l.size() && !l[i].isSpace())
            ++i;
        // "ab c" stops at i = 2 and stores "c". "ab " also stops at 2, but i + 1 equals the size
        // of 3, so nothing is stored.
        if (i == start || i + 1 >= l.size())
            return; // no name, or a name alone
        result.insert(l.mid(start, i - start), trimmedSpacesAndTabs(l.mid(i + 1)));
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (isLineBreak(c)) {
            // Takes CR LF as one break.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            takeLine(line);
            line.clear();
        } else {
            line.append(c);
        }
    }
    // The last line may end without a break; without this call its account would be lost.
    takeLine(line);
    return result;
}

// Splits on whitespace of every kind, so line breaks between members do no harm. "GroupMembership:
// root anna" gives root and anna.
QSet<QString> adminMembers(const QString& text) {
    static const QRegularExpression space(QStringLiteral("\\s+"));
    QSet<QString> members;
    for (const QString& part : text.split(space, Qt::SkipEmptyParts))
        if (part != QLatin1String("GroupMembership:"))
            members.insert(part);
    return members;
}

std::optional<qint64> listedUid(const QString& name, const QString& uidText) {
    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
    // The pattern comes first because toLongLong would accept surrounding whitespace. A negative
    // uid such as -2 passes here and is dropped by the limit below.
    if (!decimal.match(uidText).hasMatch() || name.startsWith(QLatin1Char('_')))
        return std::nullopt;
    bool ok = false;
    const qint64 uid = uidText.toLongLong(&ok);
    // ok is false when the digits overflow 64 bits. 499 is left out, 500 is kept.
    if (!ok || uid < 500)
        return std::nullopt;
    return uid;
}

QList<LocalUser> build(const QString& uids, const QString& realNames, const QString& guids,
                       const QString& admins, const QHash<QString, QString>& tokens,
                       const QSet<QString>& ownerUUIDs) {
    const auto uidMap = pairs(uids);
    const auto names = pairs(realNames);
    const auto guidMap = pairs(guids);
    const auto adminSet = adminMembers(admins);
    QList<LocalUser> users;
    // The uid list alone decides which accounts exist; the other texts only fill in their fields.
    for (auto it = uidMap.constBegin(); it != uidMap.constEnd(); ++it) {
        const auto uid = listedUid(it.key(), it.value());
        if (!uid)
            continue;
        LocalUser user;
        user.name = it.key();
        user.fullName = names.value(it.key(), it.key());
        user.uid = *uid;
        user.isAdmin = adminSet.contains(it.key());
        user.hasToken = tokens.value(it.key()).contains(QLatin1String("Secure token is ENABLED"));
        // Both sides must be upper case to match; load prepares ownerUUIDs that way.
        user.isVolumeOwner = ownerUUIDs.contains(guidMap.value(it.key()).toUpper());
        users.append(user);
    }
    // A QHash has no fixed order, so sorting by uid keeps the list steady between loads.
    std::stable_sort(users.begin(), users.end(),
                     [](const LocalUser& a, const LocalUser& b) { return a.uid < b.uid; });
    return users;
}

QCoro::Task<Accounts> load(CommandRunner& runner) {
    // All reads start at once (QCoro tasks run eagerly up to their first wait).
    auto uidRead = runner.run(dscl, dsclList(QStringLiteral("UniqueID")));
    auto nameRead = runner.run(dscl, dsclList(QStringLiteral("RealName")));
    auto guidRead = runner.run(dscl, dsclList(QStringLiteral("GeneratedUID")));
    auto adminRead = runner.run(dscl, {QStringLiteral("."), QStringLiteral("-read"),
                                       QStringLiteral("/Groups/admin"), QStringLiteral("GroupMembership")});
    auto cryptoRead = FileVaultSupport::loadUsers(runner);

    const ShellResult uidResult = co_await std::move(uidRead);
    const auto uidMap = pairs(uidResult.out);
    QList<QString> candidates;
    // A vector, since tasks can be moved but not copied. Each query is already started when it is
    // pushed.
    std::vector<QCoro::Task<ShellResult>> queries;
    for (auto it = uidMap.constBegin(); it != uidMap.constEnd(); ++it) {
        if (!listedUid(it.key(), it.value()))
            continue;
        candidates.append(it.key());
        queries.push_back(runner.run(QStringLiteral("/usr/sbin/sysadminctl"),
                                     {QStringLiteral("-secureTokenStatus"), it.key()}));
    }
    QHash<QString, QString> tokens;
    for (size_t i = 0; i < queries.size(); ++i) {
        const ShellResult answer = co_await std::move(queries[i]);
        // Entry i of both lists belongs to the same account, as they grow together. The combined
        // text is kept because sysadminctl writes its status to standard error.
        tokens.insert(candidates[qsizetype(i)], answer.combined());
    }

    QSet<QString> owners;
    for (const CryptoUser& user : co_await std::move(cryptoRead))
        if (user.isOwner)
            owners.insert(user.uuid.toUpper());

    const ShellResult names = co_await std::move(nameRead);
    const ShellResult guids = co_await std::move(guidRead);
    const ShellResult admins = co_await std::move(adminRead);
    std::optional<QString> unreadable;
    // Of the directory reads, only this one decides whether the list counts as unreadable.
    if (uidResult.status != 0)
        unreadable = uidResult.failureReason();
    co_return Accounts{build(uidResult.out, names.out, guids.out, admins.out, tokens, owners), unreadable};
}

} // namespace UsersSupport
