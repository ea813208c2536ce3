#include "platform/LocalCrashBackend.h"

#include <cstdlib>

void LocalCrashBackend::start(const CrashOptions& options) {
    m_options = options;
}

void LocalCrashBackend::close() {
    m_options.reset();
}

void LocalCrashBackend::crash() {
    std::abort();
}

void LocalCrashBackend::capture(CrashEvent event) {
    if (!m_options)
        return;
    if (m_options->beforeSend)
        event = m_options->beforeSend(std::move(event));
    m_recorded.append(std::move(event));
}
