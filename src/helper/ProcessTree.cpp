#include "helper/ProcessTree.h"

#include "helper/Pidfd.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <set>
#include <unistd.h>

namespace ProcessTree {

bool parentAndGroup(pid_t pid, pid_t& parent, pid_t& group) {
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
    char state = 0;
    int ppid = -1, pgrp = -1;
    if (std::sscanf(close + 2, "%c %d %d", &state, &ppid, &pgrp) != 3)
        return false;
    parent = pid_t(ppid);
    group = pid_t(pgrp);
    return true;
}

pid_t parentOf(pid_t pid) {
    pid_t parent = -1, group = -1;
    return parentAndGroup(pid, parent, group) ? parent : -1;
}

namespace {

struct Snapshot {
    std::multimap<pid_t, pid_t> children;
    std::map<pid_t, std::pair<pid_t, pid_t>> parentAndGroup;
};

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
        if (!ProcessTree::parentAndGroup(pid_t(pid), parent, group))
            continue;
        s.children.emplace(parent, pid_t(pid));
        s.parentAndGroup[pid_t(pid)] = {parent, group};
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

std::vector<int> capture(pid_t root) {
    const Snapshot s = snapshot();
    std::vector<pid_t> order;
    std::set<pid_t> seen{root};
    walk(s.children, root, seen, order);

    std::vector<int> fds;
    for (pid_t pid : order) {
        const int fd = Pidfd::open(pid);
        if (fd < 0)
            continue;
        // The number may have been freed and reused between the scan and the open; only a
        // process that still has the parent and group we saw is the one we saw (its parent
        // is held or is the held root, so that cannot have been reused either).
        pid_t parent = -1, group = -1;
        if (!parentAndGroup(pid, parent, group) ||
            std::make_pair(parent, group) != s.parentAndGroup.at(pid)) {
            ::close(fd);
            continue;
        }
        fds.push_back(fd);
    }
    return fds;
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

} // namespace ProcessTree
