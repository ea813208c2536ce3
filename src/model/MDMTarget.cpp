#include "MDMTarget.h"

QString rawValue(MDMTarget target) {
    switch (target) {
    case MDMTarget::jamfPro:
        return QStringLiteral("Jamf Pro");
    case MDMTarget::jamfSchool:
        return QStringLiteral("Jamf School");
    }
    return {};
}

std::optional<MDMTarget> mdmTargetFromRaw(const QString& raw) {
    for (MDMTarget t : allMDMTargets())
        if (rawValue(t) == raw)
            return t;
    return std::nullopt;
}

const QList<MDMTarget>& allMDMTargets() {
    static const QList<MDMTarget> all{MDMTarget::jamfPro, MDMTarget::jamfSchool};
    return all;
}
