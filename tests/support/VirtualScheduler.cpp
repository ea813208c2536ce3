#include "support/VirtualScheduler.h"

#include "model/Scheduler.h"

#include <algorithm>

VirtualScheduler::VirtualScheduler() {
    Scheduler::setSource([this](int ms, QObject* guard, std::function<void()> work) {
        m_calls.append(
            {m_now + ms, m_sequence++, QPointer<QObject>(guard), guard != nullptr, std::move(work)});
    });
}

VirtualScheduler::~VirtualScheduler() {
    Scheduler::setSource({});
}

void VirtualScheduler::advance(qint64 milliseconds) {
    const qint64 until = m_now + milliseconds;
    for (;;) {
        auto next = std::min_element(m_calls.begin(), m_calls.end(), [](const Call& a, const Call& b) {
            return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
        });
        if (next == m_calls.end() || next->due > until)
            break;
        Call call = std::move(*next);
        m_calls.erase(next);
        m_now = call.due;
        if (call.guarded && !call.guard)
            continue;
        call.work();
    }
    m_now = until;
}
