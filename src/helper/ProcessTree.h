#pragma once

#include <sys/types.h>

#include <vector>

// Stops a command together with every process it started. Processes are held by pidfds
// from the moment the tree is taken, so a signal can never reach a process that merely
// reuses the number of one that has ended.
namespace ProcessTree {

// Every descendant of `pid`, each after all of its own descendants (children in the
// order of their process identifiers).
std::vector<pid_t> descendants(pid_t pid);

// pidfds of the tree below and including the root, children before parents, the root
// (a duplicate of `rootPidfd`) last. The caller closes them.
std::vector<int> capture(pid_t root, int rootPidfd);

// Sends `signal` to every process in `pidfds`, in order. Processes that have ended are
// skipped without error.
void signal(const std::vector<int>& pidfds, int signal);

void close(std::vector<int>& pidfds);

// The parent of `pid` as /proc tells it, or -1.
pid_t parentOf(pid_t pid);

} // namespace ProcessTree
