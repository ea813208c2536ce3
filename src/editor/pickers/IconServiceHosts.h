#pragma once

#include <QString>

// The host names of Jamf's two public image services, set when the application is
// built: an image source on either is a Jamf Pro icon.
namespace IconServiceHosts {

// The host of Jamf's public icon service.
QString jamfIcons();
// The host of Jamf's App Installers package service.
QString appInstallers();
// "https://", the icon service's host, "/icon/hash_": an icon address to complete
// with the icon's hash.
QString jamfIconURLTemplate();

} // namespace IconServiceHosts
