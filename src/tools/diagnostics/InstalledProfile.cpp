#include "tools/diagnostics/InstalledProfile.h"

#include <QHashFunctions>

size_t qHash(const InstalledProfile::Payload& payload, size_t seed) {
    return qHashMulti(seed, payload.type, payload.identifier);
}

size_t qHash(const InstalledProfile& profile, size_t seed) {
    return qHashMulti(seed, profile.owner, profile.name, profile.identifier, profile.uuid,
                      profile.organization, profile.installDate, profile.verification, profile.payloads);
}
