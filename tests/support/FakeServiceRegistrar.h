#pragma once

#include "platform/ServiceRegistrar.h"

#include <functional>

// A service manager whose answers the test sets. Registration does what `onRegister`
// says (by default: the helper becomes enabled at once) and is counted.
class FakeServiceRegistrar : public ServiceRegistrar {
    Q_OBJECT
public:
    using ServiceRegistrar::ServiceRegistrar;

    Status current = Status::notRegistered;
    int registrations = 0;
    int approvalsOpened = 0;
    // Returns an immediate failure's description, or none.
    std::function<std::optional<QString>(FakeServiceRegistrar&)> onRegister = [](FakeServiceRegistrar& r) {
        r.current = Status::enabled;
        return std::optional<QString>();
    };

    Status status() override { return current; }
    std::optional<QString> registerService() override {
        ++registrations;
        return onRegister(*this);
    }
    void openApproval() override { ++approvalsOpened; }
    void failLater(const QString& message) { emit registrationFailed(message); }
};
