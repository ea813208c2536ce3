#pragma once

#include <QEventLoop>
#include <QTimer>

#include <functional>

// Turns the event loop until `done` holds, for at most five seconds, so a view's
// answers from its stand-ins have arrived before it is rendered.
inline void settle(const std::function<bool()>& done) {
    QEventLoop loop;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    tick.start(10);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
}
