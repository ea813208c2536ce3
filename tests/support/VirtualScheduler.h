#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

// A virtual clock behind Scheduler, for tests and the gallery: delayed work
// runs when time is advanced past its due moment, in due order (work it
// schedules meanwhile included), and never in real time. Installs itself on
// construction and restores QTimer when destroyed.
class VirtualScheduler {
public:
    VirtualScheduler();
    ~VirtualScheduler();
    VirtualScheduler(const VirtualScheduler&) = delete;
    VirtualScheduler& operator=(const VirtualScheduler&) = delete;

    qint64 now() const { return m_now; }
    int pending() const { return int(m_calls.size()); }
    // Runs everything due up to now + milliseconds.
    void advance(qint64 milliseconds);

private:
    struct Call {
        qint64 due;
        qint64 sequence;
        QPointer<QObject> guard;
        bool guarded;
        std::function<void()> work;
    };
    QList<Call> m_calls;
    qint64 m_now = 0;
    qint64 m_sequence = 0;
};
