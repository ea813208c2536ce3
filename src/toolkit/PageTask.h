#pragma once

#include "model/UserFacingError.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

// Starts one action of a tool page's state object and lets it run to its end
// without anyone awaiting it. The task holds its own share of the state, so
// leaving the page mid-run never leaves a command's answer writing into a freed
// object; the page itself follows the state only through its signals, which
// end with the page. A failure that escapes the action is handed to `failed`
// (when given) with its user-facing text, and never leaves the task.
namespace PageTask {

template <typename State>
QCoro::Task<void> run(std::shared_ptr<State> state, QCoro::Task<void> (State::*action)(),
                      std::function<void(const QString&)> failed = {}) {
    try {
        co_await ((*state).*action)();
    } catch (const UserFacingError& error) {
        if (failed)
            failed(error.message());
    }
}

} // namespace PageTask
