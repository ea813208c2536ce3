#pragma once

#include "platform/CrashBackend.h"

#include <QList>

#include <memory>

// Records what the program asks of the crash-reporting backend instead of
// reporting anything. Install with CrashBackend::setShared; the log outlives it.
class RecordingCrashBackend : public CrashBackend {
public:
    struct Log {
        QList<CrashOptions> starts;
        int closes = 0;
        int crashes = 0;
        QList<CrashEvent> captured;
    };

    explicit RecordingCrashBackend(std::shared_ptr<Log> log) : m_log(std::move(log)) {}
    void start(const CrashOptions& options) override { m_log->starts << options; }
    void close() override { ++m_log->closes; }
    void crash() override { ++m_log->crashes; }
    void capture(CrashEvent event) override { m_log->captured << std::move(event); }

private:
    std::shared_ptr<Log> m_log;
};
