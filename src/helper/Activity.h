#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

// Counts the helper's jobs and decides when it has been idle long enough to exit: one
// idle period after it started with no job, or after its last job ended. Version and
// cancel requests are not jobs. Every start and end changes the generation, so an
// exit check armed before that change finds it stale and does nothing.
class Activity {
public:
    using Clock = std::chrono::steady_clock;

    Activity(std::chrono::milliseconds idle, Clock::time_point started);

    void jobStarted();
    void jobEnded(Clock::time_point now);

    // Whether a check due by `now` finds no job and no change since it was armed.
    // Consumes the checks that are due.
    bool exitDue(Clock::time_point now);
    std::optional<Clock::time_point> nextCheck() const;
    std::int64_t running() const { return m_running; }

private:
    struct Check {
        Clock::time_point due;
        std::int64_t generation;
    };
    std::chrono::milliseconds m_idle;
    std::int64_t m_running = 0;
    std::int64_t m_generation = 0;
    std::vector<Check> m_checks;
};
