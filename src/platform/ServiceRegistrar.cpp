#include "platform/ServiceRegistrar.h"

ServiceRegistrar::~ServiceRegistrar() = default;

ServiceRegistrar::ApprovalGuide ServiceRegistrar::approvalGuide() {
    return {
        QStringLiteral("Needed once on this Mac for tools that run as an administrator."),
        {{QStringLiteral("Click Open Login Items."), QString()},
         {QStringLiteral("Under Allow in the Background, turn on Tessellon."), QString()},
         {QStringLiteral("Enter an administrator's password in the macOS prompt. Tessellon never sees it."),
          QString()}},
        QStringLiteral("Open Login Items"),
        QString(),
        {}};
}

QString ServiceRegistrar::statusText(Status status) {
    switch (status) {
    case Status::requiresApproval:
        return QStringLiteral("Waiting for you to turn it on in Login Items");
    case Status::enabled:
        return QStringLiteral("Turned on. Continuing…");
    case Status::notRegistered:
    case Status::notFound:
        break;
    }
    return QStringLiteral("Not installed yet");
}
