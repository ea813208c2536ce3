#include "tools/diagnostics/InventoryApp.h"

#include <algorithm>

bool InventoryApp::hasArch(const QString& prefix) const {
    return std::any_of(archs.begin(), archs.end(),
                       [&](const QString& arch) { return arch.startsWith(prefix); });
}

QString InventoryApp::archLabel() const {
    const bool arm = hasArch(QStringLiteral("arm64"));
    const bool intel = hasArch(QStringLiteral("x86_64"));
    if (arm && intel)
        return QStringLiteral("Universal");
    if (arm)
        return QStringLiteral("Apple silicon");
    if (intel)
        return QStringLiteral("Intel only");
    if (archs.isEmpty())
        return QStringLiteral("Unknown");
    return archs.join(QStringLiteral(", "));
}

size_t qHash(const InventoryApp& app, size_t seed) {
    return qHashMulti(seed, app.name, app.bundleID, app.version, app.teamID, app.path, app.archs,
                      app.assessment, app.accepted);
}
