#pragma once

#include "app/CrashReporting.h"
#include "platform/CrashBackend.h"
#include "platform/Defaults.h"
#include "platform/UserDefaults.h"
#include "support/RecordingCrashBackend.h"

#include <gtest/gtest.h>

// No stored answer, a recording crash backend, and not under the test runner.
class CrashConsentFixture : public ::testing::Test {
protected:
    void SetUp() override {
        qunsetenv("XCTestConfigurationFilePath");
        CrashBackend::setShared(std::make_unique<RecordingCrashBackend>(log));
        UserDefaults::standard().remove(Defaults::sendCrashReports.key());
    }
    void TearDown() override {
        CrashBackend::setShared(nullptr);
        UserDefaults::standard().remove(Defaults::sendCrashReports.key());
    }
    static std::optional<bool> stored() {
        return UserDefaults::standard().boolean(Defaults::sendCrashReports.key());
    }

    std::shared_ptr<RecordingCrashBackend::Log> log = std::make_shared<RecordingCrashBackend::Log>();
};
