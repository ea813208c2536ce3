/*
 * Drives the page that reports the bootstrap token and the volume owners, by clicking its button
 * and comparing the whole report text. User-level commands are answered by path and admin commands
 * from a list, so a test chooses which reads succeed before it calls check(). One test has both
 * reads working, the other has the helper turned off and the user read failing, which brings in
 * the second admin command.
 */
#include "IdentityTestEnv.h"
#include "support/FakeCommandRunner.h"
#include "support/PageTestKit.h"

#include "look/LookButton.h"
#include "tools/identity/pages/VerifiedTokensPage.h"

#include <QSignalSpy>

using PageTestKit::waitUntil;

namespace {

class VerifiedTokensPageTest : public PrivateTmpTest {
protected:
    void SetUp() override {
        PrivateTmpTest::SetUp();
        runner.userResults[QStringLiteral("/usr/sbin/diskutil")] = {
            fixture(QStringLiteral("diskutil-listCryptoUsers.plist")), {}, 0};
        runner.userResults[QStringLiteral("/usr/bin/dscl")] = {
            fixture(QStringLiteral("dscl-GeneratedUID.txt")), {}, 0};
        page = std::make_unique<VerifiedTokensPage>(PageTestKit::context(
            QStringLiteral("verifiedTokens"), QStringLiteral("Verified Tokens"), runner));
    }
    void check() {
        page->findChild<LookButton*>(QStringLiteral("tokens.check"))->click();
        // Both conditions are needed: an idle page with no output may simply not have started, and
        // output alone does not show that the run is over.
        ASSERT_TRUE(
            waitUntil([this] { return !page->tokens().running() && !page->tokens().output().isEmpty(); }));
    }
    // Declared before the page so that it is destroyed after it.
    FakeCommandRunner runner;
    std::unique_ptr<VerifiedTokensPage> page;
};

TEST_F(VerifiedTokensPageTest, ReportsBootstrapAndVolumeOwners) {
    runner.adminResults = {{fixture(QStringLiteral("profiles-bootstraptoken.txt")), {}, 0}};
    // The spy must be connected before the click, or the signal could be missed.
    QSignalSpy badge(&page->tokens(), &VerifiedTokens::bootstrapRead);
    check();
    ASSERT_EQ(badge.size(), 1);
    // The 2>&1 folds standard error into the output, so whatever the tool prints there reaches the
    // report as well.
    EXPECT_EQ(runner.adminCalls()[0].command,
              QStringLiteral("/usr/bin/profiles status -type bootstraptoken 2>&1"));
    // Names replace the UUID as heading where a local account matches; other entries keep their
    // type, owner flag and UUID under "(not a local account)". The last entry shows "?" in place
    // of a UUID.
    EXPECT_EQ(
        page->tokens().output(),
        QStringLiteral("== Bootstrap Token ==\n"
                       "profiles: Bootstrap Token supported on server: YES\n"
                       "profiles: Bootstrap Token escrowed to server: YES\n\n"
                       "== Volume Ownership ==\n"
                       "alex\n  Type: LocalOpenDirectory\n  Volume owner: Yes\n  UUID: "
                       "5a0c1e2f-1111-4222-8333-944455556666\n\n"
                       "(not a local account)\n  Type: PersonalRecovery\n  Volume owner: No\n  UUID: "
                       "EBC6C064-0000-11AA-AA11-00306543ECAC\n\n"
                       "jo\n  Type: LocalOpenDirectory\n  Volume owner: No\n  UUID: "
                       "B7D0A4C2-2222-4333-8444-A55566667777\n\n"
                       "(not a local account)\n  Type: LocalOpenDirectory\n  Volume owner: No\n  UUID: ?"));
    EXPECT_EQ(runner.adminCalls().size(), 1) << "the user read worked, so no root fall-back";
}

TEST_F(VerifiedTokensPageTest, HelperOffAndUnreadableUsers) {
    const ShellResult off{QStringLiteral("Cancelled: the admin helper isn't turned on."), {}, -128};
    // Two results, one for the bootstrap read and one for the volume owners' second attempt.
    runner.adminResults = {off, off};
    runner.userResults[QStringLiteral("/usr/sbin/diskutil")] = {QString(), QStringLiteral("failed"), 1};
    QSignalSpy badge(&page->tokens(), &VerifiedTokens::bootstrapRead);
    check();
    // A read that did not succeed must not announce a bootstrap state.
    EXPECT_EQ(badge.size(), 0);
    EXPECT_EQ(
        page->tokens().output(),
        QStringLiteral(
            "== Bootstrap Token ==\nCancelled or failed: Cancelled: the admin helper isn't turned on.\n\n"
            "== Volume Ownership ==\nCould not read APFS users.\nCancelled: the admin helper isn't turned "
            "on."));
    ASSERT_EQ(runner.adminCalls().size(), 2);
    // Reached only after the user-level read failed with exit code 1. Standard error is discarded
    // here, which keeps messages out of the plist.
    EXPECT_EQ(runner.adminCalls()[1].command,
              QStringLiteral("/usr/sbin/diskutil apfs listUsers /System/Volumes/Data -plist 2>/dev/null"));
    EXPECT_EQ(page->findChild<LookButton*>(QStringLiteral("tokens.check"))->text(),
              QStringLiteral("Check This Mac"));
}

} // namespace
