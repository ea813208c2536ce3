#include "platform/BundleInfo.h"

#ifndef TESSELLON_VERSION
#define TESSELLON_VERSION "0"
#endif
#ifndef TESSELLON_BUILD_NUMBER
#define TESSELLON_BUILD_NUMBER "0"
#endif

namespace {

std::optional<std::optional<ConfigDict>>& overridden() {
    static std::optional<std::optional<ConfigDict>> info;
    return info;
}

} // namespace

namespace BundleInfo {

std::optional<ConfigDict> main() {
    if (overridden())
        return *overridden();
    return ConfigDict{
        {QStringLiteral("CFBundleShortVersionString"), ConfigValue(QStringLiteral(TESSELLON_VERSION))},
        {QStringLiteral("CFBundleVersion"), ConfigValue(QStringLiteral(TESSELLON_BUILD_NUMBER))}};
}

QString textOrZero(const std::optional<ConfigDict>& info, const QString& key) {
    if (info) {
        if (const ConfigValue* value = info->find(key); value && value->asString())
            return *value->asString();
    }
    return QStringLiteral("0");
}

void setMainForTesting(std::optional<std::optional<ConfigDict>> info) {
    overridden() = std::move(info);
}

} // namespace BundleInfo
