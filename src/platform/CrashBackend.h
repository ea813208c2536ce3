#pragma once

#include "platform/CrashEvent.h"
#include "platform/CrashOptions.h"

#include <memory>

// The crash-reporting SDK as the program uses it: start with options, close,
// force a test crash, and report one event (through the options' before-send
// hook). On Linux the backend records events locally and sends nothing.
class CrashBackend {
public:
    virtual ~CrashBackend() = default;

    virtual void start(const CrashOptions& options) = 0;
    // Stops reporting; harmless when reporting never started.
    virtual void close() = 0;
    // Ends the process the way a crash would, to test the whole reporting path.
    virtual void crash() = 0;
    // Reports one event while started; ignored otherwise.
    virtual void capture(CrashEvent event) = 0;

    static CrashBackend& shared();
    // Tests only: replace the process's backend; none restores the local one.
    static void setShared(std::unique_ptr<CrashBackend> backend);
};
