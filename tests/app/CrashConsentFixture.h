#pragma once

#include "app/CrashReporting.h"
#include "platform/CrashBackend.h"
#include "platform/UserDefaults.h"
#include "support/RecordingCrashBackend.h"

#include <gtest/gtest.h>

// No stored answer, a recording crash backend, and not under the test runner.
class CrashConsentFixture : public ::testing::Test {
protected:
    void SetUp() override {
        qunsetenv("XCTestConfigurationFilePath");
        CrashBackend::setShared(std::make_unique<RecordingCrashBackend>(log));
        UserDefaults::standard().remove(CrashReporting::defaultsKey);
    }
    void TearDown() override {
        CrashBackend::setShared(nullptr);
        UserDefaults::standard().remove(CrashReporting::defaultsKey);
    }
    static std::optional<bool> stored() {
        return UserDefaults::standard().boolean(CrashReporting::defaultsKey);
    }

    std::shared_ptr<RecordingCrashBackend::Log> log = std::make_shared<RecordingCrashBackend::Log>();
};
