// Registration and approval of the helper, with a service manager the test drives.

#include "exec/AdminHelper.h"
#include "exec/Shell.h"
#include "support/FakeServiceRegistrar.h"

#include <QCoro/QCoroTask>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "support/ExecPrinters.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Status = ServiceRegistrar::Status;

namespace {

struct Fixture {
    explicit Fixture(Status initial) {
        auto r = std::make_unique<FakeServiceRegistrar>();
        r->current = initial;
        registrar = r.get();
        helper = std::make_unique<AdminHelper>(std::move(r), QStringLiteral("/nonexistent/helper.sock"));
        helper->setPollInterval(20ms);
        QObject::connect(helper.get(), &AdminHelper::approvalNeededChanged, [this](bool needed) {
            if (needed)
                ++sheetsShown;
        });
    }
    FakeServiceRegistrar* registrar;
    std::unique_ptr<AdminHelper> helper;
    int sheetsShown = 0;
};

// Runs `task` to its end while `during` acts once it is suspended.
template <typename T> T runWhile(QCoro::Task<T> task, const std::function<void()>& during) {
    QTimer::singleShot(0, during);
    return QCoro::waitFor(std::move(task));
}

} // namespace

TEST(AdminHelperApproval, StateRawValues) {
    for (auto s : {AdminHelper::State::notRegistered, AdminHelper::State::requiresApproval,
                   AdminHelper::State::enabled, AdminHelper::State::notFound})
        EXPECT_EQ(AdminHelper::stateFromRawValue(AdminHelper::rawValue(s)), s);
    EXPECT_EQ(AdminHelper::rawValue(AdminHelper::State::requiresApproval),
              QStringLiteral("requiresApproval"));
    EXPECT_FALSE(AdminHelper::stateFromRawValue(QStringLiteral("Enabled")));
}

TEST(AdminHelperApproval, ReadyAtOnceWhenEnabledOrEnabledByRegistering) {
    Fixture enabled(Status::enabled);
    EXPECT_TRUE(QCoro::waitFor(enabled.helper->ready()));
    EXPECT_EQ(enabled.registrar->registrations, 0);
    EXPECT_EQ(enabled.sheetsShown, 0);

    for (Status s : {Status::notRegistered, Status::notFound}) {
        Fixture f(s);
        EXPECT_TRUE(QCoro::waitFor(f.helper->ready()));
        EXPECT_EQ(f.registrar->registrations, 1);
        EXPECT_EQ(f.sheetsShown, 0);
        EXPECT_EQ(f.helper->state(), AdminHelper::State::enabled);
    }
}

TEST(AdminHelperApproval, WaitsForApprovalAndPollsWithoutRegisteringAgain) {
    Fixture f(Status::requiresApproval);
    auto first = f.helper->ready();
    auto second = f.helper->ready();
    EXPECT_TRUE(f.helper->approvalNeeded());
    EXPECT_EQ(f.registrar->registrations, 0);
    // Clearing the flag from outside ends no wait.
    f.helper->setApprovalNeeded(false);
    QTimer::singleShot(100, [&] { f.registrar->current = Status::enabled; });
    EXPECT_TRUE(QCoro::waitFor(std::move(first)));
    EXPECT_TRUE(QCoro::waitFor(std::move(second)));
    EXPECT_FALSE(f.helper->approvalNeeded());
    EXPECT_EQ(f.helper->state(), AdminHelper::State::enabled);
    EXPECT_EQ(f.registrar->registrations, 0);
}

TEST(AdminHelperApproval, CancelResumesEveryWaiterWithFalse) {
    Fixture f(Status::requiresApproval);
    std::vector<QString> outputs;
    auto run = Shell::runAsAdmin(*f.helper, QStringLiteral("echo never"),
                                 [&](const QString& c) { outputs.push_back(c); });
    auto other = f.helper->ready();
    const ShellResult r = runWhile(std::move(run), [&] { f.helper->finish(false); });
    EXPECT_EQ(r,
              (ShellResult{QString(), QStringLiteral("Cancelled: the admin helper isn't turned on."), -128}));
    EXPECT_FALSE(QCoro::waitFor(std::move(other)));
    EXPECT_TRUE(outputs.empty());
    EXPECT_FALSE(f.helper->approvalNeeded());
    // The poll stopped with the wait: turning it on later changes nothing by itself.
    f.registrar->current = Status::enabled;
    QTest::qWait(100);
    EXPECT_EQ(f.helper->state(), AdminHelper::State::requiresApproval);
}

TEST(AdminHelperApproval, FailedRegistrationIsKeptUntilTheNextAttempt) {
    Fixture f(Status::notRegistered);
    f.registrar->onRegister = [](FakeServiceRegistrar&) {
        return std::optional<QString>(QStringLiteral("pkexec is missing"));
    };
    QSignalSpy errors(f.helper.get(), &AdminHelper::lastErrorChanged);
    f.helper->registerHelper();
    EXPECT_EQ(f.helper->lastError(), QStringLiteral("pkexec is missing"));
    EXPECT_EQ(f.helper->state(), AdminHelper::State::notRegistered);

    f.registrar->onRegister = [](FakeServiceRegistrar& r) {
        r.current = Status::requiresApproval;
        return std::optional<QString>();
    };
    f.helper->registerHelper();
    EXPECT_FALSE(f.helper->lastError());
    ASSERT_EQ(errors.count(), 2);
    // A failure the service manager reports later lands in the same place.
    f.registrar->failLater(QStringLiteral("The administrator prompt was dismissed."));
    EXPECT_EQ(f.helper->lastError(), QStringLiteral("The administrator prompt was dismissed."));
    f.helper->openApproval();
    EXPECT_EQ(f.registrar->approvalsOpened, 1);
}

TEST(AdminHelperApproval, CancelAllSendsNothingUnlessEnabled) {
    Fixture f(Status::requiresApproval);
    f.helper->refresh();
    EXPECT_FALSE(QCoro::waitFor(f.helper->cancelAll()));
}
