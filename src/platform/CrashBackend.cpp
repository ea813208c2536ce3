#include "platform/CrashBackend.h"

#include "platform/LocalCrashBackend.h"

namespace {

std::unique_ptr<CrashBackend>& current() {
    static std::unique_ptr<CrashBackend> backend = std::make_unique<LocalCrashBackend>();
    return backend;
}

} // namespace

CrashBackend& CrashBackend::shared() {
    return *current();
}

void CrashBackend::setShared(std::unique_ptr<CrashBackend> backend) {
    current() = backend ? std::move(backend) : std::make_unique<LocalCrashBackend>();
}
