#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

// Delayed work on the GUI thread (window settling, path hand-off), behind one
// seam so tests run the passes by hand instead of waiting for real time.
class Scheduler {
public:
    using Source = std::function<void(int milliseconds, QObject* guard, std::function<void()> work)>;

    // Runs `work` after `milliseconds`, unless `guard` has been destroyed by then.
    static void after(int milliseconds, QObject* guard, std::function<void()> work);
    // Tests only: replace how work is scheduled; an empty function restores QTimer.
    static void setSource(Source source);
};

// A scheduler for tests: collects the delayed calls and runs them on request.
class ManualScheduler {
public:
    ManualScheduler();
    ~ManualScheduler();
    ManualScheduler(const ManualScheduler&) = delete;
    ManualScheduler& operator=(const ManualScheduler&) = delete;

    int pending() const { return int(m_calls.size()); }
    QList<int> delays() const;
    // Runs the calls pending now (not those they schedule); returns how many ran.
    int runPending();
    // Runs until nothing is pending or `limit` calls ran; returns how many ran.
    int runAll(int limit = 1000);

private:
    struct Call {
        int delay;
        QPointer<QObject> guard;
        bool guarded;
        std::function<void()> work;
    };
    QList<Call> m_calls;
};
