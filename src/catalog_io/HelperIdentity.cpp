#include "catalog_io/HelperIdentity.h"

namespace HelperIdentity {

QString teamIdentifier() {
    return QStringLiteral(TESSELLON_TEAM_ID);
}

QString requirement(const QString& bundleIdentifier, const QString& teamIdentifier) {
    return QStringLiteral("anchor apple generic and identifier \"") + bundleIdentifier +
           QStringLiteral("\" and certificate leaf[subject.OU] = \"") + teamIdentifier + QLatin1Char('"');
}

const QString& helperRequirement() {
    static const QString text = requirement(QString::fromLatin1(bundleIdentifier), teamIdentifier());
    return text;
}

} // namespace HelperIdentity
