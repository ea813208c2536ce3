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

    explicit RecordingStandIn(std::shared_ptr<Log> log) : m_log(std::move(log)) {}
    void open(const QUrl& url) override { m_log->opened << url; }
    void reveal(const QList<QUrl>& files) override { m_log->revealed << files; }

private:
    std::shared_ptr<Log> m_log;
};
