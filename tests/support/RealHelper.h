#pragma once

#include "exec/AdminHelper.h"
#include "support/FakeServiceRegistrar.h"
#include "support/HelperLauncher.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// A client of the helper at `socketPath` whose registration reads as enabled, so its runs
// go straight to that socket (a test build of the real helper, or a stand-in).
inline std::unique_ptr<AdminHelper> enabledAdminHelper(const std::string& socketPath) {
    auto registrar = std::make_unique<FakeServiceRegistrar>();
    registrar->current = ServiceRegistrar::Status::enabled;
    auto helper = std::make_unique<AdminHelper>(std::move(registrar), QString::fromStdString(socketPath));
    helper->refresh();
    return helper;
}

// A test that talks to a test build of the real helper, started the way systemd starts it,
// through an enabled client. Skipped where the helper cannot run (it serves only root).
template <class Base = ::testing::Test> class WithRealHelper : public Base {
protected:
    // Callers return from their SetUp when this skipped or failed the test.
    void startHelper(const char* helperPath, const char* socketFolder) {
        if (const std::string why = HelperLauncher::unavailableReason(); !why.empty())
            GTEST_SKIP() << why;
        launcher =
            std::make_unique<HelperLauncher>(helperPath, HelperLauncher::freshSocketPath(socketFolder));
        std::string error;
        ASSERT_TRUE(launcher->start(&error)) << error;
        helper = enabledAdminHelper(launcher->socketPath());
    }
    bool helperStarted() const { return !this->IsSkipped() && !this->HasFatalFailure(); }
    void stopHelper() {
        helper.reset();
        launcher.reset();
    }

    std::unique_ptr<HelperLauncher> launcher;
    std::unique_ptr<AdminHelper> helper;
};
