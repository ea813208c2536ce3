#pragma once

#include "model/CheckRow.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <functional>
#include <optional>

class CommandRunner;

// What the quick checks read the Mac through. Each tool that owns a check
// supplies it; a check left unset is skipped and posts no badge.
struct QuickCheckSources {
    struct NetworkTally {
        int failed = 0;
        int total = 0;
    };
    struct DiskUsage {
        qint64 free = 0;
        qint64 total = 0;
    };

    // The security-posture reads as the user, without the Bootstrap Token.
    std::function<QCoro::Task<QList<CheckRow>>()> security;
    // TCP probes of the management server and Apple's hosts.
    std::function<QCoro::Task<NetworkTally>()> network;
    // The startup volume's free and total bytes, or none.
    std::function<std::optional<DiskUsage>()> diskUsage;
    // Runs `fdesetup`, `profiles` and `app-sso` as the user.
    CommandRunner* runner = nullptr;
};
