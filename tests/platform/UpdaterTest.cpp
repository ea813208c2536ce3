#include "platform/Updater.h"

#include <gtest/gtest.h>

TEST(Updater, LinuxHasNoStandardUpdater) {
    EXPECT_EQ(Updater::startStandard(), nullptr);
}
