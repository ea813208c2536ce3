#pragma once

#include <QMap>
#include <QString>

// A project's export metadata. profileUUID is made once, when the value is
// created; payloadUUIDs collects the further UUIDs exports make the first time
// they need them, so exporting the same project again repeats them.
struct ProfileMetadata {
    ProfileMetadata();

    QString organization;
    QString displayName;
    QString identifierPrefix;
    QString profileUUID;
    // By purpose: a domain identifier, "profile." + a domain identifier, or "support.…".
    QMap<QString, QString> payloadUUIDs;

    static QString defaultDisplayName();
    static QString defaultIdentifierPrefix();

    friend bool operator==(const ProfileMetadata& a, const ProfileMetadata& b) {
        return a.organization == b.organization && a.displayName == b.displayName &&
               a.identifierPrefix == b.identifierPrefix && a.profileUUID == b.profileUUID &&
               a.payloadUUIDs == b.payloadUUIDs;
    }
    friend bool operator!=(const ProfileMetadata& a, const ProfileMetadata& b) { return !(a == b); }
};
