#include "helper/Activity.h"

#include <algorithm>

Activity::Activity(std::chrono::milliseconds idle, Clock::time_point started) : idle_(idle) {
    checks_.push_back({started + idle_, generation_});
}

void Activity::jobStarted() {
    ++running_;
    ++generation_;
}

void Activity::jobEnded(Clock::time_point now) {
    --running_;
    ++generation_;
    checks_.push_back({now + idle_, generation_});
}

bool Activity::exitDue(Clock::time_point now) {
    bool exit = false;
    auto due = [now](const Check& c) { return c.due <= now; };
    for (const Check& c : checks_)
        if (due(c) && running_ == 0 && c.generation == generation_)
            exit = true;
    checks_.erase(std::remove_if(checks_.begin(), checks_.end(), due), checks_.end());
    return exit;
}

std::optional<Activity::Clock::time_point> Activity::nextCheck() const {
    if (checks_.empty())
        return std::nullopt;
    return std::min_element(checks_.begin(), checks_.end(),
                            [](const Check& a, const Check& b) { return a.due < b.due; })
        ->due;
}
