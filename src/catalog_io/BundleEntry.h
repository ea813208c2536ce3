#pragma once

#include <QHashFunctions>
#include <QString>

// One application the editor can offer by bundle identifier.
struct BundleEntry {
    QString name;
    QString bundleID;
    QString category; // "Browser", "Mail" … for well-known apps, "Installed" for scanned ones

    friend bool operator==(const BundleEntry&, const BundleEntry&) = default;
};

inline size_t qHash(const BundleEntry& e, size_t seed = 0) {
    return qHashMulti(seed, e.name, e.bundleID, e.category);
}
