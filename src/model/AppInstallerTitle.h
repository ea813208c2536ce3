#pragma once

#include <QString>

// One title of Jamf Pro's App Installers catalogue. The Jamf Pro client fills it;
// the Installomator icon matcher reads it. It lives in the model so that both
// sides can use it without depending on each other.
struct AppInstallerTitle {
    QString id;
    QString name;
    QString bundleID;
    QString publisher;
    QString iconURL;

    friend bool operator==(const AppInstallerTitle&, const AppInstallerTitle&) = default;
};
