#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

// Registers the root helper with the system's service manager and reports whether it may
// run. On Linux the helper is a systemd socket unit; turning it on is enabling that unit,
// which an administrator approves in the polkit prompt.
class ServiceRegistrar : public QObject {
    Q_OBJECT
public:
    enum class Status { notRegistered, requiresApproval, enabled, notFound };

    // What the approval sheet tells the user: this system's way of turning the helper on.
    struct ApprovalGuide {
        QString subtitle;
        QStringList steps;
        QString approveTitle;
        QString approveToolTip;
        // What keeps the helper from being turned on here, with how to mend it; while it
        // is set, the approve button can do nothing and is off.
        std::optional<QString> missing;
    };

    using QObject::QObject;
    ~ServiceRegistrar() override;

    virtual Status status() = 0;
    // Starts a registration. Returns the description of a failure that is known at once;
    // a later failure is reported through registrationFailed.
    virtual std::optional<QString> registerService() = 0;
    // Brings the approval in front of the user again.
    virtual void openApproval() = 0;

    // The Mac's guide (Login Items) unless a system says otherwise.
    virtual ApprovalGuide approvalGuide();
    virtual QString statusText(Status status);

signals:
    void registrationFailed(const QString& message);
};
