#include "model/Scheduler.h"

#include <QTimer>

namespace {
Scheduler::Source& source() {
    static Scheduler::Source s;
    return s;
}
} // namespace

void Scheduler::after(int milliseconds, QObject* guard, std::function<void()> work) {
    if (source()) {
        source()(milliseconds, guard, std::move(work));
        return;
    }
    if (guard)
        QTimer::singleShot(milliseconds, guard, std::move(work));
    else
        QTimer::singleShot(milliseconds, std::move(work));
}

void Scheduler::setSource(Source s) {
    source() = std::move(s);
}
