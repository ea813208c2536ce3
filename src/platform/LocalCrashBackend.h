#pragma once

#include "platform/CrashBackend.h"

#include <QList>

#include <optional>

// The Linux backend: nothing leaves the machine. Events that pass the
// before-send hook are kept in memory for the life of the process.
class LocalCrashBackend : public CrashBackend {
public:
    void start(const CrashOptions& options) override;
    void close() override;
    [[noreturn]] void crash() override;
    void capture(CrashEvent event) override;

    bool isStarted() const { return m_options.has_value(); }
    const QList<CrashEvent>& recorded() const { return m_recorded; }

private:
    std::optional<CrashOptions> m_options;
    QList<CrashEvent> m_recorded;
};
