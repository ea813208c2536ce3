#include "tools/identity/FileVaultSupport.h"

#include "exec/StandardInput.h"
#include "model/PlistCodec.h"
#include "platform/PlistFile.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

namespace FileVaultSupport {

namespace {

std::function<bool(const QString&, const QString&)>& verifierSlot() {
    static std::function<bool(const QString&, const QString&)> verifier;
    return verifier;
}

QString stringOr(const ConfigDict& dict, const QString& key, const QString& fallback) {
    const auto value = dict.value(key);
    if (value && value->isString())
        return value->string();
    return fallback;
}

} // namespace

std::optional<ConfigValue> parsePropertyList(const QByteArray& bytes) {
    return PlistFile::decode(bytes);
}

std::optional<QList<CryptoUser>> parseCryptoUsers(const QString& diskutilPlist) {
    const auto root = parsePropertyList(diskutilPlist.toUtf8());
    if (!root || !root->isDict())
        return std::nullopt;
    const auto users = root->dict().value(QStringLiteral("Users"));
    if (!users || !users->isArray())
        return std::nullopt;
    QList<CryptoUser> result;
    for (const ConfigValue& entry : users->array()) {
        if (!entry.isDict())
            return std::nullopt;
        const ConfigDict& d = entry.dict();
        CryptoUser user;
        user.uuid = stringOr(d, QStringLiteral("APFSCryptoUserUUID"), QStringLiteral("?"));
        user.type = stringOr(d, QStringLiteral("APFSCryptoUserType"), QStringLiteral("?"));
        const auto owner = d.value(QStringLiteral("VolumeOwner"));
        user.isOwner = owner && owner->isBool() && *owner->asBool();
        result.append(user);
    }
    return result;
}

QHash<QString, QString> parseGeneratedUIDs(const QString& dsclOutput) {
    QHash<QString, QString> names;
    for (const QString& line : dsclOutput.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.size() == 2)
            names.insert(words.at(1).toUpper(), words.at(0));
    }
    return names;
}

QCoro::Task<QList<CryptoUser>> loadUsers(CommandRunner& runner) {
    const QStringList diskutilArgs{QStringLiteral("apfs"), QStringLiteral("listCryptoUsers"),
                                   QStringLiteral("/System/Volumes/Data"), QStringLiteral("-plist")};
    const ShellResult listed = co_await runner.run(QStringLiteral("/usr/sbin/diskutil"), diskutilArgs);
    auto users = parseCryptoUsers(listed.out);
    if (!users)
        co_return QList<CryptoUser>{};
    const QStringList dsclArgs{QStringLiteral("."), QStringLiteral("-list"), QStringLiteral("/Users"),
                               QStringLiteral("GeneratedUID")};
    const ShellResult records = co_await runner.run(QStringLiteral("/usr/bin/dscl"), dsclArgs);
    const auto names = parseGeneratedUIDs(records.out);
    for (CryptoUser& user : *users) {
        const auto it = names.constFind(user.uuid.toUpper());
        if (it != names.constEnd())
            user.name = it.value();
    }
    co_return *users;
}

QCoro::Task<ShellResult> runRoot(QString command, std::optional<QByteArray> stdinBytes,
                                 CommandRunner& runner) {
    if (!stdinBytes) {
        QCoro::Task<ShellResult> plain = runner.runAsAdmin(command);
        co_return co_await std::move(plain);
    }
    StandardInput input(*stdinBytes);
    StandardInput::wipe(*stdinBytes);
    QCoro::Task<ShellResult> run = runner.runAsAdmin(command, {}, {}, std::move(input));
    co_return co_await std::move(run);
}

QCoro::Task<ShellResult> runRootPlist(QString command, std::optional<ConfigDict> plist,
                                      CommandRunner& runner) {
    std::optional<QByteArray> bytes;
    if (plist) {
        const ConfigValue value(*plist);
        if (!PlistCodec::findUnwritableText(value))
            bytes = PlistCodec::encodeData(value);
    }
    co_return co_await runRoot(command, std::move(bytes), runner);
}

QCoro::Task<ShellResult> runRootLines(QString command, QStringList lines, CommandRunner& runner) {
    QByteArray bytes = (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    co_return co_await runRoot(command, std::move(bytes), runner);
}

PasswordCheck verifyLocalPassword(const QString& user, const QString& password) {
    if (const auto& verifier = verifierSlot())
        return verifier(user, password) ? PasswordCheck::matches : PasswordCheck::differs;
    // This platform has no Open Directory node to ask: the check cannot run at all, which
    // is not the same as a wrong password.
    return PasswordCheck::unchecked;
}

QCoro::Task<PasswordCheck> verifyLocalPasswordDetached(QString user, QString password) {
    QFuture<PasswordCheck> check =
        QtConcurrent::run([user, password] { return verifyLocalPassword(user, password); });
    const PasswordCheck found = co_await check;
    co_return found;
}

QString uncheckedText(const QString& user) {
    return user +
           QStringLiteral("'s password couldn't be checked: this system has no Open Directory to ask, so "
                          "login passwords can't be checked here. Nothing was changed.");
}

void setPasswordVerifier(std::function<bool(const QString&, const QString&)> verifier) {
    verifierSlot() = std::move(verifier);
}

} // namespace FileVaultSupport
