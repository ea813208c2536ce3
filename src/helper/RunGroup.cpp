#include "helper/RunGroup.h"

#include "helper/Pidfd.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <linux/magic.h>
#include <map>
#include <poll.h>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace RunGroup {

namespace {

// How long freezing may take: a process in an uninterruptible wait (a hung network file
// system) holds the group up; it is signalled all the same.
constexpr int freezeBoundMs = 250;

std::string readAll(int dir, const char* name) {
    const int fd = ::openat(dir, name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return {};
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        text.append(buffer, std::size_t(n));
    }
    ::close(fd);
    return text;
}

bool writeValue(int dir, const char* name, const char* value) {
    const int fd = ::openat(dir, name, O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    const std::size_t size = std::strlen(value);
    const bool written = ::write(fd, value, size) == ssize_t(size);
    ::close(fd);
    return written;
}

bool isFrozen(int group) {
    return readAll(group, "cgroup.events").find("frozen 1") != std::string::npos;
}

// Freezing is done by the kernel in the background; cgroup.events says when it is done and
// wakes a poll for priority data when it changes.
bool setFrozen(int group, bool frozen) {
    if (!writeValue(group, "cgroup.freeze", frozen ? "1" : "0"))
        return false;
    if (!frozen)
        return true;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(freezeBoundMs);
    const int events = ::openat(group, "cgroup.events", O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    bool done = false;
    while (!(done = isFrozen(group))) {
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0 || events < 0)
            break;
        char ignored[256];
        ::pread(events, ignored, sizeof ignored, 0);
        pollfd p{events, POLLPRI, 0};
        ::poll(&p, 1, int(left.count()));
    }
    if (events >= 0)
        ::close(events);
    return done;
}

// Whether only root can change the group `dir`: make groups in it or move processes in
// and out (which the writer of a common ancestor's cgroup.procs may do). A group delegated
// to a user is not.
bool onlyRootChanges(int dir) {
    struct stat folder {};
    struct stat procs {};
    return ::fstat(dir, &folder) == 0 && folder.st_uid == 0 && !(folder.st_mode & 022) &&
           ::fstatat(dir, "cgroup.procs", &procs, AT_SYMLINK_NOFOLLOW) == 0 && procs.st_uid == 0 &&
           !(procs.st_mode & 022);
}

// The folder of the group `own` of the cgroup2 hierarchy mounted at `mountPoint`, reached one
// folder at a time without following a link, or -1 unless it and every group above it are
// changed only by root.
int openRootOnlyGroup(const std::string& mountPoint, const std::string& own) {
    int fd = ::open(mountPoint.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    struct statfs fs {};
    if (fd >= 0 && (::fstatfs(fd, &fs) != 0 || fs.f_type != CGROUP2_SUPER_MAGIC)) {
        ::close(fd);
        return -1;
    }
    std::istringstream names(own);
    for (std::string name; fd >= 0;) {
        if (!onlyRootChanges(fd)) {
            ::close(fd);
            return -1;
        }
        do {
            if (!std::getline(names, name, '/'))
                return fd;
        } while (name.empty());
        const int next = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
        ::close(fd);
        fd = next;
    }
    return -1;
}

} // namespace

int openOwnFolder() {
    std::string own;
    {
        std::ifstream cgroups("/proc/self/cgroup");
        for (std::string line; std::getline(cgroups, line);)
            if (line.rfind("0::", 0) == 0)
                own = line.substr(3);
    }
    if (own.empty() || own[0] != '/')
        return -1;
    std::ifstream mounts("/proc/self/mountinfo");
    for (std::string line; std::getline(mounts, line);) {
        // "id parent dev root mountpoint options [optional…] - type source super-options"
        std::istringstream fields(line);
        std::string id, parent, device, root, mountPoint;
        fields >> id >> parent >> device >> root >> mountPoint;
        const auto dash = line.find(" - ");
        if (dash == std::string::npos || root != "/")
            continue;
        std::istringstream tail(line.substr(dash + 3));
        std::string type;
        tail >> type;
        if (type != "cgroup2")
            continue;
        const int fd = openRootOnlyGroup(mountPoint, own);
        if (fd >= 0)
            return fd;
    }
    return -1;
}

int make(int parent, const std::string& name) {
    if (parent < 0 || ::mkdirat(parent, name.c_str(), 0755) != 0)
        return -1;
    const int fd = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    // A kernel without the freezer can't stop a group as a whole.
    if (fd < 0 || ::faccessat(fd, "cgroup.freeze", W_OK, 0) != 0) {
        if (fd >= 0)
            ::close(fd);
        ::unlinkat(parent, name.c_str(), AT_REMOVEDIR);
        return -1;
    }
    return fd;
}

std::string nameFor(std::uint64_t id) {
    return "run-" + std::to_string(::getpid()) + "-" + std::to_string(id);
}

void removeLeftOver(int parent) {
    if (parent < 0)
        return;
    const int fd = ::dup(parent);
    DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!dir) {
        if (fd >= 0)
            ::close(fd);
        return;
    }
    std::vector<std::string> left;
    while (dirent* e = ::readdir(dir)) {
        // "run-<helper>-<run>": only a helper that is gone leaves its groups to others.
        char* end = nullptr;
        const std::string name = e->d_name;
        if (name.rfind("run-", 0) != 0)
            continue;
        const long helper = std::strtol(name.c_str() + 4, &end, 10);
        if (helper > 0 && end && *end == '-' && ::kill(pid_t(helper), 0) != 0 && errno == ESRCH)
            left.push_back(name);
    }
    ::closedir(dir);
    for (const std::string& name : left)
        remove(parent, name);
}

bool remove(int parent, const std::string& name) {
    return ::unlinkat(parent, name.c_str(), AT_REMOVEDIR) == 0 || errno == ENOENT;
}

std::vector<pid_t> members(int group) {
    std::vector<pid_t> pids;
    std::istringstream lines(readAll(group, "cgroup.procs"));
    for (long pid = 0; lines >> pid;)
        if (pid > 0)
            pids.push_back(pid_t(pid));
    return pids;
}

bool signalAll(int group, pid_t spared, int signal) {
    const bool frozen = setFrozen(group, true);
    std::map<pid_t, int> held;
    for (pid_t pid : members(group)) {
        if (pid == spared)
            continue;
        if (const int fd = Pidfd::open(pid); fd >= 0)
            held.emplace(pid, fd);
    }
    // Listed again: a number that was freed between the listing and the open, and taken by a
    // process elsewhere, is not the run's. Nothing is born into a frozen group.
    const std::vector<pid_t> again = members(group);
    const std::set<pid_t> still(again.begin(), again.end());
    for (const auto& [pid, fd] : held) {
        if (still.count(pid))
            Pidfd::sendSignal(fd, signal);
        ::close(fd);
    }
    setFrozen(group, false);
    return frozen;
}

} // namespace RunGroup
