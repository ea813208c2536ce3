#pragma once

#include <QHash>
#include <QString>

// One title of Jamf's App Installers catalogue as a Jamf Pro server lists it.
struct AppInstallerTitle {
    QString id;
    QString name;
    QString bundleID;  // empty when the server gives none
    QString publisher; // empty when the server gives none
    QString iconURL;

    friend bool operator==(const AppInstallerTitle&, const AppInstallerTitle&) = default;
};

inline size_t qHash(const AppInstallerTitle& t, size_t seed = 0) {
    return qHashMulti(seed, t.id, t.name, t.bundleID, t.publisher, t.iconURL);
}
