#pragma once

#include <QCoreApplication>
#include <QTimer>

#include <coroutine>
#include <memory>
#include <optional>

// A result delivered once and awaited by one coroutine on the main thread. The first
// `complete` wins, later ones are ignored. The waiter is resumed from the event loop,
// never from inside the code that completes it, so a socket handler or a timer that
// delivers a result is never re-entered by the coroutine it wakes.
template <typename T> class Completion {
    struct State {
        std::optional<T> value;
        std::coroutine_handle<> waiter;
    };

public:
    Completion() : state_(std::make_shared<State>()) {}

    bool complete(T value) const {
        if (state_->value)
            return false;
        state_->value = std::move(value);
        if (std::coroutine_handle<> waiter = std::exchange(state_->waiter, {}))
            QTimer::singleShot(0, QCoreApplication::instance(), [waiter] { waiter.resume(); });
        return true;
    }

    bool isComplete() const { return state_->value.has_value(); }

    auto operator co_await() const {
        struct Awaiter {
            std::shared_ptr<State> state;
            bool await_ready() const { return state->value.has_value(); }
            void await_suspend(std::coroutine_handle<> h) { state->waiter = h; }
            T await_resume() { return *state->value; }
        };
        return Awaiter{state_};
    }

private:
    std::shared_ptr<State> state_;
};
