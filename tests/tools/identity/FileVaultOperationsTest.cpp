#include "IdentityTestEnv.h"
#include "support/FakeCommandRunner.h"

#include "model/PlistCodec.h"
#include "tools/identity/FileVaultOperations.h"
#include "tools/identity/FileVaultSupport.h"

#include <QCoroTask>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

const QString fdesetup = QStringLiteral("/usr/bin/fdesetup");
const QString kickstartPath =
    QStringLiteral("/System/Library/CoreServices/RemoteManagement/ARDAgent.app/Contents/Resources/kickstart");

class FileVaultOperationsTest : public PrivateTmpTest {
protected:
    void SetUp() override {
        PrivateTmpTest::SetUp();
        runner.userResults[fdesetup] = {QStringLiteral("FileVault is On.\n"), {}, 0};
        runner.userResults[QStringLiteral("/usr/sbin/diskutil")] = {
            fixture(QStringLiteral("diskutil-listCryptoUsers.plist")), {}, 0};
        runner.userResults[QStringLiteral("/usr/bin/dscl")] = {
            fixture(QStringLiteral("dscl-GeneratedUID.txt")), {}, 0};
        FileVaultSupport::setPasswordVerifier([](const QString& user, const QString& password) {
            return (user == "alex" && password == "apw") || (user == "jo" && password == "jpw");
        });
        ops = std::make_unique<FileVaultOperations>(kickstartPath, runner,
                                                    [this](const QUrl& url) { opened.append(url); });
        QCoro::waitFor(ops->refresh());
        runner.calls.clear();
    }
    void TearDown() override {
        FileVaultSupport::setPasswordVerifier({});
        PrivateTmpTest::TearDown();
    }

    void typeCredentials(const QString& auth, const QString& authPw, const QString& target,
                         const QString& targetPw) {
        ops->setAuthUser(auth);
        ops->setAuthPassword(authPw);
        ops->setTargetUser(target);
        ops->setTargetPassword(targetPw);
    }

    FakeCommandRunner runner;
    QList<QUrl> opened;
    std::unique_ptr<FileVaultOperations> ops;
};

TEST_F(FileVaultOperationsTest, RefreshReadsStatusUsersAndPicksALoginUser) {
    EXPECT_EQ(ops->statusLine(), QStringLiteral("FileVault is On."));
    EXPECT_EQ(ops->users().size(), 4);
    QStringList logins;
    for (const CryptoUser& u : ops->loginUsers())
        logins.append(*u.name);
    EXPECT_EQ(logins, (QStringList{"alex", "jo"}));
    // The user running the tests is no FileVault user here, so the first login user is chosen.
    EXPECT_EQ(ops->authUser(), QStringLiteral("alex"));

    ops->setAuthUser(QStringLiteral("jo"));
    QCoro::waitFor(ops->refresh());
    EXPECT_EQ(ops->authUser(), QStringLiteral("jo"));

    FakeCommandRunner empty;
    FileVaultOperations none(kickstartPath, empty);
    QCoro::waitFor(none.refresh());
    EXPECT_EQ(none.authUser(), FileVaultOperations::currentUserName());
    EXPECT_EQ(none.statusLine(), QStringLiteral("not found"));
}

TEST_F(FileVaultOperationsTest, FailedChecksRunNothingAndKeepThePasswords) {
    struct Case {
        const char* name;
        QString auth, authPw, target, targetPw;
        QCoro::Task<void> (FileVaultOperations::*action)();
        QString expected;
    };
    const QList<Case> cases{
        {"restart without password", "alex", "", "", "", &FileVaultOperations::authRestart,
         "Choose the authorizing user and enter their password."},
        {"rotate without user", "", "apw", "", "", &FileVaultOperations::rotateKey,
         "Choose the authorizing user and enter their password."},
        {"add with wrong login password", "alex", "recovery-key", "jo", "jpw", &FileVaultOperations::addUser,
         "That password doesn't match alex's login password, so fdesetup would reject it. Nothing was "
         "changed."},
        {"add without target password", "alex", "apw", "jo", "", &FileVaultOperations::addUser,
         "Choose the target user and enter their current login password."},
        {"add with wrong target password", "alex", "apw", "jo", "nope", &FileVaultOperations::addUser,
         "That isn't jo's current login password. Nothing was changed."},
        {"add the same person", "alex", "apw", "alex", "apw", &FileVaultOperations::addUser,
         "The authorizing user and the target must be different people."},
        {"resync the same person", "jo", "jpw", "jo", "jpw", &FileVaultOperations::resync,
         "Another FileVault user has to authorize this. Pick a different authorizing user."},
        {"remove without target", "alex", "apw", "", "", &FileVaultOperations::removeUser,
         "Choose the target user."},
    };
    for (const Case& c : cases) {
        typeCredentials(c.auth, c.authPw, c.target, c.targetPw);
        runner.calls.clear();
        QCoro::waitFor((ops.get()->*c.action)());
        EXPECT_EQ(ops->output(), c.expected) << c.name;
        EXPECT_TRUE(runner.calls.isEmpty()) << c.name;
        EXPECT_FALSE(ops->busy()) << c.name;
        EXPECT_EQ(ops->authPassword(), c.authPw) << c.name;
        EXPECT_EQ(ops->targetPassword(), c.targetPw) << c.name;
    }
}

// With this system's own check, which has no directory service to ask, a password is said
// to be unchecked rather than wrong, and nothing runs.
TEST_F(FileVaultOperationsTest, APasswordThatCannotBeCheckedHereIsNotCalledWrong) {
    FileVaultSupport::setPasswordVerifier({});
    const struct {
        const char* name;
        QString auth, target;
        QCoro::Task<void> (FileVaultOperations::*action)();
        QString unchecked;
    } cases[] = {
        {"add", "alex", "jo", &FileVaultOperations::addUser, "alex"},
        {"resync", "jo", "alex", &FileVaultOperations::resync, "jo"},
    };
    for (const auto& c : cases) {
        typeCredentials(c.auth, "apw", c.target, "jpw");
        runner.calls.clear();
        QCoro::waitFor((ops.get()->*c.action)());
        EXPECT_EQ(ops->output(),
                  c.unchecked +
                      "'s password couldn't be checked: this system has no Open Directory to ask, so "
                      "login passwords can't be checked here. Nothing was changed.")
            << c.name;
        EXPECT_FALSE(ops->output().contains("doesn't match")) << c.name;
        EXPECT_TRUE(runner.calls.isEmpty()) << c.name;
    }
}

TEST_F(FileVaultOperationsTest, ResyncNeedsAnAuthorizerWhoIsAFileVaultUser) {
    FileVaultSupport::setPasswordVerifier([](const QString&, const QString&) { return true; });
    typeCredentials("sam", "spw", "jo", "jpw");
    QCoro::waitFor(ops->resync());
    EXPECT_EQ(ops->output(), QStringLiteral("sam isn't a FileVault user."));
    EXPECT_TRUE(runner.calls.isEmpty());
}

TEST_F(FileVaultOperationsTest, AuthRestartWithTheHelperOffReportsAndClearsThePassword) {
    runner.adminFallback = {{}, QStringLiteral("Cancelled: the admin helper isn't turned on."), -128};
    typeCredentials("alex", "not-checked-here", "jo", "jpw");
    QCoro::waitFor(ops->authRestart());

    EXPECT_EQ(ops->output(), QStringLiteral("== Authenticated restart ==\nFailed or cancelled:\n"
                                            "Cancelled: the admin helper isn't turned on."));
    EXPECT_TRUE(ops->authPassword().isEmpty());
    EXPECT_EQ(ops->targetPassword(), QStringLiteral("jpw"));
    EXPECT_FALSE(ops->busy());
    const auto admin = runner.adminCalls();
    ASSERT_EQ(admin.size(), 1);
    EXPECT_EQ(admin[0].command, QStringLiteral("/usr/bin/fdesetup authrestart -inputplist 2>&1"));
    EXPECT_FALSE(admin[0].command.contains(QLatin1String("not-checked-here")));
    ConfigDict expected;
    expected.insert(QStringLiteral("Username"), QStringLiteral("alex"));
    expected.insert(QStringLiteral("Password"), QStringLiteral("not-checked-here"));
    EXPECT_EQ(PlistCodec::decode(admin[0].input), ConfigValue(expected));
    EXPECT_EQ(runner.calls.last().path, QStringLiteral("/usr/bin/dscl")); // refreshed afterwards
    EXPECT_TRUE(leftoverSecrets().isEmpty());
}

TEST_F(FileVaultOperationsTest, AddUserHandsBothUsersOverAndReportsDone) {
    typeCredentials("alex", "apw", "jo", "jpw");
    QCoro::waitFor(ops->addUser());

    EXPECT_EQ(ops->output(), QStringLiteral("== Enable FileVault user jo ==\nDone."));
    EXPECT_TRUE(ops->authPassword().isEmpty());
    EXPECT_TRUE(ops->targetPassword().isEmpty());
    const auto admin = runner.adminCalls();
    ASSERT_EQ(admin.size(), 1);
    EXPECT_EQ(admin[0].command, QStringLiteral("/usr/bin/fdesetup add -inputplist 2>&1"));
    const ConfigValue plist = PlistCodec::decode(admin[0].input);
    const ConfigValue additional = *plist.dict().value(QStringLiteral("AdditionalUsers"));
    ASSERT_EQ(additional.array().size(), 1);
    EXPECT_EQ(*additional.array()[0].dict().value(QStringLiteral("Username")), ConfigValue("jo"));
    EXPECT_EQ(*additional.array()[0].dict().value(QStringLiteral("Password")), ConfigValue("jpw"));
    EXPECT_EQ(*plist.dict().value(QStringLiteral("Password")), ConfigValue("apw"));
}

TEST_F(FileVaultOperationsTest, RemoveAndResyncPassTheShortNameAsOneWord) {
    runner.adminResults = {{QStringLiteral("removed\n"), {}, 0}};
    typeCredentials("alex", "", "o'brien x", "");
    QCoro::waitFor(ops->removeUser());
    EXPECT_EQ(runner.adminCalls()[0].command,
              QStringLiteral("/usr/bin/fdesetup remove -user 'o'\\''brien x' 2>&1"));
    EXPECT_EQ(ops->output(), QStringLiteral("== Disable FileVault user o'brien x ==\nremoved"));

    FileVaultSupport::setPasswordVerifier([](const QString&, const QString&) { return true; });
    runner.calls.clear();
    typeCredentials("alex", "apw", "o'brien x", "tpw");
    QCoro::waitFor(ops->resync());
    const QString command = runner.adminCalls()[0].command;
    // The secret is the line's standard input, and only the add reads it.
    EXPECT_EQ(command,
              QStringLiteral("/usr/bin/fdesetup remove -user 'o'\\''brien x' < /dev/null || exit $?; "
                             "echo 'STEP: removed'; /usr/bin/fdesetup add -inputplist 2>&1"));
    EXPECT_TRUE(runner.adminCalls()[0].input.contains("tpw"));
}

TEST_F(FileVaultOperationsTest, ResyncWarnsOnlyWhenTheUserWasRemovedButNotAddedBack) {
    FileVaultSupport::setPasswordVerifier([](const QString&, const QString&) { return true; });
    struct Case {
        ShellResult result;
        QString expected;
    };
    const QList<Case> cases{
        {{QStringLiteral("Error: user not found\n"), {}, 1},
         "== Resync FileVault user jo ==\nFailed or cancelled:\nError: user not found"},
        {{QStringLiteral("STEP: removed\nError: bad password\n"), {}, 11},
         "== Resync FileVault user jo ==\nFailed or cancelled:\nSTEP: removed\nError: bad password\n\n\n\n"
         "jo was removed from FileVault but the re-add failed. They can still log in but cannot unlock the "
         "disk at "
         "startup. Run Enable FileVault User for jo to finish."},
        {{QStringLiteral("STEP: removed\n"), {}, 0}, "== Resync FileVault user jo ==\nSTEP: removed"},
    };
    for (const Case& c : cases) {
        runner.adminResults = {c.result};
        typeCredentials("alex", "apw", "jo", "jpw");
        QCoro::waitFor(ops->resync());
        EXPECT_EQ(ops->output(), c.expected);
        EXPECT_TRUE(ops->authPassword().isEmpty());
        EXPECT_TRUE(ops->targetPassword().isEmpty());
    }
}

TEST_F(FileVaultOperationsTest, RotateKeyKeepsTheKeyOutOfTheReport) {
    runner.adminResults = {{fixture(QStringLiteral("changerecovery-output.plist")), {}, 0}};
    typeCredentials("alex", "apw", "jo", "jpw");
    QCoro::waitFor(ops->rotateKey());
    EXPECT_EQ(ops->recoveryKey(), QStringLiteral("ABCD-EFGH-IJKL-MNOP-QRST-UVWX"));
    EXPECT_EQ(
        ops->output(),
        QStringLiteral("== Rotate personal recovery key ==\nNew key created. The old key no longer works."));
    EXPECT_TRUE(ops->authPassword().isEmpty());
    EXPECT_EQ(ops->targetPassword(), QStringLiteral("jpw"));
    EXPECT_EQ(
        runner.adminCalls()[0].command,
        QStringLiteral("/usr/bin/fdesetup changerecovery -personal -inputplist -outputplist 2>/dev/null"));
    EXPECT_TRUE(runner.adminCalls()[0].input.contains("apw"));
    EXPECT_FALSE(ops->busy());

    const QList<ShellResult> failures{
        {QStringLiteral("not a plist"), {}, 0},
        {QStringLiteral("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict/></plist>"), {}, 0},
        {QStringLiteral("Error: ZZZZ-1111-2222-3333-4444-5555 was refused"), {}, 1},
    };
    for (const ShellResult& failure : failures) {
        runner.adminResults = {failure};
        ops->setAuthPassword(QStringLiteral("apw"));
        QCoro::waitFor(ops->rotateKey());
        EXPECT_EQ(ops->output(),
                  QStringLiteral("== Rotate personal recovery key ==\nFailed or cancelled. ") +
                      FileVaultOperations::maskedRecoveryKeys(failure.combined(), std::nullopt));
        EXPECT_EQ(ops->recoveryKey(), QStringLiteral("ABCD-EFGH-IJKL-MNOP-QRST-UVWX"));
        EXPECT_FALSE(ops->output().contains(QLatin1String("ZZZZ-1111"))) << failure.out.toStdString();
    }
}

// fdesetup can print the new key and still exit non-zero: the old key may already be
// gone, so the new one goes to the key card and never into the report.
TEST_F(FileVaultOperationsTest, RotateKeyKeepsAKeyFromAFailedRun) {
    QString answer = fixture(QStringLiteral("changerecovery-output.plist"));
    answer.replace(QStringLiteral("ABCD-EFGH-IJKL-MNOP-QRST-UVWX"),
                   QStringLiteral("K3Y9-AAAA-BBBB-CCCC-DDDD-EEEE"));
    runner.adminResults = {{answer, QStringLiteral("Error: K3Y9-AAAA-BBBB-CCCC-DDDD-EEEE not escrowed"), 1}};
    typeCredentials("alex", "apw", "", "");
    QCoro::waitFor(ops->rotateKey());
    EXPECT_EQ(ops->recoveryKey(), QStringLiteral("K3Y9-AAAA-BBBB-CCCC-DDDD-EEEE"));
    EXPECT_TRUE(
        ops->output().startsWith(QLatin1String("== Rotate personal recovery key ==\nFailed or cancelled. ")));
    EXPECT_FALSE(ops->output().contains(QLatin1String("K3Y9"))) << ops->output().toStdString();
    EXPECT_TRUE(ops->output().contains(QStringLiteral("••••-••••-••••-••••-••••-•••• not escrowed")));
}

TEST_F(FileVaultOperationsTest, DisableScriptIsRewrittenAndOpened) {
    ops->openDisableInTerminal();
    ops->openDisableInTerminal();
    const QString path = tmpPath() + QStringLiteral("/Disable FileVault.command");
    QFile script(path);
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    EXPECT_EQ(script.readAll(), QByteArray("#!/bin/zsh\nsudo /usr/bin/fdesetup disable\necho\n"
                                           "read -k 1 '?Press any key to close.'\n"));
    EXPECT_TRUE(script.permissions().testFlag(QFileDevice::ExeOwner));
    EXPECT_TRUE(script.permissions().testFlag(QFileDevice::ExeOther));
    EXPECT_FALSE(script.permissions().testFlag(QFileDevice::WriteOther));
    EXPECT_EQ(QDir(tmpPath()).entryList(QDir::Files),
              QStringList{QStringLiteral("Disable FileVault.command")});
    EXPECT_EQ(opened, (QList<QUrl>{QUrl::fromLocalFile(path), QUrl::fromLocalFile(path)}));
    EXPECT_EQ(ops->output(),
              QStringLiteral("Opened Terminal with `sudo fdesetup disable`. Enter credentials there."));
    EXPECT_TRUE(runner.calls.isEmpty());

    // A folder in the script's place makes the write fail.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir(tmpPath()).mkdir(QStringLiteral("Disable FileVault.command")));
    ops->openDisableInTerminal();
    EXPECT_TRUE(ops->output().startsWith(QLatin1String("Couldn't create the Terminal script: ")));
    EXPECT_EQ(opened.size(), 2);
}

TEST_F(FileVaultOperationsTest, DisableScriptGoesToThePrivateFolderWhenTmpdirIsGone) {
    QTemporaryDir cwd;
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(cwd.path()));
    // A relative name too: it would otherwise follow the current folder.
    for (const QByteArray& tmpdir : {(tmpPath() + QStringLiteral("/gone")).toUtf8(), QByteArray("gone")}) {
        SCOPED_TRACE(tmpdir.toStdString());
        qputenv("TMPDIR", tmpdir);
        ops->openDisableInTerminal();
        const QString path = PrivateFolder::folder() + QStringLiteral("/Disable FileVault.command");
        EXPECT_TRUE(QFileInfo(path).isFile());
        const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        EXPECT_EQ(QFileInfo(PrivateFolder::folder()).permissions() & others, QFileDevice::Permissions());
        EXPECT_EQ(QDir(cwd.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        ASSERT_FALSE(opened.isEmpty());
        EXPECT_EQ(opened.last(), QUrl::fromLocalFile(path));
        EXPECT_EQ(ops->output(),
                  QStringLiteral("Opened Terminal with `sudo fdesetup disable`. Enter credentials there."));
    }
    QDir::setCurrent(previous);
}

TEST_F(FileVaultOperationsTest, RemoteManagementRunsKickstartWithoutPasswords) {
    ops->setAuthPassword(QStringLiteral("typed"));
    QCoro::waitFor(ops->enableRemoteManagement());
    EXPECT_EQ(
        runner.adminCalls()[0].command,
        QLatin1Char('\'') + kickstartPath +
            QStringLiteral(
                "' -activate -configure -allowAccessFor -allUsers -privs -all -restart -agent -menu 2>&1"));
    EXPECT_EQ(ops->output(), QStringLiteral("== Enable Remote Management ==\nDone."));
    EXPECT_TRUE(ops->authPassword().isEmpty());
}

// One announcement per value that really changed, so a page re-reads only on a change.
TEST_F(FileVaultOperationsTest, AnnouncesEveryChangeAndNothingElse) {
    typeCredentials("alex", "apw", "jo", "jpw");
    QSignalSpy changed(ops.get(), &FileVaultOperations::changed);
    QCoro::waitFor(ops->addUser());
    // The report, busy on and off, and the two cleared passwords; the refresh afterwards
    // read the same status and users again and said nothing.
    EXPECT_EQ(changed.size(), 5);
    EXPECT_TRUE(ops->authPassword().isEmpty());
    EXPECT_TRUE(ops->targetPassword().isEmpty());
    EXPECT_EQ(ops->authUser(), QStringLiteral("alex"));

    changed.clear();
    ops->setAuthUser(ops->authUser());
    ops->setTargetUser(ops->targetUser());
    ops->setRecoveryKey(std::nullopt);
    EXPECT_EQ(changed.size(), 0) << "values that stay the same";
    ops->setRecoveryKey(QStringLiteral("KEY"));
    ops->setRecoveryKey(std::nullopt);
    EXPECT_EQ(changed.size(), 2);
    EXPECT_EQ(ops->kickstart(), kickstartPath);
}

} // namespace
