#pragma once

#include <QHashFunctions>
#include <QString>
#include <QStringList>

// One application bundle found on this Mac, with what its signature, Gatekeeper and its
// executable say about it.
struct InventoryApp {
    QString name;
    QString bundleID;
    QString version;
    QString teamID;     // empty when unsigned or "not set"
    QString path;       // as found; symbolic links kept
    QStringList archs;  // sorted
    QString assessment; // Gatekeeper's source, or "Accepted"/"Rejected"
    bool accepted = false;

    const QString& id() const { return path; }

    // Prefix test, so arm64e counts as arm64.
    bool hasArch(const QString& prefix) const;
    // "Universal", "Apple silicon", "Intel only", "Unknown", or the architectures joined.
    QString archLabel() const;

    friend bool operator==(const InventoryApp&, const InventoryApp&) = default;
};

size_t qHash(const InventoryApp& app, size_t seed = 0);
