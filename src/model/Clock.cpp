#include "Clock.h"

#include <QMutex>

namespace {
QMutex mutex;
std::function<QDateTime()>& source() {
    static std::function<QDateTime()> s;
    return s;
}
} // namespace

QDateTime Clock::now() {
    QMutexLocker lock(&mutex);
    if (source())
        return source()();
    return QDateTime::currentDateTimeUtc();
}

void Clock::setSource(std::function<QDateTime()> s) {
    QMutexLocker lock(&mutex);
    source() = std::move(s);
}
