#include "Grant.h"

QString rawValue(Grant grant) {
    switch (grant) {
    case Grant::unset:
        return QStringLiteral("Not set");
    case Grant::allow:
        return QStringLiteral("Allow");
    case Grant::deny:
        return QStringLiteral("Deny");
    case Grant::standardUser:
        return QStringLiteral("Let standard user allow");
    }
    return {};
}

const QList<Grant>& allGrants() {
    static const QList<Grant> grants{Grant::unset, Grant::allow, Grant::deny, Grant::standardUser};
    return grants;
}
