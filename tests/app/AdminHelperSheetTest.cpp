#include "app/AdminHelperSheet.h"

#include "exec/AdminHelper.h"
#include "platform/SystemdServiceRegistrar.h"
#include "support/AwaitTask.h"
#include "support/FakeServiceRegistrar.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class AdminHelperSheetFixture : public ::testing::Test {
protected:
    AdminHelperSheetFixture() {
        auto fake = std::make_unique<FakeServiceRegistrar>();
        registrar = fake.get();
        // Registration leaves the helper waiting for the user.
        registrar->onRegister = [](FakeServiceRegistrar& r) {
            r.current = ServiceRegistrar::Status::requiresApproval;
            return std::optional<QString>();
        };
        helper = std::make_unique<AdminHelper>(std::move(fake), QStringLiteral("/nonexistent/socket"));
        host.resize(600, 400);
        host.show();
    }

    QString status(AdminHelperSheet* sheet) const {
        return sheet->findChild<QLabel*>(QStringLiteral("adminHelper.status"))->text();
    }
    QLabel* error(AdminHelperSheet* sheet) const {
        return sheet->findChild<QLabel*>(QStringLiteral("adminHelper.error"));
    }

    FakeServiceRegistrar* registrar = nullptr;
    std::unique_ptr<AdminHelper> helper;
    QWidget host;
};

} // namespace

TEST_F(AdminHelperSheetFixture, StatusFollowsTheHelperStateAndShowsTheLastError) {
    AdminHelperSheet sheet(*helper, &host);
    EXPECT_EQ(status(&sheet), QStringLiteral("Not installed yet"));
    EXPECT_TRUE(error(&sheet)->isHidden());

    registrar->onRegister = [](FakeServiceRegistrar&) {
        return std::optional<QString>(QStringLiteral("Registration failed: denied."));
    };
    helper->registerHelper();
    EXPECT_EQ(status(&sheet), QStringLiteral("Not installed yet"));
    EXPECT_FALSE(error(&sheet)->isHidden());
    EXPECT_EQ(error(&sheet)->text(), QStringLiteral("Registration failed: denied."));

    registrar->current = ServiceRegistrar::Status::requiresApproval;
    helper->refresh();
    EXPECT_EQ(status(&sheet), QStringLiteral("Waiting for you to turn it on in Login Items"));
    EXPECT_EQ(error(&sheet)->text(), QStringLiteral("Registration failed: denied."));

    registrar->current = ServiceRegistrar::Status::enabled;
    helper->refresh();
    EXPECT_EQ(status(&sheet), QStringLiteral("Turned on. Continuing…"));

    registrar->current = ServiceRegistrar::Status::notFound;
    helper->refresh();
    EXPECT_EQ(status(&sheet), QStringLiteral("Not installed yet"));
}

TEST_F(AdminHelperSheetFixture, EveryWayOfDismissingEndsTheWaitLikeCancel) {
    const std::function<void(AdminHelperSheet*)> dismissals[] = {
        [](AdminHelperSheet* s) {
            s->findChild<QPushButton*>(QStringLiteral("adminHelper.cancel"))->click();
        },
        [](AdminHelperSheet* s) { QTest::keyClick(s, Qt::Key_Escape); },
        [](AdminHelperSheet* s) { s->close(); },
    };
    AdminHelperSheetPresenter presenter(*helper, [this] { return &host; });
    int way = 0;
    for (const auto& dismiss : dismissals) {
        registrar->current = ServiceRegistrar::Status::notRegistered;
        QCoro::Task<bool> wait = helper->ready();
        ASSERT_TRUE(helper->approvalNeeded()) << way;
        QPointer<AdminHelperSheet> sheet = presenter.sheet();
        ASSERT_TRUE(sheet) << way;
        EXPECT_TRUE(sheet->isVisible());
        EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
        EXPECT_EQ(sheet->parentWidget(), &host);
        dismiss(sheet);
        EXPECT_FALSE(await(std::move(wait))) << way;
        EXPECT_FALSE(helper->approvalNeeded());
        EXPECT_TRUE(!sheet || !sheet->isVisible()) << way;
        ++way;
    }
}

TEST_F(AdminHelperSheetFixture, TheSheetGoingAwayWithItsWindowEndsTheWait) {
    for (bool destroyHost : {false, true}) {
        auto window = std::make_unique<QWidget>();
        window->show();
        AdminHelperSheetPresenter presenter(*helper, [&window] { return window.get(); });
        registrar->current = ServiceRegistrar::Status::requiresApproval;
        QCoro::Task<bool> wait = helper->ready();
        ASSERT_NE(presenter.sheet(), nullptr);
        if (destroyHost)
            window.reset(); // the sheet goes with it
        else
            presenter.sheet()->hide();
        EXPECT_FALSE(helper->approvalNeeded()) << destroyHost;
        EXPECT_FALSE(await(std::move(wait))) << destroyHost;
    }
}

TEST_F(AdminHelperSheetFixture, ReturnOpensLoginItemsAndTheSheetStays) {
    AdminHelperSheetPresenter presenter(*helper, [this] { return &host; });
    QCoro::Task<bool> wait = helper->ready();
    AdminHelperSheet* sheet = presenter.sheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(status(sheet), QStringLiteral("Waiting for you to turn it on in Login Items"));
    QTest::keyClick(sheet, Qt::Key_Return);
    sheet->findChild<QPushButton*>(QStringLiteral("adminHelper.openLoginItems"))->click();
    EXPECT_EQ(registrar->approvalsOpened, 2);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(helper->approvalNeeded());
    helper->finish(false);
    EXPECT_FALSE(await(std::move(wait)));
}

TEST_F(AdminHelperSheetFixture, TurningTheHelperOnClosesTheSheetAndTheCommandGoesAhead) {
    helper->setPollInterval(std::chrono::milliseconds(0));
    AdminHelperSheetPresenter presenter(*helper, [this] { return &host; });
    QCoro::Task<bool> wait = helper->ready();
    QPointer<AdminHelperSheet> sheet = presenter.sheet();
    ASSERT_TRUE(sheet);
    registrar->current = ServiceRegistrar::Status::enabled; // the user turned it on
    EXPECT_TRUE(await(std::move(wait)));
    EXPECT_TRUE(!sheet || !sheet->isVisible());
    EXPECT_EQ(presenter.sheet(), nullptr);

    // The next time approval is needed a new sheet comes up.
    registrar->current = ServiceRegistrar::Status::requiresApproval;
    QCoro::Task<bool> again = helper->ready();
    ASSERT_NE(presenter.sheet(), nullptr);
    EXPECT_TRUE(presenter.sheet()->isVisible());
    helper->finish(false);
    EXPECT_FALSE(await(std::move(again)));
}

TEST(AdminHelperSheetOnLinux, SaysWhatIsMissingAndHowToTurnTheHelperOnWithoutLoginItems) {
    QTemporaryDir root;
    ASSERT_TRUE(QDir().mkpath(root.filePath(QStringLiteral("lib/systemd/system"))));
    QFile unit(root.filePath(QStringLiteral("lib/systemd/system/com.brisvale.Plumora.Helper.socket")));
    ASSERT_TRUE(unit.open(QIODevice::WriteOnly));
    unit.close();
    // The real registrar, with pkexec where this machine has none.
    AdminHelper helper(std::make_unique<SystemdServiceRegistrar>(
                           root.path(), QStringList{QStringLiteral("/nonexistent/pkexec"),
                                                    QStringLiteral("/usr/bin/systemctl")}),
                       QStringLiteral("/nonexistent/socket"));
    QWidget host;
    host.resize(600, 400);
    host.show();
    AdminHelperSheetPresenter presenter(helper, [&host] { return &host; });
    QCoro::Task<bool> wait = helper.ready();
    AdminHelperSheet* sheet = presenter.sheet();
    ASSERT_NE(sheet, nullptr);
    QStringList texts;
    for (QLabel* label : sheet->findChildren<QLabel*>())
        if (label->isVisible())
            texts << label->text();
    const QString all = texts.join(u'\n');
    EXPECT_FALSE(all.contains(QStringLiteral("Login Items"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("macOS"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("execvp"))) << all.toStdString();
    for (const char* part : {"cmake --install", "tessellon-admin",
                             "pkexec systemctl enable --now com.brisvale.Plumora.Helper.socket"})
        EXPECT_TRUE(all.contains(QString::fromUtf8(part))) << part;
    auto* error = sheet->findChild<QLabel*>(QStringLiteral("adminHelper.error"));
    EXPECT_TRUE(error->isVisible());
    EXPECT_TRUE(error->text().startsWith(QStringLiteral("/nonexistent/pkexec isn't installed")))
        << error->text().toStdString();
    EXPECT_EQ(error->text().count(QStringLiteral("isn't installed")), 1) << "said once";
    EXPECT_GE(error->height(), error->heightForWidth(error->width()));
    EXPECT_EQ(sheet->findChild<QLabel*>(QStringLiteral("adminHelper.status"))->text(),
              QStringLiteral("Installed, not turned on yet"));
    auto* turnOn = sheet->findChild<QPushButton*>(QStringLiteral("adminHelper.openLoginItems"));
    EXPECT_EQ(turnOn->text(), QStringLiteral("Turn On Helper"));
    EXPECT_FALSE(turnOn->isEnabled()) << "it could only fail the same way again";
    helper.finish(false);
    EXPECT_FALSE(await(std::move(wait)));
}
