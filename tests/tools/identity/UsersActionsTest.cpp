/*
 * Runs UsersActions against a made-up Mac. The fixture keeps an account list and a password table:
 * read commands are answered from the list, root commands go to a callback that a test may supply,
 * and password checks use the table. A test picks a user, fills the fields, waits for an action to
 * finish, then compares the report, the recorded root commands and the fields left behind.
 * Outcomes are read back from the same data, so a change succeeds when the callback edits the
 * accounts or passwords and fails when it leaves them alone.
 */
#include "IdentityTestEnv.h"
#include "support/FakeCommandRunner.h"
#include "support/HeldRunner.h"

#include "exec/Shell.h"
#include "tools/identity/FileVaultSupport.h"
#include "tools/identity/UsersActions.h"

#include <QCoroTask>
#include <QSignalSpy>

namespace {

using Action = UsersActions::Action;

// A Mac whose accounts the directory reads describe and whose root commands the test applies.
class UsersActionsTest : public PrivateTmpTest {
protected:
    // The handlers and the verifier are installed before UsersActions exists, because the refresh
    // further down already reads through them. That refresh loads the user list which the guards
    // depend on.
    void SetUp() override {
        PrivateTmpTest::SetUp();
        // Alice is the only admin and the only Secure Token holder, and bob is neither, so the
        // last-admin and last-token rules apply to alice from the start.
        accounts = {{"alice", "Alice", 501, true, true, true}, {"bob", "Bob", 502, false, false, false}};
        passwords = {{"alice", "apw"}, {"bob", "bpw"}};
        runner.userHandler = [this](const QString& path, const QStringList& args) {
            return answer(path, args);
        };
        // Without an onRoot callback a root command succeeds, says nothing and changes nothing.
        // The check also avoids calling an empty std::function, which would throw.
        runner.adminHandler = [this](const FakeCommandRunner::Call& call) {
            return onRoot ? onRoot(call) : ShellResult{};
        };
        // The contains() test matters for unknown users: value() would return an empty string for
        // them, and an empty password would then match.
        FileVaultSupport::setPasswordVerifier([this](const QString& u, const QString& p) {
            return passwords.contains(u) && passwords.value(u) == p;
        });
        actions = std::make_unique<UsersActions>(runner);
        actions->setSignedInUser(QStringLiteral("alice"));
        actions->setAdminUser(QStringLiteral("alice"));
        QCoro::waitFor(actions->refresh());
        // Drops the reads made by the first refresh, so a test that counts runner.calls sees just
        // its own.
        runner.calls.clear();
    }
    void TearDown() override {
        // The verifier lives outside the fixture and its lambda captures this, so it has to be
        // removed before the fixture is destroyed.
        FileVaultSupport::setPasswordVerifier({});
        PrivateTmpTest::TearDown();
    }

    // Builds its reply from accounts at the moment of the call, so an edit to accounts reaches
    // UsersActions at its next read and not before. An unknown command, or a token query for an
    // unlisted name, gets empty output with exit code 0. args.value() yields an empty string when
    // an argument is missing, so short argument lists do no harm.
    ShellResult answer(const QString& path, const QStringList& args) const {
        QString out;
        // With the starting accounts this gives "GroupMembership: root alice". Root is a group
        // member without an entry in the account lists, and must not turn up as a user.
        if (path == QLatin1String("/usr/bin/dscl") && args.value(1) == QLatin1String("-read")) {
            out = QStringLiteral("GroupMembership: root");
            for (const LocalUser& u : accounts)
                if (u.isAdmin)
                    out += QLatin1Char(' ') + u.name;
        } else if (path == QLatin1String("/usr/bin/dscl")) {
            // One line for each account: "alice   501" when UniqueID is asked for, otherwise the
            // full name, as in "alice   Alice".
            for (const LocalUser& u : accounts)
                out += u.name + QStringLiteral("   ") +
                       (args.value(3) == QLatin1String("UniqueID") ? QString::number(u.uid) : u.fullName) +
                       QLatin1Char('\n');
        } else if (path == QLatin1String("/usr/sbin/sysadminctl")) {
            // The token state is returned in the second field of ShellResult with the first left
            // empty, the other way round from the dscl replies.
            for (const LocalUser& u : accounts)
                if (u.name == args.value(1))
                    return {{},
                            QStringLiteral("Secure token is ") + (u.hasToken ? "ENABLED" : "DISABLED") +
                                " for user",
                            0};
        }
        return {out, {}, 0};
    }

    // The approver's password comes first. A refused action keeps these fields, but a root command
    // that has run clears the passwords, so tests that make several changes call this again before
    // each one.
    void fill(const QString& approverPw, const QString& pw, const QString& again) {
        actions->setAdminPassword(approverPw);
        actions->setPassword(pw);
        actions->setPasswordAgain(again);
    }

    // Leaves out the ordinary reads, which runner.calls counts as well.
    QList<FakeCommandRunner::Call> rootCalls() const { return runner.adminCalls(); }

    QList<LocalUser> accounts;
    QHash<QString, QString> passwords;
    std::function<ShellResult(const FakeCommandRunner::Call&)> onRoot;
    FakeCommandRunner runner;
    // Declared after runner, so it is destroyed before the runner it was built with.
    std::unique_ptr<UsersActions> actions;
};

// The previews carry no tool path, quoting or redirection, and a lone dash stands where a password
// is read from standard input. The fields hold real text here, so a password slipping into a
// preview would break the exact comparison.
TEST_F(UsersActionsTest, PreviewNamesTheCommandWithoutPasswords) {
    const LocalUser alice = accounts[0];
    const LocalUser bob = accounts[1];
    fill("apw", "secret", "secret");
    actions->setNewIsAdmin(true);
    EXPECT_EQ(actions->command(Action::add, std::nullopt),
              QStringLiteral("sysadminctl -addUser <short name> -fullName … -password - -admin -adminUser "
                             "alice -adminPassword -"));
    EXPECT_EQ(actions->command(Action::reset, std::nullopt),
              QStringLiteral(
                  "sysadminctl -resetPasswordFor <user> -newPassword - -adminUser alice -adminPassword -"));
    // The direction follows from the user's present state: alice holds a token, so the command
    // turns it off, while bob has none and gets the opposite. The admin command works alike, with
    // -d for alice; with no user given it falls back to -a.
    EXPECT_EQ(
        actions->command(Action::token, alice),
        QStringLiteral("sysadminctl -secureTokenOff alice -password - -adminUser alice -adminPassword -"));
    EXPECT_EQ(actions->command(Action::token, bob),
              QStringLiteral("sysadminctl -secureTokenOn bob -password - -adminUser alice -adminPassword -"));
    EXPECT_EQ(actions->command(Action::admin, alice),
              QStringLiteral("dseditgroup -o edit -d alice -t user admin"));
    EXPECT_EQ(actions->command(Action::admin, std::nullopt),
              QStringLiteral("dseditgroup -o edit -a <user> -t user admin"));
    actions->setKeepHome(false);
    EXPECT_EQ(actions->command(Action::remove, bob), QStringLiteral("sysadminctl -deleteUser bob"));
    actions->setKeepHome(true);
    EXPECT_EQ(actions->command(Action::remove, bob), QStringLiteral("sysadminctl -deleteUser bob -keepHome"));
}

// With this system's own check, which has no directory service to ask, the approver's and
// the user's passwords are said to be unchecked rather than wrong, and nothing runs as root.
TEST_F(UsersActionsTest, APasswordThatCannotBeCheckedHereIsNotCalledWrong) {
    // An empty function takes out the fixture's verifier and brings back the system's own check.
    FileVaultSupport::setPasswordVerifier({});
    actions->setSelected(QStringLiteral("bob"));
    fill("apw", "bpw", "bpw");
    QCoro::waitFor(actions->run(Action::reset));
    // Neither password can be checked, yet the report speaks of alice, because the approver is
    // checked before the user's password is considered.
    EXPECT_EQ(actions->output(),
              QStringLiteral("alice's password couldn't be checked: this system has no Open "
                             "Directory to ask, so login passwords can't be checked here. "
                             "Nothing was changed."));
    EXPECT_TRUE(rootCalls().isEmpty());
}

// The rows also pin down the order of the guards. The first row lacks both the approver's password
// and the new one and gets the approval message; alice is both the signed-in user and the only
// admin, and deleting her gets the message about one's own account.
TEST_F(UsersActionsTest, GuardsStopBeforeAnyRootCommandAndKeepTheFields) {
    struct Case {
        const char* name;
        Action action;
        QString selected, approverPw, pw, again, newShort;
        QString expected;
    };
    // Lowercase letters throughout, so length is the one thing wrong with this name.
    const QString longName(33, QLatin1Char('a'));
    // In the line break row both fields hold the same text, so the mismatch rule can't be what
    // stops it. U+2028 is the Unicode line separator, which shows that the rule covers more than a
    // plain newline. Passwords are handed to the tool one per line, so a break inside one could be
    // taken for its end.
    const QList<Case> cases{
        {"reset without approval", Action::reset, "bob", "", "", "", "",
         "Enter alice's password to approve this."},
        {"wrong approver password", Action::add, "", "nope", "x", "x", "carol",
         "That isn't alice's password. Nothing was changed."},
        {"no password", Action::reset, "bob", "apw", "", "", "", "Enter the password."},
        {"line break", Action::reset, "bob", "apw", "a\u2028b", "a\u2028b", "",
         "Passwords can't contain line breaks."},
        {"mismatch", Action::add, "", "apw", "one", "two", "carol", "The two passwords don't match."},
        {"digit first", Action::add, "", "apw", "x", "x", "9lives",
         "Short names use lowercase letters, numbers, dot, dash and underscore, and start with a letter."},
        {"33 characters", Action::add, "", "apw", "x", "x", longName,
         "Short names use lowercase letters, numbers, dot, dash and underscore, and start with a letter."},
        {"exists", Action::add, "", "apw", "x", "x", "bob", "bob already exists."},
        {"wrong current password", Action::token, "bob", "apw", "nope", "", "",
         "That isn't bob's current password. Nothing was changed."},
        {"only admin standard", Action::admin, "alice", "apw", "", "", "",
         "alice is the only admin. Make someone else an admin first."},
        {"delete self", Action::remove, "alice", "apw", "", "", "",
         "You can't delete the account you're logged in as."},
        // Admin rights and deletion need the approver as much as the others do.
        {"admin without approval", Action::admin, "bob", "", "", "", "",
         "Enter alice's password to approve this."},
        {"admin with a wrong approver password", Action::admin, "bob", "nope", "", "", "",
         "That isn't alice's password. Nothing was changed."},
        {"delete without approval", Action::remove, "bob", "", "", "", "",
         "Enter alice's password to approve this."},
        {"remove the last token", Action::token, "alice", "apw", "apw", "", "",
         "alice is the only Secure Token user, so its token can't be removed."},
    };
    for (const Case& c : cases) {
        // An empty string in the table means that no user is selected, as in the rows that add an
        // account.
        actions->setSelected(c.selected.isEmpty() ? std::nullopt : std::optional<QString>(c.selected));
        actions->setNewShort(c.newShort);
        fill(c.approverPw, c.pw, c.again);
        QCoro::waitFor(actions->run(c.action));
        EXPECT_EQ(actions->output(), c.expected) << c.name;
        // The recorded calls are not cleared between rows, so this covers the rows before it too.
        EXPECT_TRUE(rootCalls().isEmpty()) << c.name;
        EXPECT_FALSE(actions->busy()) << c.name;
        // What was typed stays after a refusal, so only the wrong field has to be corrected.
        EXPECT_EQ(actions->password(), c.pw) << c.name;
        EXPECT_EQ(actions->adminPassword(), c.approverPw) << c.name;
    }

    // The last admin and the last token holder are protected from deletion, with their own words.
    actions->setSignedInUser(QStringLiteral("someone-else"));
    // Alice is no longer the signed-in user, so the rule about one's own account steps aside and
    // the last-admin rule is reached.
    actions->setSelected(QStringLiteral("alice"));
    fill("apw", "", "");
    QCoro::waitFor(actions->run(Action::remove));
    EXPECT_EQ(actions->output(), QStringLiteral("alice is the only admin, so it can't be deleted."));
    // A second admin satisfies the last-admin rule and leaves the token rule to stop the deletion.
    // The refresh is needed because the guards go by the list last read. The approver's password
    // need not be filled in again, since the refusal kept it.
    accounts[1].isAdmin = true;
    QCoro::waitFor(actions->refresh());
    QCoro::waitFor(actions->run(Action::remove));
    EXPECT_EQ(actions->output(),
              QStringLiteral("alice is the only Secure Token user, so it can't be deleted."));
    EXPECT_TRUE(rootCalls().isEmpty());
}

TEST_F(UsersActionsTest, AddHandsPasswordsAsLinesAndConfirmsByLoggingIn) {
    // Plays the part of a tool that works: the account appears with a token, and the new password
    // is accepted by the login check that follows.
    onRoot = [this](const FakeCommandRunner::Call&) {
        accounts.append({"obrien", "Pat O'Brien", 503, false, true, false});
        passwords.insert("obrien", "new pw");
        // Two kinds of noise for the report to drop: the time and process prefix before the
        // message, and the banner line.
        return ShellResult{
            QStringLiteral("2026-12-31 02:30:00.123 sysadminctl[812:9981] Creating user record…\n"
                           "--- some banner\n"),
            {},
            0};
    };
    actions->setAction(Action::add);
    actions->setNewShort(QStringLiteral("obrien"));
    actions->setNewFull(QStringLiteral("Pat O'Brien"));
    fill("apw", "new pw", "new pw");
    QCoro::waitFor(actions->run(Action::add));

    const auto root = rootCalls();
    ASSERT_EQ(root.size(), 1);
    // A single quote inside a name is written by closing the quoted string, adding an escaped
    // quote and opening it again, so O'Brien becomes 'O'\''Brien'. The final 2>&1 brings error
    // output into the same log.
    EXPECT_EQ(
        root[0].command,
        QStringLiteral("/usr/sbin/sysadminctl -addUser 'obrien' -fullName 'Pat O'\\''Brien' -password - "
                       "-adminUser 'alice' -adminPassword - 2>&1"));
    // The lines follow the order of the dashes in the command: the new account's password first,
    // then the approver's. Swapping them would give each password to the wrong option.
    EXPECT_EQ(root[0].input, QByteArray("new pw\napw\n"));
    EXPECT_FALSE(root[0].command.contains(QLatin1String("new pw")));
    EXPECT_EQ(actions->output(),
              QStringLiteral("== Add obrien ==\nDone: obrien can log in. Secure Token: yes.\n\n"
                             "Creating user record…"));
    // Success selects the new account and closes the form. The passwords are emptied, but the full
    // name stays.
    EXPECT_EQ(actions->selected(), QStringLiteral("obrien"));
    EXPECT_FALSE(actions->action().has_value());
    EXPECT_TRUE(actions->password().isEmpty() && actions->passwordAgain().isEmpty() &&
                actions->adminPassword().isEmpty());
    EXPECT_EQ(actions->newFull(), QStringLiteral("Pat O'Brien"));
    EXPECT_FALSE(actions->busy());
    EXPECT_TRUE(leftoverSecrets().isEmpty());
}

TEST_F(UsersActionsTest, NamesReachTheToolAsTypedEvenWhenTheyHoldThePlaceholder) {
    // A full name is the user's text: nothing in it is replaced, whatever it looks like.
    const QString full = QStringLiteral("Pat %PLIST% O'Brien < %PLIST%");
    actions->setAction(Action::add);
    actions->setNewShort(QStringLiteral("pat"));
    actions->setNewFull(full);
    fill("apw", "pw", "pw");
    QCoro::waitFor(actions->run(Action::add));
    ASSERT_EQ(rootCalls().size(), 1);
    // No callback is set, so the account never appears; this test looks at the command and its
    // input, not at the outcome. Shell::quote supplies the expected quoting of the apostrophe.
    EXPECT_EQ(rootCalls()[0].command,
              QStringLiteral("/usr/sbin/sysadminctl -addUser 'pat' -fullName ") + Shell::quote(full) +
                  QStringLiteral(" -password - -adminUser 'alice' -adminPassword - 2>&1"));
    EXPECT_EQ(rootCalls()[0].input, QByteArray("pw\napw\n"));
}

TEST_F(UsersActionsTest, AddWithTheHelperOffIsReportedAsNotWorking) {
    onRoot = [](const FakeCommandRunner::Call&) {
        // The message sits in the second field with a negative exit code, and must still reach the
        // log part of the report.
        return ShellResult{{}, QStringLiteral("Cancelled: the admin helper isn't turned on."), -128};
    };
    actions->setAction(Action::add);
    actions->setNewShort(QStringLiteral("_svc"));
    fill("apw", "pw", "pw");
    QCoro::waitFor(actions->run(Action::add));
    // No full name was entered, so the short name takes its place. The command also shows that a
    // leading underscore passes the name check.
    EXPECT_TRUE(rootCalls()[0].command.contains(QLatin1String("-fullName '_svc'")));
    EXPECT_EQ(actions->output(),
              QStringLiteral("== Add _svc ==\nDidn't work: _svc can't log in with that password.\n\n"
                             "Cancelled: the admin helper isn't turned on."));
    // After a failed change the form stays open for another try, but the passwords have to be
    // typed again.
    EXPECT_EQ(actions->action(), Action::add);
    EXPECT_TRUE(actions->password().isEmpty());
}

TEST_F(UsersActionsTest, ChangesAreJudgedByReadingTheSystemAgain) {
    // Token on for bob: the tool exits non-zero but the token arrives.
    onRoot = [this](const FakeCommandRunner::Call&) {
        // The account changes although the exit code is 1, so the report must say Done and keep
        // the warning as its log.
        accounts[1].hasToken = true;
        return ShellResult{{}, QStringLiteral("odd warning"), 1};
    };
    actions->setSelected(QStringLiteral("bob"));
    fill("apw", "bpw", "");
    QCoro::waitFor(actions->run(Action::token));
    EXPECT_TRUE(rootCalls().last().command.startsWith(
        QLatin1String("/usr/sbin/sysadminctl -secureTokenOn 'bob' -password - ")));
    // Bob's own password goes first and alice's second, matching the dashes in the command.
    EXPECT_EQ(rootCalls().last().input, QByteArray("bpw\napw\n"));
    EXPECT_EQ(actions->output(),
              QStringLiteral("== Secure Token on for bob ==\nDone: Secure Token is now on.\n\nodd warning"));

    // Make bob admin: the tool says nothing and nothing changes.
    onRoot = [](const FakeCommandRunner::Call&) { return ShellResult{}; };
    // The token change cleared the passwords. Only the approver's is needed here, because changing
    // admin rights doesn't ask for the user's own.
    fill("apw", "", "");
    QCoro::waitFor(actions->run(Action::admin));
    EXPECT_EQ(rootCalls().last().command,
              QStringLiteral("/usr/sbin/dseditgroup -o edit -a 'bob' -t user admin 2>&1"));
    // Exit code 0 isn't taken as success: the list read afterwards still has bob as a standard
    // user. With an empty log the report ends after its blank line.
    EXPECT_EQ(actions->output(),
              QStringLiteral("== Make bob admin ==\nDidn't work: bob is now a standard user.\n\n"));

    // Delete bob, home folder not kept.
    onRoot = [this](const FakeCommandRunner::Call&) {
        accounts.removeAt(1);
        return ShellResult{};
    };
    actions->setAction(Action::remove);
    actions->setKeepHome(false);
    fill("apw", "", "");
    QCoro::waitFor(actions->run(Action::remove));
    EXPECT_EQ(rootCalls().last().command, QStringLiteral("/usr/sbin/sysadminctl -deleteUser 'bob' 2>&1"));
    EXPECT_EQ(actions->output(), QStringLiteral("== Delete bob ==\nDone: bob is gone.\n\n"));
    // The selected account no longer exists, so the selection has to go with it.
    EXPECT_FALSE(actions->selected().has_value());
    EXPECT_FALSE(actions->action().has_value());
}

TEST_F(UsersActionsTest, ResetChecksTheNewPasswordWithoutReloading) {
    // The password table is left as it was, so bob's password is still "bpw" and the check of
    // "fresh" fails in spite of the tool's clean exit.
    onRoot = [](const FakeCommandRunner::Call&) { return ShellResult{}; };
    actions->setSelected(QStringLiteral("bob"));
    fill("apw", "fresh", "fresh");
    QCoro::waitFor(actions->run(Action::reset));
    EXPECT_EQ(
        rootCalls()[0].command,
        QStringLiteral("/usr/sbin/sysadminctl -resetPasswordFor 'bob' -newPassword - -adminUser 'alice' "
                       "-adminPassword - 2>&1"));
    EXPECT_EQ(rootCalls()[0].input, QByteArray("fresh\napw\n"));
    EXPECT_EQ(actions->output(),
              QStringLiteral("== Reset password for bob ==\nDidn't work: The new password doesn't work. "
                             "The log below says why.\n\n"));
    // The password check goes through the verifier and not the runner, so the reset command is the
    // one call recorded.
    EXPECT_EQ(runner.calls.size(), 1); // no reload after a reset
}

TEST_F(UsersActionsTest, AnnouncesEveryChangeAndNothingElse) {
    // A token change for bob that arrives: busy on and off, loading on and off for the
    // re-read, the list, the report, the closed form and the two cleared passwords each say
    // so once; the selection, the approver and the already empty repetition stay quiet.
    onRoot = [this](const FakeCommandRunner::Call&) {
        accounts[1].hasToken = true;
        return ShellResult{};
    };
    actions->setSelected(QStringLiteral("bob"));
    actions->setAction(Action::token);
    fill("apw", "bpw", "");
    const QString approver = actions->adminUser();
    // The spy starts after the fields are filled, so the setters above are not counted.
    QSignalSpy changed(actions.get(), &UsersActions::changed);
    QCoro::waitFor(actions->run(Action::token));

    // Two for busy, two for loading, one each for the list, the report and the closed form, and
    // two for the passwords: 2 + 2 + 1 + 1 + 1 + 2 = 9.
    EXPECT_EQ(changed.size(), 9);
    EXPECT_FALSE(actions->busy());
    EXPECT_FALSE(actions->action().has_value());
    EXPECT_TRUE(actions->password().isEmpty());
    EXPECT_TRUE(actions->adminPassword().isEmpty());
    EXPECT_EQ(actions->selected(), QStringLiteral("bob"));
    EXPECT_EQ(actions->adminUser(), approver);

    changed.clear();
    actions->setSelected(QStringLiteral("bob"));
    actions->setOutput(actions->output());
    actions->setKeepHome(actions->keepHome());
    EXPECT_EQ(changed.size(), 0) << "values that stay the same";
}

// Two clicks before the first change's checks are done start only one change, and a
// list read that began before a change never replaces the list read after it.
TEST_F(UsersActionsTest, ChangesNeverOverlapAndAnOldReadNeverWins) {
    int rootRuns = 0;
    onRoot = [&](const FakeCommandRunner::Call&) {
        ++rootRuns;
        return ShellResult{};
    };
    actions->setSelected(QStringLiteral("bob"));
    fill("apw", "", "");
    // The approver check runs on a worker thread, so the first run is still checking here.
    QCoro::Task<void> first = actions->run(Action::admin);
    // The first run has already marked the object busy, so this one ends without starting a
    // change. Both tasks are awaited before the count is checked.
    QCoro::Task<void> second = actions->run(Action::admin);
    QCoro::waitFor(std::move(second));
    QCoro::waitFor(std::move(first));
    EXPECT_EQ(rootRuns, 1);

    // A load answered late: it read the accounts before bob was deleted.
    HeldRunner held(runner);
    UsersActions late(held);
    held.holding = true;
    // Started while the runner holds answers back, so this refresh stays unfinished with a reading
    // of two accounts.
    QCoro::Task<void> stale = late.refresh();
    // Holding ends before the second refresh, which therefore completes at once with alice alone,
    // overtaking the first.
    held.holding = false;
    accounts.removeAt(1);
    QCoro::waitFor(late.refresh());
    ASSERT_EQ(late.users().size(), 1);
    // Lets the held answer through. The list must stay at one account instead of returning to two,
    // and loading must not be left on.
    held.release.start(0);
    QCoro::waitFor(std::move(stale));
    EXPECT_EQ(late.users().size(), 1);
    EXPECT_FALSE(late.loading());
}

// An approver has to be an admin and hold a Secure Token. Alice is first in the list but has no
// token, so she is passed over throughout.
TEST_F(UsersActionsTest, RefreshKeepsAStillValidApproverAndElseTakesTheFirst) {
    accounts = {{"alice", "Alice", 501, true, false, true},
                {"carol", "Carol", 503, true, true, false},
                {"dan", "Dan", 504, true, true, false}};
    // Dan qualifies, so he is kept although carol comes before him.
    actions->setAdminUser(QStringLiteral("dan"));
    QCoro::waitFor(actions->refresh());
    EXPECT_EQ(actions->adminUser(), QStringLiteral("dan"));
    accounts[2].hasToken = false;
    QCoro::waitFor(actions->refresh());
    EXPECT_EQ(actions->adminUser(), QStringLiteral("carol"));
    // Now nobody has both: alice and dan lack the token and carol lacks admin rights. With no one
    // to change to, the approver stays as it was.
    accounts[1].isAdmin = false;
    QCoro::waitFor(actions->refresh());
    EXPECT_EQ(actions->adminUser(), QStringLiteral("carol"));
}

} // namespace
