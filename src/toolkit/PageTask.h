#pragma once

#include "model/UserFacingError.h"

#include <QCoro/QCoroTask>

#include <concepts>
#include <exception>
#include <memory>
#include <type_traits>

// The one way a tool page starts work of its state object and lets it run to its
// end without anyone awaiting it. The task holds its own share of the state, so
// leaving the page mid-run never leaves a command's answer writing into a freed
// object; the page itself follows the state only through its signals, which end
// with the page. A failure of any kind that escapes the work ends it through the
// state's `workFailed`, with its user-facing text: the state clears what it shows
// as busy and keeps the text where its page shows it, so no failure leaves a page
// waiting for ever or ends the program.
namespace PageTask {

template <typename State>
concept Work = requires(State& state, const QString& failure) {
    { state.workFailed(failure) } -> std::same_as<void>;
};

// Work already started (a task of the state's own), held to its end.
template <Work State> QCoro::Task<void> keep(std::shared_ptr<State> state, QCoro::Task<void> work) {
    try {
        co_await std::move(work);
    } catch (const std::exception& failure) {
        state->workFailed(userFacingText(failure));
    }
}

// Starts `action` of `state` with `args`.
template <Work State, typename... Params>
QCoro::Task<void> run(std::shared_ptr<State> state, QCoro::Task<void> (State::*action)(Params...),
                      std::type_identity_t<Params>... args) {
    State& target = *state;
    return keep(std::move(state), (target.*action)(std::move(args)...));
}

} // namespace PageTask
