/*
 * Builds a two-part text report, the Bootstrap Token status followed by the users of the Data
 * volume. check runs the reads one after the other, stores the joined text and signals changed;
 * volumeOwners only returns its part and leaves the state alone.
 */
#include "tools/identity/VerifiedTokens.h"

#include "tools/identity/FileVaultSupport.h"

VerifiedTokens::VerifiedTokens(CommandRunner& runner, QObject* parent) : QObject(parent), m_runner(runner) {}

void VerifiedTokens::setRunning(bool running) {
    if (running == m_running)
        return;
    m_running = running;
    emit changed();
}

QCoro::Task<void> VerifiedTokens::check() {
    setRunning(true);
    const ShellResult bootstrap =
        co_await m_runner.runAsAdmin(QStringLiteral("/usr/bin/profiles status -type bootstraptoken 2>&1"));
    // Sent before the volume read starts, so the listener need not wait for it.
    if (bootstrap.status == 0)
        emit bootstrapRead(bootstrap.out);
    const QString volume = co_await volumeOwners();
    const QString section = bootstrap.status == 0
                                ? bootstrap.out.trimmed()
                                : QStringLiteral("Cancelled or failed: ") + bootstrap.combined();
    // Replaces the previous report in one step; until then the old text stays readable.
    m_output = QStringLiteral("== Bootstrap Token ==\n") + section +
               QStringLiteral("\n\n== Volume Ownership ==\n") + volume;
    emit changed();
    setRunning(false);
}

QCoro::Task<QString> VerifiedTokens::volumeOwners() {
    const QStringList args{QStringLiteral("apfs"), QStringLiteral("listUsers"),
                           QStringLiteral("/System/Volumes/Data"), QStringLiteral("-plist")};
    ShellResult listed = co_await m_runner.run(QStringLiteral("/usr/sbin/diskutil"), args);
    // An empty answer counts as a failure even with status 0. The root command drops its error
    // text so that only the plist reaches the parser.
    if (listed.status != 0 || listed.out.isEmpty())
        listed = co_await m_runner.runAsAdmin(
            QStringLiteral("/usr/sbin/diskutil apfs listUsers /System/Volumes/Data -plist 2>/dev/null"));
    const std::optional<QList<CryptoUser>> users = FileVaultSupport::parseCryptoUsers(listed.out);
    if (!users)
        co_return QStringLiteral("Could not read APFS users.\n") + listed.combined();
    const QStringList dsclArgs{QStringLiteral("."), QStringLiteral("-list"), QStringLiteral("/Users"),
                               QStringLiteral("GeneratedUID")};
    const ShellResult records = co_await m_runner.run(QStringLiteral("/usr/bin/dscl"), dsclArgs);
    const QHash<QString, QString> names = FileVaultSupport::parseGeneratedUIDs(records.out);
    QStringList blocks;
    // UUIDs are looked up in upper case but printed as they were read.
    for (const CryptoUser& user : *users)
        blocks << names.value(user.uuid.toUpper(), QStringLiteral("(not a local account)")) +
                      QStringLiteral("\n  Type: ") + user.type + QStringLiteral("\n  Volume owner: ") +
                      (user.isOwner ? QStringLiteral("Yes") : QStringLiteral("No")) +
                      QStringLiteral("\n  UUID: ") + user.uuid;
    co_return blocks.join(QStringLiteral("\n\n"));
}

void VerifiedTokens::workFailed(const QString& failure) {
    // Appends, so a report already shown is kept. The flag is set directly rather than through
    // setRunning, so text and flag go out with a single signal.
    m_output += (m_output.isEmpty() ? QString() : QStringLiteral("\n")) + failure;
    m_running = false;
    emit changed();
}
