#include "helper/ProcessTree.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <set>
#include <string>
#include "helper/Pidfd.h"
#include <unistd.h>

namespace ProcessTree {

pid_t parentOf(pid_t pid)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/stat", int(pid));
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    char buffer[1024];
    const ssize_t n = ::read(fd, buffer, sizeof buffer - 1);
    ::close(fd);
    if (n <= 0)
        return -1;
    buffer[n] = '\0';
    // The command name is in parentheses and may itself contain ") ".
    const char* close = std::strrchr(buffer, ')');
    if (!close || close[1] != ' ')
        return -1;
    char state = 0;
    int ppid = -1;
    if (std::sscanf(close + 2, "%c %d", &state, &ppid) != 2)
        return -1;
    return pid_t(ppid);
}

namespace {

std::multimap<pid_t, pid_t> childrenByParent()
{
    std::multimap<pid_t, pid_t> children;
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return children;
    while (dirent* e = ::readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(e->d_name, &end, 10);
        if (!end || *end != '\0' || pid <= 0)
            continue;
        const pid_t parent = parentOf(pid_t(pid));
        if (parent > 0)
            children.emplace(parent, pid_t(pid));
    }
    ::closedir(proc);
    return children;
}

void walk(const std::multimap<pid_t, pid_t>& children, pid_t pid, std::set<pid_t>& seen, std::vector<pid_t>& out)
{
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

std::vector<pid_t> descendants(pid_t pid)
{
    std::vector<pid_t> out;
    std::set<pid_t> seen{pid};
    walk(childrenByParent(), pid, seen, out);
    return out;
}

std::vector<int> capture(pid_t root, int rootPidfd)
{
    const auto children = childrenByParent();
    std::vector<pid_t> order;
    std::set<pid_t> seen{root};
    walk(children, root, seen, order);
    std::map<pid_t, pid_t> parent;
    for (const auto& [p, c] : children)
        parent[c] = p;

    std::vector<int> fds;
    for (pid_t pid : order) {
        const int fd = Pidfd::open(pid);
        if (fd < 0)
            continue;
        // The number may have been freed and reused between the scan and the open; only a
        // process that still has the parent we saw belongs to the tree (that parent is
        // itself held, or is the root, so it cannot have been reused).
        if (parentOf(pid) != parent[pid]) {
            ::close(fd);
            continue;
        }
        fds.push_back(fd);
    }
    const int rootFd = ::fcntl(rootPidfd, F_DUPFD_CLOEXEC, 0);
    if (rootFd >= 0)
        fds.push_back(rootFd);
    return fds;
}

void signal(const std::vector<int>& pidfds, int sig)
{
    for (int fd : pidfds)
        Pidfd::sendSignal(fd, sig);
}

void close(std::vector<int>& pidfds)
{
    for (int fd : pidfds)
        ::close(fd);
    pidfds.clear();
}

} // namespace ProcessTree
