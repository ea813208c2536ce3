#pragma once

#include <QList>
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

    // One thing the user reads, and the command it asks them to type, if any: the sheet
    // shows that in a field of its own, on one line and ready to copy.
    struct Instruction {
        QString text;
        QString command;
        friend bool operator==(const Instruction&, const Instruction&) = default;
    };

    // What the approval sheet tells the user: this system's way of turning the helper on.
    struct ApprovalGuide {
        QString subtitle;
        QList<Instruction> steps;
        QString approveTitle;
        QString approveToolTip;
        // What keeps the helper from being turned on here, with how to mend it; while there
        // is any, the approve button can do nothing and is off.
        QList<Instruction> missing;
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
