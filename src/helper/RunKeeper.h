#pragma once

#include <cstdint>
#include <optional>
#include <spawn.h>
#include <sys/types.h>

// A run's own subreaper: a child of the helper that starts the run's shell and adopts every
// process of the run whose parent has ended. The run's processes are therefore exactly the
// keeper's descendants, whichever process group or session they moved to, and the keeper
// leaves once none of them is left. It tells the helper through a pipe when the shell could
// not be started or has ended.
namespace RunKeeper {

struct Report {
    enum Kind : std::int32_t { notStarted = 1, shellEnded = 2, started = 3 };
    std::int32_t kind = 0;
    // notStarted: the error number; shellEnded: the wait status; started: the shell's
    // process number, which is also its process group's
    std::int32_t value = 0;
    std::int32_t othersLeft = 0; // shellEnded: other processes of the run were still there
};

// Starts a keeper that starts `path` as posix_spawn would with these arguments. Returns its
// process number and, in `reports`, the non-blocking read end of its report pipe; -1 with
// errno set when no keeper could be started. With a `group` (a cgroup folder), the keeper is
// born in it, and so is everything of the run; `inGroup` says whether it was (else the
// keeper was started as without one).
pid_t start(const char* path, const posix_spawn_file_actions_t* actions, const posix_spawnattr_t* attr,
            char* const argv[], char* const envp[], int group, int& reports, bool& inGroup);

// The next report waiting in `reports`, if a whole one is there. `ended` is set at end of
// file or on a read error: the keeper will not report again.
std::optional<Report> next(int reports, bool& ended);

} // namespace RunKeeper
