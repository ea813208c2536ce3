#pragma once

#include <QList>
#include <QString>

#include <optional>

enum class MDMTarget { jamfPro, jamfSchool };

QString rawValue(MDMTarget target);
std::optional<MDMTarget> mdmTargetFromRaw(const QString& raw);
const QList<MDMTarget>& allMDMTargets();
inline size_t qHash(MDMTarget t, size_t seed = 0) {
    return ::qHash(int(t), seed);
}
