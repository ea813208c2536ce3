#include "IdentityTestEnv.h"
#include "support/FakeCommandRunner.h"

#include "model/PlistCodec.h"
#include "platform/PrivateFolder.h"
#include "tools/identity/FileVaultSupport.h"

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

TEST_F(FileVaultSupportTest, SecretIsTheStandardInputOfTheLineAsGiven) {
    FakeCommandRunner runner;
    runner.adminFallback = {QStringLiteral("ok"), {}, 3};
    const QByteArray secret = QByteArrayLiteral("hunter2\n");

    const ShellResult result = QCoro::waitFor(
        FileVaultSupport::runRoot(QStringLiteral("/usr/bin/tool -inputplist 2>&1"), secret, runner));

    EXPECT_EQ(result, (ShellResult{QStringLiteral("ok"), {}, 3}));
    ASSERT_EQ(runner.calls.size(), 1);
    const auto& call = runner.calls[0];
    // Nothing is appended and no file is named: root reads and removes nothing of the user's.
    EXPECT_EQ(call.command, QStringLiteral("/usr/bin/tool -inputplist 2>&1"));
    EXPECT_TRUE(call.hasInput);
    EXPECT_EQ(call.input, secret);
    EXPECT_EQ(secret, QByteArrayLiteral("hunter2\n")) << "the caller's own bytes are left alone";
    EXPECT_TRUE(leftoverSecrets().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(PrivateFolder::folder())) << "no private file is made for it";
}

TEST_F(FileVaultSupportTest, WithoutBytesTheLineRunsWithoutInput) {
    FakeCommandRunner runner;
    QCoro::waitFor(FileVaultSupport::runRoot(QStringLiteral("/usr/bin/tool %PLIST%"), std::nullopt, runner));
    QCoro::waitFor(
        FileVaultSupport::runRootPlist(QStringLiteral("/usr/bin/tool %PLIST%"), std::nullopt, runner));
    ASSERT_EQ(runner.calls.size(), 2);
    for (const auto& call : runner.calls) {
        EXPECT_EQ(call.command, QStringLiteral("/usr/bin/tool %PLIST%"));
        EXPECT_FALSE(call.hasInput);
    }
}

TEST_F(FileVaultSupportTest, LinesAndPlistFormsHandTheirBytesOver) {
    FakeCommandRunner runner;
    QCoro::waitFor(FileVaultSupport::runRootLines(QStringLiteral("t"), {}, runner));
    QCoro::waitFor(FileVaultSupport::runRootLines(QStringLiteral("t"), {"old", "néw"}, runner));
    ConfigDict dict;
    dict.insert(QStringLiteral("Username"), QStringLiteral("alex"));
    dict.insert(QStringLiteral("Password"), QStringLiteral("<p&ss>"));
    QCoro::waitFor(FileVaultSupport::runRootPlist(QStringLiteral("t"), dict, runner));

    ASSERT_EQ(runner.calls.size(), 3);
    EXPECT_EQ(runner.calls[0].input, QByteArray("\n"));
    EXPECT_EQ(runner.calls[1].input, QStringLiteral("old\nnéw\n").toUtf8());
    EXPECT_EQ(PlistCodec::decode(runner.calls[2].input), ConfigValue(dict));
    for (const auto& call : runner.calls)
        EXPECT_EQ(call.command, QStringLiteral("t"));
}

// Without a directory service the check cannot run: that is its own answer, never a
// wrong password.
TEST_F(FileVaultSupportTest, PasswordCheckSaysWhenItCannotRunAndUsesTheSeam) {
    using FileVaultSupport::PasswordCheck;
    EXPECT_EQ(FileVaultSupport::verifyLocalPassword(QStringLiteral("alex"), QStringLiteral("pw")),
              PasswordCheck::unchecked);
    FileVaultSupport::setPasswordVerifier(
        [](const QString& u, const QString& p) { return u == "alex" && p == "pw"; });
    EXPECT_EQ(FileVaultSupport::verifyLocalPassword(QStringLiteral("alex"), QStringLiteral("pw")),
              PasswordCheck::matches);
    EXPECT_EQ(FileVaultSupport::verifyLocalPassword(QStringLiteral("alex"), QStringLiteral("wrong")),
              PasswordCheck::differs);
    EXPECT_EQ(FileVaultSupport::verifyLocalPassword(QStringLiteral("nobody"), QStringLiteral("pw")),
              PasswordCheck::differs);
    FileVaultSupport::setPasswordVerifier({});
}

} // namespace
