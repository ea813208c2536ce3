#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// One custom policy trigger in use on a Jamf Pro server, with the policies
// that answer to it.
struct PolicyTrigger {
    QString trigger;      // trimmed, never empty
    QStringList policies; // display names, sorted, never empty
    bool enabled = false; // at least one of the policies is enabled

    friend bool operator==(const PolicyTrigger&, const PolicyTrigger&) = default;
};

inline size_t qHash(const PolicyTrigger& t, size_t seed = 0) {
    return qHashMulti(seed, t.trigger, t.policies, t.enabled);
}
