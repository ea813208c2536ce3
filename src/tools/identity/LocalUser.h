#pragma once

#include <QString>

// One local account of this Mac; its short name is its identity.
struct LocalUser {
    QString name;
    QString fullName;
    qint64 uid = 0;
    bool isAdmin = false;
    bool hasToken = false;
    bool isVolumeOwner = false;

    const QString& id() const { return name; }
    friend bool operator==(const LocalUser&, const LocalUser&) = default;
};
