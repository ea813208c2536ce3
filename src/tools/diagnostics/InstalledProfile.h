#pragma once

#include <QList>
#include <QString>

// One configuration profile installed on this Mac, as the profiles tool lists it.
struct InstalledProfile {
    struct Payload {
        QString type; // "?" when the item names none
        QString identifier;
        friend bool operator==(const Payload&, const Payload&) = default;
    };

    QString owner; // "Device" for the computer level, else the user's short name
    QString name;
    QString identifier;
    QString uuid;
    QString organization;
    QString installDate; // the tool's own text, never reformatted
    QString verification;
    QList<Payload> payloads;

    // Also the key of the profile's items in the parser's raw map.
    QString id() const { return owner + u'|' + identifier + u'|' + uuid; }

    friend bool operator==(const InstalledProfile&, const InstalledProfile&) = default;
};

size_t qHash(const InstalledProfile::Payload& payload, size_t seed = 0);
size_t qHash(const InstalledProfile& profile, size_t seed = 0);
