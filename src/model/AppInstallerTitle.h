#pragma once

#include <QHash>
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

inline size_t qHash(const AppInstallerTitle& t, size_t seed = 0) {
    return qHashMulti(seed, t.id, t.name, t.bundleID, t.publisher, t.iconURL);
}
