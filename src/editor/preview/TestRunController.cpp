#include "TestRunController.h"

#include "model/Scheduler.h"

#include <QRandomGenerator>

#include <cmath>

namespace {

constexpr int longestAction = 1600;
constexpr int msPerSecond = 60;

int secondsToDuration(qint64 seconds) {
    if (seconds <= 0)
        return 0;
    if (seconds > longestAction / msPerSecond)
        return longestAction;
    return int(qMin<qint64>(seconds * msPerSecond, longestAction));
}

} // namespace

TestRunController::TestRunController(QObject* parent, Random random)
    : QObject(parent), m_random(std::move(random)) {
    if (!m_random)
        m_random = [](int low, int high) { return int(QRandomGenerator::global()->bounded(low, high + 1)); };
}

int TestRunController::currentStep() const {
    for (int i = 0; i < m_walkthroughStepCount; ++i)
        if (!m_doneSteps.contains(i))
            return i;
    return qMax(0, m_walkthroughStepCount - 1);
}

bool TestRunController::allStepsDone() const {
    return m_walkthroughStepCount > 0 && m_doneSteps.size() >= m_walkthroughStepCount;
}

std::optional<int> TestRunController::simulatedDuration(const ConfigDict& action) {
    const ConfigValue* wait = action.find(QStringLiteral("wait"));
    if (!wait)
        return std::nullopt;
    if (const qint64* i = wait->asInt())
        return secondsToDuration(*i);
    if (const double* r = wait->asReal()) {
        // Not a number plays no pause; infinities and huge values are capped
        // before any conversion to an integer.
        if (std::isnan(*r) || *r < 1)
            return 0;
        if (*r >= double(longestAction))
            return longestAction;
        return secondsToDuration(qint64(std::trunc(*r)));
    }
    return std::nullopt;
}

void TestRunController::after(int milliseconds, std::function<void()> step) {
    const quint64 generation = m_generation;
    Scheduler::after(milliseconds, this, [this, generation, step = std::move(step)] {
        // A step of a run that was reset or replaced changes nothing.
        if (generation != m_generation)
            return;
        step();
        notify();
    });
}

void TestRunController::notify() {
    if (!m_dirty)
        return;
    m_dirty = false;
    emit changed();
}

void TestRunController::clear() {
    ++m_generation;
    assign(m_state, State::idle);
    assign(m_progress, 0.0);
    assign(m_tileStates, QList<TileState>());
    assign(m_countdown, std::optional<qint64>());
    assign(m_userEntryPending, false);
    assign(m_waitingForUserEntry, false);
    assign(m_doneSteps, QSet<int>());
    assign(m_walkthroughStepCount, 0);
    m_durations.clear();
    m_asksUserEntry.clear();
    m_finalCountdown = 0;
}

void TestRunController::reset() {
    clear();
    notify();
}

void TestRunController::userEntrySaved() {
    assign(m_userEntryPending, false);
    assign(m_waitingForUserEntry, false);
    notify();
}

void TestRunController::start(const QList<ConfigDict>& actions, qint64 finalCountdown,
                              bool promptsUserEntry) {
    clear();
    assign(m_state, State::running);
    assign(m_userEntryPending, promptsUserEntry);
    assign(m_tileStates, QList<TileState>(actions.size(), TileState::pending));
    m_durations.reserve(actions.size());
    m_asksUserEntry.reserve(actions.size());
    for (const ConfigDict& action : actions) {
        m_asksUserEntry.append(action.contains(QStringLiteral("waitForUserEntry")));
        m_durations.append(simulatedDuration(action).value_or(-1));
        if (m_durations.last() < 0)
            m_durations.last() = m_random(800, 2100);
    }
    m_finalCountdown = finalCountdown;
    const int count = int(actions.size());
    after(firstPause, [this, count] {
        if (count == 0)
            after(lastPause, [this] { finishRun(); });
        else
            beginAction(0);
    });
    notify();
}

void TestRunController::beginAction(int index) {
    m_tileStates[index] = TileState::running;
    m_dirty = true;
    if (m_asksUserEntry.at(index) && m_userEntryPending) {
        assign(m_waitingForUserEntry, true);
        waitForUserEntry(index);
        return;
    }
    playAction(index);
}

void TestRunController::waitForUserEntry(int index) {
    after(userEntryPoll, [this, index] {
        if (m_waitingForUserEntry)
            waitForUserEntry(index);
        else
            playAction(index);
    });
}

void TestRunController::playAction(int index) {
    const int duration = m_durations.at(index);
    if (duration > 0)
        after(duration, [this, index] { endAction(index); });
    else
        endAction(index);
}

void TestRunController::endAction(int index) {
    m_tileStates[index] = TileState::done;
    m_dirty = true;
    const int count = int(m_tileStates.size());
    assign(m_progress, double(index + 1) / double(count));
    if (index + 1 < count)
        beginAction(index + 1);
    else
        after(lastPause, [this] { finishRun(); });
}

void TestRunController::finishRun() {
    assign(m_progress, 1.0);
    assign(m_state, State::finished);
    if (m_finalCountdown >= 1) {
        assign(m_countdown, std::optional<qint64>(m_finalCountdown));
        tick();
    }
}

void TestRunController::tick() {
    after(countdownTick, [this] {
        if (!m_countdown || *m_countdown <= 0)
            return;
        assign(m_countdown, std::optional<qint64>(*m_countdown - 1));
        if (*m_countdown > 0)
            tick();
    });
}

void TestRunController::startWalkthrough(int stepCount) {
    clear();
    assign(m_walkthroughStepCount, stepCount);
    if (stepCount > 0) {
        assign(m_state, State::running);
        walkthroughAdvance(0);
    }
    notify();
}

void TestRunController::walkthroughAdvance(int index) {
    after(walkthroughStep, [this, index] {
        m_doneSteps.insert(index);
        m_dirty = true;
        assign(m_progress, double(index + 1) / double(m_walkthroughStepCount));
        if (index + 1 < m_walkthroughStepCount)
            walkthroughAdvance(index + 1);
        else
            assign(m_state, State::finished);
    });
}
