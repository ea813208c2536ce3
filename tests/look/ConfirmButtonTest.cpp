/*
 * Drives a two-step button by clicks and by a scheduler the tests control, so no real time passes.
 * The first click arms it, and then either a second click runs the action or the timeout returns
 * it to idle.
 */
#include "look/ConfirmButton.h"
#include "look/Tokens.h"
#include "model/Scheduler.h"
#include "support/ManualScheduler.h"

#include <gtest/gtest.h>

namespace {

class ConfirmButtonTest : public ::testing::Test {
protected:
    // Declared before the button, so it is constructed first and destroyed last.
    ManualScheduler scheduler;
    int runs = 0;
    ConfirmButton button{QStringLiteral("Restart"), Tokens::error(), [this] { ++runs; }};

    void expectIdle() {
        EXPECT_FALSE(button.isArmed());
        EXPECT_EQ(button.text(), QStringLiteral("Restart"));
        EXPECT_EQ(button.style(), LookButton::Style::bordered);
    }
};

TEST_F(ConfirmButtonTest, OneClickArmsForFourSecondsAndRunsNothing) {
    expectIdle();
    button.click();
    EXPECT_TRUE(button.isArmed());
    EXPECT_EQ(button.text(), QStringLiteral("Confirm: Restart"));
    EXPECT_EQ(button.style(), LookButton::Style::prominent);
    EXPECT_EQ(scheduler.delays(), QList<int>{4000});

    EXPECT_EQ(scheduler.runPending(), 1);
    expectIdle();
    EXPECT_EQ(runs, 0);
}

TEST_F(ConfirmButtonTest, SecondClickRunsOnceAndEachArmingNeedsItsOwnConfirmation) {
    button.click();
    button.click();
    EXPECT_EQ(runs, 1);
    expectIdle();

    button.click(); // third click arms again
    EXPECT_TRUE(button.isArmed());
    EXPECT_EQ(runs, 1);
    button.click();
    EXPECT_EQ(runs, 2);
    expectIdle();
}

TEST_F(ConfirmButtonTest, AnEarlierArmingsTimeoutDoesNotCutALaterArmingShort) {
    QList<std::function<void()>> timeouts;
    // Collects the timeouts instead of running them and ignores the delay, so the test chooses
    // when each one fires.
    Scheduler::setSource(
        [&](int, QObject*, std::function<void()> work) { timeouts.append(std::move(work)); });
    button.click();
    button.click(); // confirmed; the first arming's timeout is still pending
    button.click(); // armed anew
    // Three clicks leave two timeouts, since the second click confirms and does not arm.
    ASSERT_EQ(timeouts.size(), 2);

    timeouts.at(0)();
    EXPECT_TRUE(button.isArmed());
    timeouts.at(1)();
    expectIdle();
    EXPECT_EQ(runs, 1);
}

} // namespace
