#include "helper/Activity.h"

#include <algorithm>

Activity::Activity(std::chrono::milliseconds idle, Clock::time_point started) : m_idle(idle) {
    m_checks.push_back({started + m_idle, m_generation});
}

void Activity::jobStarted() {
    ++m_running;
    ++m_generation;
}

void Activity::jobEnded(Clock::time_point now) {
    --m_running;
    ++m_generation;
    m_checks.push_back({now + m_idle, m_generation});
}

bool Activity::exitDue(Clock::time_point now) {
    bool exit = false;
    auto due = [now](const Check& c) { return c.due <= now; };
    for (const Check& c : m_checks)
        if (due(c) && m_running == 0 && c.generation == m_generation)
            exit = true;
    m_checks.erase(std::remove_if(m_checks.begin(), m_checks.end(), due), m_checks.end());
    return exit;
}

std::optional<Activity::Clock::time_point> Activity::nextCheck() const {
    if (m_checks.empty())
        return std::nullopt;
    return std::min_element(m_checks.begin(), m_checks.end(),
                            [](const Check& a, const Check& b) { return a.due < b.due; })
        ->due;
}
