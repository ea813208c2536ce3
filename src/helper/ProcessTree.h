#pragma once

#include <sys/types.h>

#include <map>
#include <set>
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

// Processes held by pidfds, the pidfd of each number, and the process groups stopped.
struct Held {
    std::vector<int> pidfds;
    std::map<pid_t, int> byNumber;
    std::set<pid_t> groups;
};

// Stops the process group `group` as a whole and adds it to `held`, unless it is none, init's
// or the caller's own. False when it was not stopped.
bool stopGroup(pid_t group, Held& held);

// Stops every descendant of `root` (unreaped, the caller's own child), scanning again until
// a scan finds none that is not held and every one held has stopped or ended: a stopped
// process starts no other, so one that forks away from its number between a scan and the
// signal is found by the next scan. Adds what it found to `held`. False when it gave up
// after a bounded number of rounds (a process that can't stop yet, in an uninterruptible
// wait); what it found is held all the same.
bool stopAll(pid_t root, Held& held);

// Sends `signal` to every process in `pidfds`, in order. Processes that have ended are
// skipped without error.
void signal(const std::vector<int>& pidfds, int signal);

void close(std::vector<int>& pidfds);
// Lets the stopped process groups go on: a process that joined one from outside the run is
// not left stopped.
void continueGroups(const Held& held);
// Closes the pidfds; the groups are kept, to be stopped again in a later round.
void close(Held& held);

// The parent and the process group of `pid` as /proc tells them, or false.
bool parentAndGroup(pid_t pid, pid_t& parent, pid_t& group);
pid_t parentOf(pid_t pid);

} // namespace ProcessTree
