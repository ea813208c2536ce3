#include "IconServiceHosts.h"

namespace IconServiceHosts {

QString jamfIcons() {
    return QStringLiteral(TESSELLON_JAMF_ICON_HOST);
}

QString appInstallers() {
    return QStringLiteral(TESSELLON_APP_INSTALLERS_HOST);
}

QString jamfIconURLTemplate() {
    return QStringLiteral("https://") + jamfIcons() + QStringLiteral("/icon/hash_");
}

} // namespace IconServiceHosts
