#pragma once

#include "model/ConfigDict.h"

#include <QList>
#include <QObject>
#include <QSet>

#include <functional>
#include <optional>

// Plays the previews' simulated runs: the Setup Manager test run (one state per
// action tile, a progress fraction, a pause for user entry, the final
// countdown) and the Setup Checklist walkthrough (one step done every 1.4 s).
// It runs nothing real. Every pause goes through Scheduler, guarded by this
// object and by the run it belongs to, so a reset or a new run cancels the old
// one's pending steps and a destroyed controller is never touched.
class TestRunController : public QObject {
    Q_OBJECT
public:
    enum class State { idle, running, finished };
    enum class TileState { pending, running, done };
    // A whole number from `low` to `high`, both included.
    using Random = std::function<int(int low, int high)>;

    explicit TestRunController(QObject* parent = nullptr, Random random = {});

    State state() const { return m_state; }
    double progress() const { return m_progress; }
    const QList<TileState>& tileStates() const { return m_tileStates; }
    std::optional<qint64> countdown() const { return m_countdown; }
    bool userEntryPending() const { return m_userEntryPending; }
    bool waitingForUserEntry() const { return m_waitingForUserEntry; }
    const QSet<int>& doneSteps() const { return m_doneSteps; }
    int walkthroughStepCount() const { return m_walkthroughStepCount; }
    // The lowest step not done yet; the last step once all are done; never below 0.
    int currentStep() const;
    bool allStepsDone() const;

    void start(const QList<ConfigDict>& actions, qint64 finalCountdown, bool promptsUserEntry);
    void startWalkthrough(int stepCount);
    void reset();
    void userEntrySaved();

    // The simulated length of an action in milliseconds from its "wait"
    // (60 ms per configured second, at most 1600); none when it has no usable
    // "wait" and plays a random 800 to 2100 ms.
    static std::optional<int> simulatedDuration(const ConfigDict& action);

    static constexpr int firstPause = 500;
    static constexpr int lastPause = 500;
    static constexpr int userEntryPoll = 100;
    static constexpr int countdownTick = 1000;
    static constexpr int walkthroughStep = 1400;

signals:
    // Any of the observable values changed (emitted once per change of state).
    void changed();

private:
    void after(int milliseconds, std::function<void()> step);
    void beginAction(int index);
    void waitForUserEntry(int index);
    void playAction(int index);
    void endAction(int index);
    void finishRun();
    void tick();
    void walkthroughAdvance(int index);
    void clear();
    template <class T> void assign(T& field, const T& value) {
        if (field != value) {
            field = value;
            m_dirty = true;
        }
    }
    void notify();

    Random m_random;
    quint64 m_generation = 0;
    bool m_dirty = false;

    State m_state = State::idle;
    double m_progress = 0;
    QList<TileState> m_tileStates;
    std::optional<qint64> m_countdown;
    bool m_userEntryPending = false;
    bool m_waitingForUserEntry = false;
    QSet<int> m_doneSteps;
    int m_walkthroughStepCount = 0;

    // The current run's plan, fixed when it starts.
    QList<int> m_durations;
    QList<bool> m_asksUserEntry;
    qint64 m_finalCountdown = 0;
};
