#pragma once

#include "platform/StandInBackend.h"

#include <memory>

// Records what would have been opened or revealed, instead of touching the desktop.
// Install with StandIn::setBackend; the returned log outlives the backend.
class RecordingStandIn : public StandInBackend {
public:
    struct Log {
        QList<QUrl> opened;
        QList<QList<QUrl>> revealed;
    };

    explicit RecordingStandIn(std::shared_ptr<Log> log) : log_(std::move(log)) {}
    void open(const QUrl& url) override { log_->opened << url; }
    void reveal(const QList<QUrl>& files) override { log_->revealed << files; }

private:
    std::shared_ptr<Log> log_;
};
