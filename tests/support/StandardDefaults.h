#pragma once

#include "platform/UserDefaults.h"

// Empties the process's standard user defaults (a file in the test process's
// private XDG config folder), so what follows starts as on a first launch.
inline UserDefaults& clearStandardDefaults() {
    UserDefaults& defaults = UserDefaults::standard();
    for (const QString& key : defaults.keys())
        defaults.remove(key);
    return defaults;
}
