#include "helper/ProcessTree.h"

#include "helper/Pidfd.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <set>
#include <thread>
#include <unistd.h>

namespace ProcessTree {

namespace {

bool readStat(pid_t pid, char& state, pid_t& parent, pid_t& group) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/stat", int(pid));
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char buffer[1024];
    const ssize_t n = ::read(fd, buffer, sizeof buffer - 1);
    ::close(fd);
    if (n <= 0)
        return false;
    buffer[n] = '\0';
    // The command name is in parentheses and may itself contain ") ".
    const char* close = std::strrchr(buffer, ')');
    if (!close || close[1] != ' ')
        return false;
    int ppid = -1, pgrp = -1;
    if (std::sscanf(close + 2, "%c %d %d", &state, &ppid, &pgrp) != 3)
        return false;
    parent = pid_t(ppid);
    group = pid_t(pgrp);
    return true;
}

} // namespace

bool parentAndGroup(pid_t pid, pid_t& parent, pid_t& group) {
    char state = 0;
    return readStat(pid, state, parent, group);
}

pid_t parentOf(pid_t pid) {
    pid_t parent = -1, group = -1;
    return parentAndGroup(pid, parent, group) ? parent : -1;
}

namespace {

struct Snapshot {
    std::multimap<pid_t, pid_t> children;
    std::map<pid_t, std::pair<pid_t, pid_t>> parentAndGroup;
    std::set<pid_t> ended; // zombies, which start nothing and need no signal
};

bool hasEnded(char state) {
    return state == 'Z' || state == 'X';
}

Snapshot snapshot() {
    Snapshot s;
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return s;
    while (dirent* e = ::readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(e->d_name, &end, 10);
        if (!end || *end != '\0' || pid <= 0)
            continue;
        pid_t parent = -1, group = -1;
        char state = 0;
        if (!readStat(pid_t(pid), state, parent, group))
            continue;
        s.children.emplace(parent, pid_t(pid));
        s.parentAndGroup[pid_t(pid)] = {parent, group};
        if (hasEnded(state))
            s.ended.insert(pid_t(pid));
    }
    ::closedir(proc);
    return s;
}

void walk(const std::multimap<pid_t, pid_t>& children, pid_t pid, std::set<pid_t>& seen,
          std::vector<pid_t>& out) {
    std::vector<pid_t> direct;
    const auto range = children.equal_range(pid);
    for (auto it = range.first; it != range.second; ++it)
        direct.push_back(it->second);
    std::sort(direct.begin(), direct.end());
    for (pid_t child : direct) {
        if (!seen.insert(child).second)
            continue;
        walk(children, child, seen, out);
        out.push_back(child);
    }
}

} // namespace

std::vector<pid_t> descendants(pid_t pid) {
    std::vector<pid_t> out;
    std::set<pid_t> seen{pid};
    walk(snapshot().children, pid, seen, out);
    return out;
}

namespace {

// The descendants of `root` in `s`, each after its own descendants.
std::vector<pid_t> treeOf(const Snapshot& s, pid_t root) {
    std::vector<pid_t> order;
    std::set<pid_t> seen{root};
    walk(s.children, root, seen, order);
    return order;
}

// A pidfd of the process `s` saw as `pid`, or -1; `changed` is set when the number is there
// but no longer as it was seen. The number may have been freed and reused between the scan
// and the open; only a process that still has the parent and group we saw is the one we saw
// (its parent is held or is the held root, so that cannot have been reused either).
int openAsSeen(const Snapshot& s, pid_t pid, bool& changed) {
    const int fd = Pidfd::open(pid);
    if (fd < 0)
        return -1;
    pid_t parent = -1, group = -1;
    if (!parentAndGroup(pid, parent, group) || std::make_pair(parent, group) != s.parentAndGroup.at(pid)) {
        ::close(fd);
        changed = true;
        return -1;
    }
    return fd;
}

} // namespace

std::vector<int> capture(pid_t root) {
    const Snapshot s = snapshot();
    std::vector<int> fds;
    bool changed = false;
    for (pid_t pid : treeOf(s, root))
        if (const int fd = openAsSeen(s, pid, changed); fd >= 0)
            fds.push_back(fd);
    return fds;
}

namespace {

// Stops the process group of every child of `root` as the kernel lists them, a few times
// over. A run's orphans all come to its keeper, so a line of processes that forks and lets
// each parent exit faster than a scan of every process can see one alive still shows up
// here, as a child or as a zombie not reaped yet, and its group is stopped as a whole.
void stopGroupsOfChildren(pid_t root, Held& held) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/task/%d/children", int(root), int(root));
    for (int look = 0; look < 20; ++look) {
        const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return;
        char buffer[4096];
        const ssize_t n = ::read(fd, buffer, sizeof buffer - 1);
        ::close(fd);
        if (n <= 0)
            return;
        buffer[n] = '\0';
        for (char* p = buffer; *p;) {
            char* end = nullptr;
            const long child = std::strtol(p, &end, 10);
            if (end == p)
                break;
            p = end;
            char state = 0;
            pid_t parent = -1, group = -1;
            if (child > 0 && readStat(pid_t(child), state, parent, group) && parent == root &&
                !held.groups.count(group))
                stopGroup(group, held);
        }
    }
}

} // namespace

bool stopGroup(pid_t group, Held& held) {
    // The helper's own group, which its keepers share, is never one of them.
    if (group <= 1 || group == ::getpgrp() || ::kill(-group, SIGSTOP) != 0)
        return false;
    held.groups.insert(group);
    return true;
}

bool stopAll(pid_t root, Held& held) {
    stopGroupsOfChildren(root, held);
    // Enough for a tree that forks as fast as it can; the rounds of a later kill go on
    // where these leave off.
    constexpr int maxRounds = 200;
    for (int round = 0; round < maxRounds; ++round) {
        const Snapshot s = snapshot();
        const std::vector<pid_t> order = treeOf(s, root);
        // A process that forks and lets its parent exit, over and over, has a new number
        // before a signal sent to the one scanned gets there. Its process group stays, and
        // a signal to a group reaches every member at once, a child being forked too.
        for (pid_t pid : order)
            stopGroup(s.parentAndGroup.at(pid).second, held);
        // One that changed meanwhile (its parent ended, and it went to the keeper) is looked
        // at again in the next scan.
        bool found = false;
        for (pid_t pid : order) {
            if (held.byNumber.count(pid) || s.ended.count(pid))
                continue;
            const int fd = openAsSeen(s, pid, found);
            if (fd < 0)
                continue;
            found = true;
            Pidfd::sendSignal(fd, SIGSTOP);
            held.pidfds.push_back(fd);
            held.byNumber.emplace(pid, fd);
        }
        if (found)
            continue;
        // A stop signal takes effect when its process next leaves the kernel: one that was
        // in the middle of a fork may still bring a child that no scan saw.
        // Those that have ended are no longer looked at.
        bool allStopped = true;
        for (auto it = held.byNumber.begin(); it != held.byNumber.end();) {
            char state = 0;
            pid_t parent = -1, group = -1;
            if (Pidfd::sendSignal(it->second, 0) != 0 || !readStat(it->first, state, parent, group) ||
                hasEnded(state)) {
                it = held.byNumber.erase(it);
                continue;
            }
            if (state != 'T' && state != 't') {
                allStopped = false;
                break;
            }
            ++it;
        }
        if (allStopped)
            return true;
        std::this_thread::yield();
    }
    return false;
}

void signal(const std::vector<int>& pidfds, int sig) {
    for (int fd : pidfds)
        Pidfd::sendSignal(fd, sig);
}

void close(std::vector<int>& pidfds) {
    for (int fd : pidfds)
        ::close(fd);
    pidfds.clear();
}

void continueGroups(const Held& held) {
    for (pid_t group : held.groups)
        ::kill(-group, SIGCONT);
}

void close(Held& held) {
    close(held.pidfds);
    held.byNumber.clear();
}

} // namespace ProcessTree
