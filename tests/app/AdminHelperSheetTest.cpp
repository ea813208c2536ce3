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
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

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
        if (label->isVisible() && label->objectName() != QLatin1String("adminHelper.command"))
            texts << label->text();
    const QString all = texts.join(u'\n');
    EXPECT_FALSE(all.contains(QStringLiteral("Login Items"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("macOS"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("execvp"))) << all.toStdString();
    for (const char* part : {"cmake --install", "tessellon-admin", "pkexec package"})
        EXPECT_TRUE(all.contains(QString::fromUtf8(part))) << part;

    // Each command stands in a line of its own, selectable to copy, shown whole, and
    // broken, if at all, only between its words; the prose never holds one.
    QStringList commands;
    for (QLabel* field : sheet->findChildren<QLabel*>(QStringLiteral("adminHelper.command"))) {
        if (!field->isVisible())
            continue;
        const QString command = field->text();
        commands << command;
        EXPECT_FALSE(all.contains(command)) << command.toStdString();
        EXPECT_TRUE(field->textInteractionFlags() & Qt::TextSelectableByMouse) << command.toStdString();
        EXPECT_GE(field->height(), field->heightForWidth(field->width())) << command.toStdString();
        QTextDocument laid;
        laid.setDocumentMargin(0);
        laid.setDefaultFont(field->font());
        laid.setPlainText(command);
        laid.setTextWidth(field->contentsRect().width());
        laid.size(); // lays the document out
        const QTextLayout* lines = laid.begin().layout();
        for (int i = 0; i + 1 < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            EXPECT_EQ(command.at(line.textStart() + line.textLength() - 1), u' ')
                << command.toStdString() << " breaks inside a word after "
                << command.mid(line.textStart(), line.textLength()).toStdString();
        }
    }
    for (const char* command : {"sudo usermod -aG tessellon-admin $USER",
                                "pkexec systemctl enable --now com.brisvale.Plumora.Helper.socket",
                                "sudo systemctl enable --now com.brisvale.Plumora.Helper.socket"})
        EXPECT_TRUE(commands.contains(QString::fromUtf8(command))) << command;

    // What is missing is said once, with its command, and no older error beside it.
    EXPECT_TRUE(sheet->findChild<QLabel*>(QStringLiteral("adminHelper.error"))->isHidden());
    auto* missing = sheet->findChild<QWidget*>(QStringLiteral("adminHelper.missing"));
    ASSERT_TRUE(missing->isVisible());
    QStringList said;
    for (QLabel* label : missing->findChildren<QLabel*>(QStringLiteral("adminHelper.instruction"))) {
        said << label->text();
        EXPECT_TRUE(label->isVisible());
        EXPECT_GE(label->height(), label->heightForWidth(label->width()));
    }
    ASSERT_FALSE(said.isEmpty());
    EXPECT_TRUE(said.first().startsWith(QStringLiteral("/nonexistent/pkexec isn't installed")))
        << said.first().toStdString();
    EXPECT_EQ(said.join(u' ').count(QStringLiteral("isn't installed")), 1) << "said once";
    EXPECT_EQ(sheet->findChild<QLabel*>(QStringLiteral("adminHelper.status"))->text(),
              QStringLiteral("Installed, not turned on yet"));
    auto* turnOn = sheet->findChild<QPushButton*>(QStringLiteral("adminHelper.openLoginItems"));
    EXPECT_EQ(turnOn->text(), QStringLiteral("Turn On Helper"));
    EXPECT_FALSE(turnOn->isEnabled()) << "it could only fail the same way again";
    helper.finish(false);
    EXPECT_FALSE(await(std::move(wait)));
}
