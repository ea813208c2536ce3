/*
 * Runs the controller on a virtual clock and checks its state after exact amounts of time. A run
 * goes from idle through 500 ms of lead-in, one action after another and 500 ms of closing to
 * finished, and then counts down once a second; a walkthrough marks steps at a fixed pace instead.
 * Each timed step schedules the next, so the tests also check that reset, a new start or
 * destruction cancels what is pending. The clock is created before the controller and is not
 * passed to it.
 */
#include "support/VirtualScheduler.h"

#include "editor/preview/TestRunController.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using State = TestRunController::State;
using Tile = TestRunController::TileState;

// Takes any value, so that wrongly typed and extreme waits can be tested too.
ConfigDict waitAction(const ConfigValue& wait) {
    return ConfigDict{{"wait", wait}};
}

// Random durations always draw the lowest value, so timelines are exact.
TestRunController::Random lowest() {
    return [](int low, int) { return low; };
}

// An empty ms means that the action has no usable wait, in which case the controller draws a
// random duration.
struct DurationCase {
    ConfigValue wait;
    std::optional<int> ms;
};

class Duration : public ::testing::TestWithParam<DurationCase> {};

TEST_P(Duration, WaitPlaysSixtyMillisecondsPerSecondCapped) {
    EXPECT_EQ(TestRunController::simulatedDuration(waitAction(GetParam().wait)), GetParam().ms);
}

INSTANTIATE_TEST_SUITE_P(Waits, Duration,
                         ::testing::Values(DurationCase{qint64(10), 600}, DurationCase{qint64(30), 1600},
                                           DurationCase{2.9, 120}, DurationCase{qint64(-5), 0},
                                           DurationCase{0.5, 0}, DurationCase{"10", std::nullopt},
                                           DurationCase{std::numeric_limits<qint64>::max(), 1600},
                                           DurationCase{std::numeric_limits<double>::quiet_NaN(), 0},
                                           DurationCase{std::numeric_limits<double>::infinity(), 1600},
                                           DurationCase{-std::numeric_limits<double>::infinity(), 0},
                                           DurationCase{1e300, 1600}));

TEST(TestRunControllerTest, ThreeActionsPlayTheirTimelineAndCountDown) {
    VirtualScheduler clock;
    TestRunController run(nullptr, lowest());
    // The timeline in ms: the actions start at 500, 1100 and 1900, the last one ends at 2200, and
    // the run finishes at 2700.
    run.start({waitAction(qint64(10)), ConfigDict{{"shell", "x"}}, waitAction(qint64(5))}, 3, false);
    EXPECT_EQ(run.state(), State::running);
    EXPECT_EQ(run.tileStates(), QList<Tile>(3, Tile::pending));
    clock.advance(499);
    EXPECT_EQ(run.tileStates()[0], Tile::pending);
    clock.advance(1);
    EXPECT_EQ(run.tileStates()[0], Tile::running);
    clock.advance(600); // the first action's 10 s play as 600 ms
    EXPECT_EQ(run.tileStates(), QList<Tile>({Tile::done, Tile::running, Tile::pending}));
    // Progress counts finished actions, so the one now running adds nothing.
    EXPECT_DOUBLE_EQ(run.progress(), 1.0 / 3);
    clock.advance(800); // no "wait": the random draw's lowest, 800 ms
    EXPECT_EQ(run.tileStates()[1], Tile::done);
    clock.advance(300);
    EXPECT_EQ(run.tileStates()[2], Tile::done);
    // With each tile done the run still counts as running until the closing 500 ms have passed.
    EXPECT_EQ(run.state(), State::running);
    clock.advance(500);
    EXPECT_EQ(run.state(), State::finished);
    EXPECT_DOUBLE_EQ(run.progress(), 1);
    EXPECT_EQ(run.countdown(), 3);
    clock.advance(1000);
    EXPECT_EQ(run.countdown(), 2);
    // Far more time than the two seconds left, to show that the countdown stops at 0 and schedules
    // nothing further.
    clock.advance(5000);
    EXPECT_EQ(run.countdown(), 0);
    EXPECT_EQ(clock.pending(), 0);
}

TEST(TestRunControllerTest, NoActionsFinishAfterOneSecondAndZeroCountdownShowsNone) {
    VirtualScheduler clock;
    TestRunController run;
    run.start({}, 0, false);
    // With no actions, the 500 ms before and the 500 ms after are all that remains, so the run
    // ends at exactly 1000.
    clock.advance(999);
    EXPECT_EQ(run.state(), State::running);
    clock.advance(1);
    EXPECT_EQ(run.state(), State::finished);
    EXPECT_DOUBLE_EQ(run.progress(), 1);
    // A countdown that starts at 0 is absent, unlike one that has run down, which holds the value
    // 0.
    EXPECT_FALSE(run.countdown());
}

TEST(TestRunControllerTest, PausesAtTheFirstUserEntryActionUntilSaved) {
    VirtualScheduler clock;
    TestRunController run(nullptr, lowest());
    const ConfigDict entry{{"waitForUserEntry", true}, {"wait", qint64(2)}};
    run.start({entry, entry}, 0, true);
    clock.advance(500);
    EXPECT_TRUE(run.waitingForUserEntry());
    clock.advance(60000); // the wait has no time limit
    EXPECT_EQ(run.tileStates()[0], Tile::running);
    // Saving clears the pending flag at once, but the tile moves on at the next check. Checks come
    // every 100 ms and one has just passed at 60500, so the full interval goes by first.
    run.userEntrySaved();
    EXPECT_FALSE(run.userEntryPending());
    clock.advance(100); // looked at again within 0.1 s, then the action's own 120 ms
    EXPECT_EQ(run.tileStates()[0], Tile::running);
    clock.advance(120);
    EXPECT_EQ(run.tileStates()[0], Tile::done);
    EXPECT_FALSE(run.waitingForUserEntry()); // the second plays like any other
    clock.advance(120);
    EXPECT_EQ(run.tileStates()[1], Tile::done);
}

TEST(TestRunControllerTest, UserEntryActionsDoNotPauseWhenNotPromptedOrAlreadySaved) {
    VirtualScheduler clock;
    TestRunController run(nullptr, lowest());
    const ConfigDict entry{{"waitForUserEntry", true}, {"wait", qint64(1)}};
    run.start({entry}, 0, false);
    // 500 ms of lead-in and 60 ms for the action. The run is still in its closing pause, hence the
    // running state.
    clock.advance(560);
    EXPECT_EQ(run.state(), State::running);
    EXPECT_EQ(run.tileStates()[0], Tile::done);

    // Starts over while the first run is unfinished. The values are saved during the lead-in,
    // before the action is reached, so it plays without a pause and takes the same 560 ms.
    run.start({entry}, 0, true);
    run.userEntrySaved();
    clock.advance(560);
    EXPECT_FALSE(run.waitingForUserEntry());
    EXPECT_EQ(run.tileStates()[0], Tile::done);
}

TEST(TestRunControllerTest, ResetAtAnyPointRestoresEverythingForGood) {
    // During the user-entry pause, during an action, during the countdown.
    const std::pair<bool, qint64> moments[] = {{true, 700}, {false, 530}, {false, 2000}};
    for (const auto& [prompts, at] : moments) {
        VirtualScheduler clock;
        TestRunController run(nullptr, lowest());
        QSignalSpy changed(&run, &TestRunController::changed);
        run.start({ConfigDict{{"waitForUserEntry", true}, {"wait", qint64(1)}}}, 60, prompts);
        clock.advance(at);
        ASSERT_NE(run.state(), State::idle);
        run.reset();
        // Taken after reset, which may send signals of its own. The 120 s that follow outlast the
        // whole countdown, so a step left over would raise the count.
        const qsizetype signalsAfterReset = changed.size();
        clock.advance(120000);
        EXPECT_EQ(run.state(), State::idle) << at;
        EXPECT_DOUBLE_EQ(run.progress(), 0);
        EXPECT_TRUE(run.tileStates().isEmpty());
        EXPECT_FALSE(run.countdown());
        EXPECT_FALSE(run.userEntryPending());
        EXPECT_FALSE(run.waitingForUserEntry());
        EXPECT_EQ(changed.size(), signalsAfterReset) << "a cancelled step changed something";
    }
}

TEST(TestRunControllerTest, ANewRunReplacesTheOldOne) {
    VirtualScheduler clock;
    TestRunController run(nullptr, lowest());
    run.startWalkthrough(3);
    clock.advance(1400);
    ASSERT_EQ(run.doneSteps(), QSet<int>({0}));
    run.start({waitAction(qint64(1))}, 0, false);
    EXPECT_TRUE(run.doneSteps().isEmpty());
    EXPECT_EQ(run.walkthroughStepCount(), 0);
    // Long enough for the two walkthrough steps that were still open, so a leftover timer would
    // mark them here.
    clock.advance(10000);
    EXPECT_TRUE(run.doneSteps().isEmpty());
    EXPECT_EQ(run.state(), State::finished);

    run.startWalkthrough(2);
    EXPECT_TRUE(run.tileStates().isEmpty());
    clock.advance(2800);
    EXPECT_TRUE(run.allStepsDone());
}

TEST(TestRunControllerTest, WalkthroughMarksOneStepEveryOnePointFourSeconds) {
    VirtualScheduler clock;
    TestRunController run;
    // A walkthrough without steps does not start, and having no steps does not count as having
    // done them all.
    run.startWalkthrough(0);
    EXPECT_EQ(run.state(), State::idle);
    EXPECT_EQ(run.currentStep(), 0);
    EXPECT_FALSE(run.allStepsDone());

    run.startWalkthrough(3);
    EXPECT_EQ(run.state(), State::running);
    EXPECT_EQ(run.currentStep(), 0);
    clock.advance(1400);
    EXPECT_EQ(run.doneSteps(), QSet<int>({0}));
    EXPECT_EQ(run.currentStep(), 1);
    EXPECT_DOUBLE_EQ(run.progress(), 1.0 / 3);
    clock.advance(1400);
    EXPECT_EQ(run.currentStep(), 2);
    EXPECT_FALSE(run.allStepsDone());
    clock.advance(1400);
    EXPECT_EQ(run.doneSteps(), QSet<int>({0, 1, 2}));
    EXPECT_EQ(run.state(), State::finished);
    // After the last step the index stays at 2 and does not move past the end, so it remains
    // usable as an index.
    EXPECT_EQ(run.currentStep(), 2);
    EXPECT_TRUE(run.allStepsDone());
    EXPECT_DOUBLE_EQ(run.progress(), 1);
}

TEST(TestRunControllerTest, ADestroyedControllerIsNeverTouchedByItsPendingSteps) {
    VirtualScheduler clock;
    auto* run = new TestRunController;
    // The second start replaces the first, so the controller is destroyed after both kinds of run
    // have scheduled steps. It lives on the heap so that it can go while the clock stays.
    run->start({waitAction(qint64(1))}, 5, false);
    run->startWalkthrough(4);
    delete run;
    clock.advance(60000); // would crash or be caught by the sanitizers if a step ran
    SUCCEED();
}

TEST(TestRunControllerTest, HugeCountdownsAreHeldWithoutOverflow) {
    VirtualScheduler clock;
    TestRunController run;
    run.start({}, std::numeric_limits<qint64>::max(), false);
    // The empty run finishes at 1000, and ticks at 2000 and 3000 take off 2. Turning such a count
    // into milliseconds would overflow, so it has to be held in seconds.
    clock.advance(3000);
    EXPECT_EQ(run.countdown(), std::numeric_limits<qint64>::max() - 2);
    run.reset();
}

} // namespace
