#include "IdentityTestEnv.h"
#include "support/FakeCommandRunner.h"

#include "model/PlistCodec.h"
#include "tools/identity/FileVaultSupport.h"
#include "tools/identity/SecretFile.h"

#include <QCoroTask>

namespace {

class FileVaultSupportTest : public PrivateTmpTest {};

const QString diskutil = QStringLiteral("/usr/sbin/diskutil");
const QString dscl = QStringLiteral("/usr/bin/dscl");

TEST_F(FileVaultSupportTest, LoadUsersJoinsCryptoUsersWithLocalAccountNames) {
    FakeCommandRunner runner;
    runner.userResults[diskutil] = {fixture(QStringLiteral("diskutil-listCryptoUsers.plist")), {}, 0};
    runner.userResults[dscl] = {fixture(QStringLiteral("dscl-GeneratedUID.txt")), {}, 0};

    const QList<CryptoUser> users = QCoro::waitFor(FileVaultSupport::loadUsers(runner));

    ASSERT_EQ(runner.calls.size(), 2);
    EXPECT_EQ(runner.calls[0].args,
              (QStringList{"apfs", "listCryptoUsers", "/System/Volumes/Data", "-plist"}));
    EXPECT_EQ(runner.calls[1].args, (QStringList{".", "-list", "/Users", "GeneratedUID"}));
    const QList<CryptoUser> expected{
        // a lower-case UID in diskutil's output still finds its account
        {"5a0c1e2f-1111-4222-8333-944455556666", "LocalOpenDirectory", true, QStringLiteral("alex")},
        {"EBC6C064-0000-11AA-AA11-00306543ECAC", "PersonalRecovery", false, std::nullopt},
        // three-word line ignored; lower-case UID in dscl matches; the last line of a UID wins
        {"B7D0A4C2-2222-4333-8444-A55566667777", "LocalOpenDirectory", false, QStringLiteral("jo")},
        {"?", "LocalOpenDirectory", false, std::nullopt},
    };
    EXPECT_EQ(users, expected);
}

TEST_F(FileVaultSupportTest, UnreadableDiskutilOutputGivesNoUsersAndSkipsDscl) {
    const QStringList outputs{
        QString(),
        QStringLiteral("Error: -69808: Some information was unavailable"),
        QStringLiteral(
            "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Other</key><array/></dict></plist>"),
        QStringLiteral("<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>"),
        QStringLiteral("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Users</key>"
                       "<array><string>x</string></array></dict></plist>"),
    };
    for (const QString& out : outputs) {
        FakeCommandRunner runner;
        runner.userResults[diskutil] = {out, {}, 0};
        EXPECT_TRUE(QCoro::waitFor(FileVaultSupport::loadUsers(runner)).isEmpty()) << out.toStdString();
        EXPECT_EQ(runner.calls.size(), 1) << out.toStdString();
    }
}

TEST_F(FileVaultSupportTest, SecretGoesThroughAPrivateFileThatIsRemovedAfterwards) {
    FakeCommandRunner runner;
    runner.adminFallback = {QStringLiteral("ok"), {}, 3};
    const QByteArray secret = QByteArrayLiteral("hunter2\n");

    const ShellResult result = QCoro::waitFor(FileVaultSupport::runRoot(
        QStringLiteral("/usr/bin/tool < %PLIST% 2>&1; cat %PLIST%"), secret, runner));

    EXPECT_EQ(result, (ShellResult{QStringLiteral("ok"), {}, 3}));
    ASSERT_EQ(runner.calls.size(), 1);
    const auto& call = runner.calls[0];
    ASSERT_TRUE(call.secretExisted);
    EXPECT_EQ(call.secret, secret);
    EXPECT_EQ(call.secretPermissions, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ReadUser | QFileDevice::WriteUser);
    EXPECT_TRUE(QFileInfo(call.secretPath)
                    .fileName()
                    .contains(QRegularExpression(QStringLiteral(
                        "^brisvale-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.plist$"))));
    const QString quoted = QLatin1Char('\'') + call.secretPath + QLatin1Char('\'');
    EXPECT_EQ(call.command, QStringLiteral("/usr/bin/tool < ") + quoted + QStringLiteral(" 2>&1; cat ") +
                                quoted + QStringLiteral("; rc=$?; ") + SecretFile::removal() +
                                QLatin1Char(' ') + quoted + QStringLiteral("; exit $rc"));
    EXPECT_EQ(QFileInfo(call.secretPath).path(), SecretFile::folder());
    EXPECT_FALSE(call.command.contains(QLatin1String("hunter2")));
    EXPECT_TRUE(leftoverSecrets().isEmpty());
}

TEST_F(FileVaultSupportTest, WithoutBytesTheLineRunsUnchanged) {
    FakeCommandRunner runner;
    QCoro::waitFor(FileVaultSupport::runRoot(QStringLiteral("/usr/bin/tool %PLIST%"), std::nullopt, runner));
    QCoro::waitFor(
        FileVaultSupport::runRootPlist(QStringLiteral("/usr/bin/tool %PLIST%"), std::nullopt, runner));
    ASSERT_EQ(runner.calls.size(), 2);
    EXPECT_EQ(runner.calls[0].command, QStringLiteral("/usr/bin/tool %PLIST%"));
    EXPECT_EQ(runner.calls[1].command, QStringLiteral("/usr/bin/tool %PLIST%"));
}

TEST_F(FileVaultSupportTest, LinesAndPlistFormsWriteTheirBytes) {
    FakeCommandRunner runner;
    QCoro::waitFor(FileVaultSupport::runRootLines(QStringLiteral("t < %PLIST%"), {}, runner));
    QCoro::waitFor(FileVaultSupport::runRootLines(QStringLiteral("t < %PLIST%"), {"old", "néw"}, runner));
    ConfigDict dict;
    dict.insert(QStringLiteral("Username"), QStringLiteral("alex"));
    dict.insert(QStringLiteral("Password"), QStringLiteral("<p&ss>"));
    QCoro::waitFor(FileVaultSupport::runRootPlist(QStringLiteral("t < %PLIST%"), dict, runner));

    ASSERT_EQ(runner.calls.size(), 3);
    EXPECT_EQ(runner.calls[0].secret, QByteArray("\n"));
    EXPECT_TRUE(runner.calls[0].command.endsWith(QLatin1String("; exit $rc")));
    EXPECT_EQ(runner.calls[1].secret, QStringLiteral("old\nnéw\n").toUtf8());
    EXPECT_EQ(PlistCodec::decode(runner.calls[2].secret), ConfigValue(dict));
    EXPECT_NE(runner.calls[0].secretPath, runner.calls[1].secretPath);
    EXPECT_TRUE(leftoverSecrets().isEmpty());
}

TEST_F(FileVaultSupportTest, HelperTurnedOffStillRemovesTheFile) {
    FakeCommandRunner runner;
    runner.adminFallback = {{}, QStringLiteral("Cancelled: the admin helper isn't turned on."), -128};
    const ShellResult result =
        QCoro::waitFor(FileVaultSupport::runRoot(QStringLiteral("t < %PLIST%"), QByteArray("s"), runner));
    EXPECT_EQ(result.status, -128);
    EXPECT_TRUE(runner.calls[0].secretExisted);
    EXPECT_TRUE(leftoverSecrets().isEmpty());
}

TEST_F(FileVaultSupportTest, SecretThatCannotBeWrittenSendsNothing) {
    // A line sent anyway would hand root a path to no file.
    write(SecretFile::folder(), "a file where the private folder belongs");
    FakeCommandRunner runner;
    const ShellResult result = QCoro::waitFor(
        FileVaultSupport::runRootLines(QStringLiteral("/usr/sbin/sysadminctl < %PLIST%"), {"pw"}, runner));
    EXPECT_EQ(result,
              (ShellResult{QString(),
                           QStringLiteral("Nothing was sent. The private file for the secret couldn't be "
                                          "written: “%1”: Not a directory.")
                               .arg(SecretFile::folder()),
                           -1}));
    EXPECT_TRUE(runner.calls.isEmpty());
}

TEST_F(FileVaultSupportTest, PasswordCheckAnswersFalseWithoutADirectoryAndUsesTheSeam) {
    EXPECT_FALSE(FileVaultSupport::verifyLocalPassword(QStringLiteral("alex"), QStringLiteral("pw")));
    FileVaultSupport::setPasswordVerifier(
        [](const QString& u, const QString& p) { return u == "alex" && p == "pw"; });
    EXPECT_TRUE(FileVaultSupport::verifyLocalPassword(QStringLiteral("alex"), QStringLiteral("pw")));
    EXPECT_FALSE(FileVaultSupport::verifyLocalPassword(QStringLiteral("alex"), QStringLiteral("wrong")));
    EXPECT_FALSE(FileVaultSupport::verifyLocalPassword(QStringLiteral("nobody"), QStringLiteral("pw")));
    FileVaultSupport::setPasswordVerifier({});
}

} // namespace
