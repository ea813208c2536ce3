#pragma once

#include <QDateTime>

#include <functional>

// The one place wall-clock time comes from, so tests can fix it.
class Clock {
public:
    static QDateTime now();
    // Tests only: replace the source of time; an empty function restores the real clock.
    static void setSource(std::function<QDateTime()> source);
};
