#pragma once

#include <sys/types.h>

#include <vector>

// Stops a command together with every process it started. Processes are held by pidfds
// from the moment the tree is taken, so a signal can never reach a process that merely
// reuses the number of one that has ended.
namespace ProcessTree {

struct Command {
    pid_t shell;     // the command's shell; also its process group
    int shellPidfd;  // held by the caller
    bool shellEnded; // reaped: its number may belong to somebody else by now
};

// Every descendant of `pid`, each after all of its own descendants (children in the
// order of their process identifiers).
std::vector<pid_t> descendants(pid_t pid);

// pidfds of every process of `command`, children before parents: the tree below its
// shell while the shell lives, and the background processes of its process group that
// outlived the shell and were adopted by `adopter` (the helper, their subreaper). The
// shell's own pidfd (a duplicate) comes last. The caller closes them.
std::vector<int> capture(const Command& command, pid_t adopter);

// Sends `signal` to every process in `pidfds`, in order. Processes that have ended are
// skipped without error.
void signal(const std::vector<int>& pidfds, int signal);

void close(std::vector<int>& pidfds);

// The parent and the process group of `pid` as /proc tells them, or false.
bool parentAndGroup(pid_t pid, pid_t& parent, pid_t& group);
pid_t parentOf(pid_t pid);

} // namespace ProcessTree
