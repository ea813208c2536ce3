/*
 * Checks how account facts are read out of macOS command output and merged into one user list. The
 * first tests feed raw text straight to the parsers, the later ones run the whole load through a
 * fake runner that answers by command path and arguments. No real command runs, so the results
 * depend only on the fixtures and the handler here. The last test covers failure, first of every
 * command and then of everything but the uid list.
 */
#include "IdentityTestEnv.h"
#include "support/FakeCommandRunner.h"

#include "tools/identity/UsersSupport.h"

#include <QCoroTask>

namespace {

class UsersSupportTest : public PrivateTmpTest {};

TEST_F(UsersSupportTest, PairsKeepInnerSpacesAndTheLastLineOfAName) {
    const auto map =
        UsersSupport::pairs(QStringLiteral("  alice    Jane Q Smith \t\r\nbob\u2028carol 1\ncarol  2\x0b"
                                           "lonely\n\ndave\t\tx y"));
    const QHash<QString, QString> expected{{"alice", "Jane Q Smith"}, {"carol", "2"}, {"dave", "x y"}};
    EXPECT_EQ(map, expected);
}

TEST_F(UsersSupportTest, AdminMembersReadsBothLayouts) {
    const QSet<QString> expected{"root", "alice"};
    EXPECT_EQ(UsersSupport::adminMembers(QStringLiteral("GroupMembership: root alice\n")), expected);
    // Here the members sit on an indented line of their own below the key, and the set must come
    // out the same.
    EXPECT_EQ(UsersSupport::adminMembers(QStringLiteral("GroupMembership:\n root alice\n")), expected);
    EXPECT_TRUE(UsersSupport::adminMembers(QString()).isEmpty());
}

TEST_F(UsersSupportTest, LoadMergesTheReadsIntoListedAccountsByUid) {
    FakeCommandRunner runner;
    runner.userHandler = [](const QString& path, const QStringList& args) -> ShellResult {
        // The admin group read and the list reads share one tool, so the verb in the second
        // argument has to be tested before the path alone.
        if (path == QLatin1String("/usr/bin/dscl") && args.value(1) == QLatin1String("-read"))
            return {fixture(QStringLiteral("dscl-admin-GroupMembership.txt")), {}, 0};
        if (path == QLatin1String("/usr/bin/dscl")) {
            const QString file =
                args.value(3) == QLatin1String("UniqueID")   ? QStringLiteral("dscl-UniqueID.txt")
                : args.value(3) == QLatin1String("RealName") ? QStringLiteral("dscl-RealName.txt")
                                                             : QStringLiteral("dscl-users-GeneratedUID.txt");
            return {fixture(file), {}, 0};
        }
        if (path == QLatin1String("/usr/sbin/diskutil"))
            return {fixture(QStringLiteral("diskutil-owners.plist")), {}, 0};
        if (path == QLatin1String("/usr/sbin/sysadminctl")) {
            // sysadminctl logs its answer on standard error.
            const QString name = args.value(1);
            const QString state =
                name == QLatin1String("bob") ? QStringLiteral("DISABLED") : QStringLiteral("ENABLED");
            return {{},
                    QStringLiteral("2026-12-31 sysadminctl[12:34] Secure token is ") + state + " for user " +
                        name,
                    0};
        }
        return {{}, QStringLiteral("unexpected"), -1};
    };

    const UsersSupport::Accounts read = QCoro::waitFor(UsersSupport::load(runner));
    EXPECT_EQ(read.unreadable, std::nullopt);
    const QList<LocalUser>& users = read.users;

    // The order is by uid. The middle flag follows the token answer: bob, the one told DISABLED,
    // is the one with false there.
    const QList<LocalUser> expected{
        {"edge", "edge", 500, false, true, false},
        {"alice", "Jane Q Smith", 501, true, true, true},
        {"bob", "Bob", 502, false, false, false},
    };
    EXPECT_EQ(users, expected);
    QStringList queried;
    for (const auto& call : runner.calls)
        if (call.path == QLatin1String("/usr/sbin/sysadminctl")) {
            EXPECT_EQ(call.args.value(0), QStringLiteral("-secureTokenStatus"));
            queried.append(call.args.value(1));
        }
    // Sorted because only the set of names asked about matters here, not the order of the calls.
    queried.sort();
    EXPECT_EQ(queried, (QStringList{"alice", "bob", "edge"}));
}

TEST_F(UsersSupportTest, FailedReadsGiveEmptyOrDefaultValues) {
    FakeCommandRunner runner; // every command fails to start
    const UsersSupport::Accounts none = QCoro::waitFor(UsersSupport::load(runner));
    EXPECT_TRUE(none.users.isEmpty());
    EXPECT_EQ(none.unreadable, QStringLiteral("not found"));

    // With just a uid line to go on, the short name doubles as the full name and the flags stay
    // false.
    const QList<LocalUser> users = UsersSupport::build(QStringLiteral("zed 600\n"), {}, {}, {}, {}, {});
    EXPECT_EQ(users, (QList<LocalUser>{{"zed", "zed", 600, false, false, false}}));
}

} // namespace
