#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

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
