#pragma once

#include <QString>

#include <optional>

// One user of the encryption of the Data volume.
struct CryptoUser {
    QString uuid; // "?" when diskutil gave none
    QString type; // "?" when diskutil gave none
    bool isOwner = false;
    std::optional<QString> name; // the local account with this generated UID; none for a recovery key

    friend bool operator==(const CryptoUser&, const CryptoUser&) = default;
};
