#include "IdentityTestEnv.h"
#include "support/FakeCommandRunner.h"
#include "support/HeldRunner.h"
#include "support/PageTestKit.h"

#include "look/ConfirmButton.h"
#include "look/KindBadge.h"
#include "toolkit/ActionRow.h"
#include "toolkit/OutputBox.h"
#include "toolkit/SecretClipboard.h"
#include "tools/identity/FileVaultOperations.h"
#include "tools/identity/FileVaultSupport.h"
#include "tools/identity/pages/FileVaultPage.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>

using PageTestKit::waitUntil;

namespace {

class FileVaultPageTest : public PrivateTmpTest {
protected:
    void SetUp() override {
        PrivateTmpTest::SetUp();
        runner.userResults[QStringLiteral("/usr/bin/fdesetup")] = {
            QStringLiteral("FileVault is On.\n"), {}, 0};
        runner.userResults[QStringLiteral("/usr/sbin/diskutil")] = {
            fixture(QStringLiteral("diskutil-listCryptoUsers.plist")), {}, 0};
        runner.userResults[QStringLiteral("/usr/bin/dscl")] = {
            fixture(QStringLiteral("dscl-GeneratedUID.txt")), {}, 0};
        FileVaultSupport::setPasswordVerifier(
            [](const QString& user, const QString& password) { return user == "alex" && password == "apw"; });
        page = std::make_unique<FileVaultPage>(
            PageTestKit::context(QStringLiteral("fileVault"), QStringLiteral("FileVault Tools"), held));
        ASSERT_TRUE(waitUntil([this] { return !page->operations().users().isEmpty(); }));
    }
    void TearDown() override {
        page.reset();
        FileVaultSupport::setPasswordVerifier({});
        PrivateTmpTest::TearDown();
    }
    template <typename T> T* find(const QString& name) const { return page->findChild<T*>(name); }
    QStringList items(const QString& picker) const {
        QStringList result;
        auto* box = find<QComboBox>(picker);
        for (int i = 0; i < box->count(); ++i)
            result << box->itemText(i);
        return result;
    }
    QString outputShown() const {
        return find<OutputBox>(QStringLiteral("filevault.result"))
            ->findChild<QPlainTextEdit*>()
            ->toPlainText();
    }

    FakeCommandRunner runner;
    HeldRunner held{runner};
    std::unique_ptr<FileVaultPage> page;
};

TEST_F(FileVaultPageTest, StatusCardListsCryptoUsersAndPickersTheirNames) {
    EXPECT_EQ(find<QLabel>(QStringLiteral("filevault.status"))->text(), QStringLiteral("FileVault is On."));
    QStringList labels, types;
    for (QLabel* l : page->findChildren<QLabel*>(QStringLiteral("filevault.userLabel")))
        labels << l->text();
    for (QLabel* l : page->findChildren<QLabel*>(QStringLiteral("filevault.userType")))
        types << l->text();
    EXPECT_EQ(labels, (QStringList{"alex", "Personal recovery key", "jo", "(not a local account)"}));
    EXPECT_EQ(types, (QStringList{"LocalOpenDirectory", "PersonalRecovery", "LocalOpenDirectory",
                                  "LocalOpenDirectory"}));
    EXPECT_EQ(page->findChildren<KindBadge*>(QStringLiteral("filevault.ownerBadge")).size(), 1);
    EXPECT_EQ(items(QStringLiteral("filevault.authUser")), (QStringList{"alex", "jo"}));
    EXPECT_EQ(find<QComboBox>(QStringLiteral("filevault.authUser"))->currentText(), QStringLiteral("alex"));
    EXPECT_EQ(items(QStringLiteral("filevault.targetUser")), (QStringList{"Choose…", "alex", "jo"}));
    EXPECT_EQ(find<QComboBox>(QStringLiteral("filevault.targetUser"))->currentIndex(), 0);
    EXPECT_EQ(outputShown(), QStringLiteral("Nothing yet."));
    EXPECT_FALSE(find<QWidget>(QStringLiteral("filevault.newKey"))->isVisibleTo(page.get()));

    const QList<ActionRow*> rows = page->findChildren<ActionRow*>();
    ASSERT_EQ(rows.size(), 7);
    for (int i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i]->hasDivider(), i < 6) << i;
}

TEST_F(FileVaultPageTest, LabelsAndTypesOfCryptoUsers) {
    EXPECT_EQ(FileVaultPage::userLabel(QStringLiteral("sam"), QStringLiteral("LocalOpenDirectory")),
              QStringLiteral("sam"));
    EXPECT_EQ(FileVaultPage::userLabel(std::nullopt, QStringLiteral("MDMRecovery")),
              QStringLiteral("Personal recovery key"));
    EXPECT_EQ(FileVaultPage::shownType(QStringLiteral("APFSCryptoUserTypeLocalOpenDirectory")),
              QStringLiteral("LocalOpenDirectory"));
    EXPECT_EQ(FileVaultPage::shownType(QStringLiteral("iCloudRecovery")), QStringLiteral("iCloudRecovery"));
}

TEST_F(FileVaultPageTest, TypedCredentialsReachTheActionAndAreClearedAfterIt) {
    auto* password = find<QLineEdit>(QStringLiteral("filevault.authPassword"));
    password->setFocus();
    password->insert(QStringLiteral("apw"));
    // The first click only arms the button.
    auto* restart = find<ConfirmButton>(QStringLiteral("filevault.authRestart"));
    restart->click();
    EXPECT_TRUE(runner.adminCalls().isEmpty());
    restart->click();
    ASSERT_TRUE(waitUntil([this] { return !runner.adminCalls().isEmpty() && !page->operations().busy(); }));
    EXPECT_TRUE(runner.adminCalls()[0].input.contains("apw"));
    EXPECT_TRUE(password->text().isEmpty());
    EXPECT_TRUE(outputShown().startsWith(QLatin1String("== Authenticated restart")));
}

TEST_F(FileVaultPageTest, RowsAreDisabledWhileAnActionRuns) {
    page->operations().setAuthPassword(QStringLiteral("apw"));
    held.holding = true;
    auto* restart = find<ConfirmButton>(QStringLiteral("filevault.authRestart"));
    restart->click();
    restart->click();
    ASSERT_TRUE(waitUntil([this] { return page->operations().busy(); }));
    EXPECT_FALSE(find<QWidget>(QStringLiteral("filevault.enableUser"))->isEnabledTo(page.get()));
    EXPECT_FALSE(restart->isEnabledTo(page.get()));
    EXPECT_TRUE(find<QWidget>(QStringLiteral("filevault.refresh"))->isEnabledTo(page.get()));
    EXPECT_TRUE(find<QWidget>(QStringLiteral("filevault.authPassword"))->isEnabledTo(page.get()));
    EXPECT_TRUE(find<QProgressBar>(QStringLiteral("filevault.progress"))->isVisibleTo(page.get()));
    held.holding = false;
    held.release.start(0);
    ASSERT_TRUE(waitUntil([this] { return !page->operations().busy(); }));
    EXPECT_TRUE(find<QWidget>(QStringLiteral("filevault.enableUser"))->isEnabledTo(page.get()));
    EXPECT_FALSE(find<QProgressBar>(QStringLiteral("filevault.progress"))->isVisibleTo(page.get()));
}

TEST_F(FileVaultPageTest, NewKeyShowsOnceInItsCardAndNeverInTheOutput) {
    runner.adminResults = {{fixture(QStringLiteral("changerecovery-output.plist")), {}, 0}};
    page->operations().setAuthPassword(QStringLiteral("apw"));
    auto* rotate = find<ConfirmButton>(QStringLiteral("filevault.rotateKey"));
    rotate->click();
    rotate->click();
    ASSERT_TRUE(waitUntil(
        [this] { return page->operations().recoveryKey().has_value() && !page->operations().busy(); }));
    EXPECT_TRUE(find<QWidget>(QStringLiteral("filevault.newKey"))->isVisibleTo(page.get()));
    EXPECT_EQ(find<QLabel>(QStringLiteral("filevault.key"))->text(),
              QStringLiteral("ABCD-EFGH-IJKL-MNOP-QRST-UVWX"));
    EXPECT_FALSE(outputShown().contains(QLatin1String("ABCD")));

    find<QPushButton>(QStringLiteral("filevault.copyKey"))->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("ABCD-EFGH-IJKL-MNOP-QRST-UVWX"));
    EXPECT_TRUE(SecretClipboard::holdsSecret()) << "marked, so clipboard histories leave the key out";
    find<QPushButton>(QStringLiteral("filevault.dismissKey"))->click();
    EXPECT_FALSE(find<QWidget>(QStringLiteral("filevault.newKey"))->isVisibleTo(page.get()));
    EXPECT_FALSE(page->operations().recoveryKey().has_value());
}

TEST_F(FileVaultPageTest, AKeyInAFailedRotateLandsInTheCardAndIsMaskedInTheOutput) {
    QString answer = fixture(QStringLiteral("changerecovery-output.plist"));
    runner.adminResults = {
        {answer, QStringLiteral("ABCD-EFGH-IJKL-MNOP-QRST-UVWX could not be escrowed"), 1}};
    page->operations().setAuthPassword(QStringLiteral("apw"));
    auto* rotate = find<ConfirmButton>(QStringLiteral("filevault.rotateKey"));
    rotate->click();
    rotate->click();
    ASSERT_TRUE(
        waitUntil([this] { return !page->operations().output().isEmpty() && !page->operations().busy(); }));
    EXPECT_EQ(find<QLabel>(QStringLiteral("filevault.key"))->text(),
              QStringLiteral("ABCD-EFGH-IJKL-MNOP-QRST-UVWX"));
    EXPECT_TRUE(
        outputShown().startsWith(QLatin1String("== Rotate personal recovery key ==\nFailed or cancelled. ")));
    EXPECT_FALSE(outputShown().contains(QLatin1String("ABCD"))) << outputShown().toStdString();
}

} // namespace
