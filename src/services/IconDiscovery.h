#pragma once

#include "model/UploadedIcon.h"
#include "model/UserFacingError.h"

#include <QCoroTask>
#include <QList>

#include <functional>
#include <memory>
#include <stop_token>

class JamfProClient;

// Finds the icons of a Jamf Pro server, which offers no list of them: probes icon
// numbers in parallel batches and keeps going a fixed margin past the highest number
// found so far.
class IconDiscovery {
public:
    IconDiscovery() = delete;

    struct Progress {
        int checkedThrough = 0;       // highest number probed so far
        int foundCount = 0;           // icons found so far in this scan
        QList<UploadedIcon> newIcons; // found in this batch, ascending by number
    };
    using ProgressHandler = std::function<QCoro::Task<void>(Progress)>;

    // The failure of a scan that was asked to stop.
    class Cancelled : public UserFacingError {
    public:
        Cancelled() : UserFacingError(QStringLiteral("Cancelled.")) {}
    };

    static constexpr int batchSize = 32;
    static constexpr int margin = 150;
    static constexpr int initialLimit = 500;
    static constexpr int highestNumber = 100000;

    // Probes from after + 1 on; `progress` is awaited after every batch. A stop
    // request aborts the probes in flight and fails the scan with Cancelled; a failed
    // probe fails the scan with its error once the rest of its batch has ended.
    static QCoro::Task<QList<UploadedIcon>> scan(std::shared_ptr<JamfProClient> client, int after,
                                                 ProgressHandler progress, std::stop_token stop = {});
};
