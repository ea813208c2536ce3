#include "support/ManualScheduler.h"

#include "model/Scheduler.h"

ManualScheduler::ManualScheduler() {
    Scheduler::setSource([this](int ms, QObject* guard, std::function<void()> work) {
        m_calls.append({ms, QPointer<QObject>(guard), guard != nullptr, std::move(work)});
    });
}

ManualScheduler::~ManualScheduler() {
    Scheduler::setSource({});
}

QList<int> ManualScheduler::delays() const {
    QList<int> out;
    for (const Call& c : m_calls)
        out.append(c.delay);
    return out;
}

int ManualScheduler::runPending() {
    QList<Call> now;
    now.swap(m_calls);
    int ran = 0;
    for (Call& c : now) {
        if (c.guarded && !c.guard)
            continue;
        c.work();
        ++ran;
    }
    return ran;
}

int ManualScheduler::runAll(int limit) {
    int ran = 0;
    while (!m_calls.isEmpty() && ran < limit)
        ran += runPending();
    return ran;
}
