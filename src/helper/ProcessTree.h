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

// pidfds of every descendant of `root`, children before parents; `root` itself is not
// among them. The caller holds `root` unreaped (its own child), so its number is its own,
// and closes the pidfds.
std::vector<int> capture(pid_t root);

// Sends `signal` to every process in `pidfds`, in order. Processes that have ended are
// skipped without error.
void signal(const std::vector<int>& pidfds, int signal);

void close(std::vector<int>& pidfds);

// The parent and the process group of `pid` as /proc tells them, or false.
bool parentAndGroup(pid_t pid, pid_t& parent, pid_t& group);
pid_t parentOf(pid_t pid);

} // namespace ProcessTree
