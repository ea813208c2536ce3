#pragma once

#include "toolkit/ToolContext.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QWidget>

#include <functional>

// Helpers for tool-page tests: a context for one tool over a given runner, and a
// wait that turns the event loop until a page's work has come back.
namespace PageTestKit {

inline ToolContext context(const QString& id, const QString& title, CommandRunner* runner) {
    ToolContext c;
    c.tool.id = id;
    c.tool.title = title;
    c.commandRunner = runner;
    return c;
}

// True once `done` holds; false when it still does not after `ms` of event-loop turns.
inline bool waitUntil(const std::function<bool()>& done, int ms = 5000) {
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

template <typename T> T* find(const QWidget& root, const QString& name) {
    return root.findChild<T*>(name);
}

} // namespace PageTestKit
