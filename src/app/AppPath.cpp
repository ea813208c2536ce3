#include "app/AppPath.h"

QString rawValue(AppPath path) {
    return path == AppPath::tools ? QStringLiteral("Tools") : QStringLiteral("Ondrel");
}

std::optional<AppPath> appPathFromRaw(const QString& raw) {
    for (AppPath p : allAppPaths())
        if (rawValue(p) == raw)
            return p;
    return std::nullopt;
}

const QList<AppPath>& allAppPaths() {
    static const QList<AppPath> all = {AppPath::tools, AppPath::ondrel};
    return all;
}
