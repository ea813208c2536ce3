#pragma once

#include <QObject>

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
