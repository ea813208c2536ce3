#pragma once

#include "model/Domain.h"

#include <QString>

// A configuration value naming a file by an absolute local path: the enrolling
// Mac needs that file at targetPath before the tool starts.
struct LocalAssetReference {
    Domain domain = Domain::setupManager;
    QString keyPath;    // "icon.light", "steps[2].image"
    QString targetPath; // exactly as written in the configuration

    QString id() const {
        return rawValue(domain) + QLatin1Char('|') + keyPath + QLatin1Char('|') + targetPath;
    }

    friend bool operator==(const LocalAssetReference&, const LocalAssetReference&) = default;
};

inline size_t qHash(const LocalAssetReference& r, size_t seed = 0) {
    return qHashMulti(seed, r.domain, r.keyPath, r.targetPath);
}
