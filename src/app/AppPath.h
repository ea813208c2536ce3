#pragma once

#include <QList>
#include <QString>

#include <optional>

// The two paths of the application; the raw value is also the path's title.
enum class AppPath { tools, ondrel };

QString rawValue(AppPath path);
std::optional<AppPath> appPathFromRaw(const QString& raw);
const QList<AppPath>& allAppPaths();
inline size_t qHash(AppPath p, size_t seed = 0) {
    return ::qHash(int(p), seed);
}
