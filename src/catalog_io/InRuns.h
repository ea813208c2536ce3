#pragma once

#include <QtConcurrent>

#include <algorithm>
#include <utility>
#include <vector>

// Work over the positions [0, count) that a large project makes long: in runs on Qt's
// thread pool (the calling thread takes runs too) when there are at least two runs of
// it, else at once. `work(from, to)` must touch only what its own positions own.
template <typename Work> void inRuns(qsizetype count, const Work& work) {
    constexpr qsizetype run = 256;
    if (count < 2 * run) {
        work(qsizetype(0), count);
        return;
    }
    std::vector<std::pair<qsizetype, qsizetype>> runs;
    for (qsizetype from = 0; from < count; from += run)
        runs.emplace_back(from, std::min(count, from + run));
    QtConcurrent::blockingMap(runs,
                              [&](const std::pair<qsizetype, qsizetype>& r) { work(r.first, r.second); });
}
