#pragma once

#include <QObject>
#include <QString>

#include <optional>

// Registers the root helper with the system's service manager and reports whether it may
// run. On Linux the helper is a systemd socket unit; turning it on is enabling that unit,
// which an administrator approves in the polkit prompt.
class ServiceRegistrar : public QObject {
    Q_OBJECT
public:
    enum class Status { notRegistered, requiresApproval, enabled, notFound };

    using QObject::QObject;
    ~ServiceRegistrar() override;

    virtual Status status() = 0;
    // Starts a registration. Returns the description of a failure that is known at once;
    // a later failure is reported through registrationFailed.
    virtual std::optional<QString> registerService() = 0;
    // Brings the approval in front of the user again.
    virtual void openApproval() = 0;

signals:
    void registrationFailed(const QString& message);
};
