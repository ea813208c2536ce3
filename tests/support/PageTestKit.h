#pragma once

#include "support/TestToolContext.h"
#include "toolkit/ToolContext.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QWidget>

#include <functional>

// Helpers for tool-page tests: a context for one tool over a given runner, and a
// wait that turns the event loop until a page's work has come back.
namespace PageTestKit {

// The fakes behind context(), one set for the test process (made on first use and
// kept to its end, as the pages a test leaves behind may still hold them).
inline TestToolContext& fakes() {
    static auto* services = new TestToolContext;
    return *services;
}

// A context for one tool whose commands go to `runner`; every other service is a fake.
inline ToolContext context(const QString& id, const QString& title, CommandRunner& runner) {
    TestToolContext& f = fakes();
    ToolContext c({*f.defaults, *f.catalogue, runner, *f.connections, *f.adminHelper, *f.panels, *f.platform,
                   f.networkProbe});
    c.tool.id = id;
    c.tool.title = title;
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
