#include "services/IconDiscovery.h"

#include "model/Clock.h"
#include "services/JamfProClient.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

struct Probe {
    int number = 0;
    std::optional<IconReference> icon;
};

// What the probes of one batch share: the first failure, and the group through which
// that failure (or a stop request) aborts the other requests.
struct Batch {
    std::shared_ptr<JamfProClient::RequestGroup> group = std::make_shared<JamfProClient::RequestGroup>();
    std::exception_ptr firstError;
};

QCoro::Task<Probe> probe(std::shared_ptr<JamfProClient> client, int number, std::shared_ptr<Batch> batch) {
    try {
        std::optional<IconReference> icon = co_await client->iconIfExists(number, batch->group);
        co_return Probe{number, std::move(icon)};
    } catch (...) {
        if (!batch->firstError) {
            batch->firstError = std::current_exception();
            batch->group->abortAll();
        }
    }
    co_return Probe{number, std::nullopt};
}

} // namespace

QCoro::Task<QList<UploadedIcon>> IconDiscovery::scan(std::shared_ptr<JamfProClient> client, int after,
                                                     ProgressHandler progress, std::stop_token stop) {
    int highest = after;
    int next = after + 1;
    QList<UploadedIcon> found;
    while (true) {
        const int limit = highest == 0 ? initialLimit : std::min(highest + margin, highestNumber);
        if (next > limit)
            co_return found;
        if (stop.stop_requested())
            throw Cancelled();
        const int last = std::min(limit, next + batchSize - 1);

        auto batch = std::make_shared<Batch>();
        std::vector<QCoro::Task<Probe>> running;
        running.reserve(size_t(last - next + 1));
        {
            std::stop_callback abortOnStop(stop, [batch] { batch->group->abortAll(); });
            // Tasks start at once, so every probe of the batch is in flight together.
            for (int n = next; n <= last; ++n)
                running.push_back(probe(client, n, batch));
            std::vector<Probe> probes;
            probes.reserve(running.size());
            for (auto& task : running)
                probes.push_back(co_await std::move(task));
            if (stop.stop_requested())
                throw Cancelled();
            if (batch->firstError)
                std::rethrow_exception(batch->firstError);
            next = last + 1;

            QList<UploadedIcon> newIcons;
            const QDateTime now = Clock::now();
            for (const Probe& p : probes) {
                if (!p.icon)
                    continue;
                newIcons.append(UploadedIcon{p.icon->id, p.icon->name, p.icon->url, p.icon->name,
                                             client->serverURL(), now});
                highest = std::max(highest, p.number);
            }
            found.append(newIcons);
            Progress report{next - 1, int(found.size()), newIcons};
            co_await progress(std::move(report));
        }
    }
}
