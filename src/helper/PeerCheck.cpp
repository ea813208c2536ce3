#include "helper/PeerCheck.h"

#include "helper/Pidfd.h"
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <elf.h>
#include <fcntl.h>
#include <grp.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <linux/sock_diag.h>
#include <linux/unix_diag.h>
#include <optional>
#include <pwd.h>
#include <set>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

#ifndef SO_PEERPIDFD
#define SO_PEERPIDFD 77
#endif

namespace PeerCheck {

namespace {

// Whether `uid` belongs to `group`, or none when the user or group databases could not be
// read (then `error` says why: a lookup that failed is no answer about membership).
std::optional<bool> membership(uid_t uid, const std::string& group, std::string& error) {
    std::vector<char> buffer(16384);
    struct group gr {};
    struct group* found = nullptr;
    int rc = 0;
    while ((rc = ::getgrnam_r(group.c_str(), &gr, buffer.data(), buffer.size(), &found)) == ERANGE &&
           buffer.size() < (1u << 22))
        buffer.resize(buffer.size() * 2);
    if (rc != 0 && rc != ENOENT && rc != ESRCH) {
        error = "the group " + group + " cannot be read: " + std::strerror(rc);
        return std::nullopt;
    }
    if (!found)
        return false;
    std::vector<char> pwBuffer(16384);
    struct passwd pw {};
    struct passwd* user = nullptr;
    rc = ::getpwuid_r(uid, &pw, pwBuffer.data(), pwBuffer.size(), &user);
    if (rc != 0 && rc != ENOENT && rc != ESRCH) {
        error = "the user " + std::to_string(uid) + " cannot be read: " + std::strerror(rc);
        return std::nullopt;
    }
    if (!user)
        return false;
    if (user->pw_gid == found->gr_gid)
        return true;
    for (char** member = found->gr_mem; member && *member; ++member)
        if (std::strcmp(*member, user->pw_name) == 0)
            return true;
    return false;
}

// The whole of a /proc file, or none (with `error` set) when it cannot be read.
std::optional<std::string> readProcFile(const std::string& path, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = path + " cannot be read: " + std::strerror(errno);
        return std::nullopt;
    }
    std::string content;
    char chunk[4096];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n > 0) {
            content.append(chunk, std::size_t(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = path + " cannot be read: " + std::strerror(errno);
            ::close(fd);
            return std::nullopt;
        }
        break;
    }
    ::close(fd);
    return content;
}

} // namespace

bool uidInGroup(uid_t uid, const std::string& group) {
    std::string error;
    return membership(uid, group, error).value_or(false);
}

std::string loaderVariable(const std::string& environment) {
    std::size_t start = 0;
    while (start < environment.size()) {
        std::size_t end = environment.find('\0', start);
        if (end == std::string::npos)
            end = environment.size();
        // Every variable of the dynamic loader begins so; any of them can bring foreign
        // code or foreign libraries into the application before its first line runs.
        if (environment.compare(start, 3, "LD_") == 0) {
            const std::size_t equals = environment.find('=', start);
            return environment.substr(start, std::min(equals, end) - start);
        }
        start = end + 1;
    }
    return {};
}

std::optional<long> tracerOf(const std::string& status) {
    static const std::string key = "TracerPid:";
    std::size_t line = 0;
    while (line < status.size()) {
        std::size_t end = status.find('\n', line);
        if (end == std::string::npos)
            end = status.size();
        if (status.compare(line, key.size(), key) == 0) {
            const std::string value = status.substr(line + key.size(), end - line - key.size());
            char* rest = nullptr;
            errno = 0;
            const long pid = std::strtol(value.c_str(), &rest, 10);
            if (rest == value.c_str() || errno != 0 || pid < 0 ||
                value.find_first_not_of(" \t", std::size_t(rest - value.c_str())) != std::string::npos)
                return std::nullopt;
            return pid;
        }
        line = end + 1;
    }
    return std::nullopt;
}

namespace {

bool trusted(const struct stat& st, const std::string& path, bool directory, std::string& reason) {
    if (directory ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode)) {
        reason = path + (directory ? " is not a folder" : " is not a regular file");
        return false;
    }
    if (st.st_uid != 0) {
        reason = path + " is not owned by root";
        return false;
    }
    if (st.st_mode & (S_IWGRP | S_IWOTH)) {
        reason = path + " is writable by group or others";
        return false;
    }
    return true;
}

bool trusted(const std::string& path, bool directory, std::string& reason) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        reason = path + ": " + std::strerror(errno);
        return false;
    }
    return trusted(st, path, directory, reason);
}

} // namespace

std::optional<std::vector<Mapping>> mappingsOf(const std::string& maps) {
    std::vector<Mapping> found;
    std::size_t line = 0;
    while (line < maps.size()) {
        std::size_t end = maps.find('\n', line);
        if (end == std::string::npos)
            end = maps.size();
        const std::string text = maps.substr(line, end - line);
        line = end + 1;
        // smaps follows each mapping with lines of "Name:   value kB"; a mapping's line
        // begins with its hexadecimal range.
        const std::size_t nameEnd = text.find_first_not_of("0123456789abcdef");
        if (nameEnd != std::string::npos && text[nameEnd] != '-') {
            const std::size_t colon = text.find(':');
            if (found.empty() || colon == std::string::npos || colon == 0 ||
                text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_") != colon)
                return std::nullopt;
            const std::string name = text.substr(0, colon);
            if (name == "Anonymous" || name == "Swap") {
                unsigned long long kib = 0;
                char unit[4] = {};
                if (std::sscanf(text.c_str() + colon + 1, "%llu %3s", &kib, unit) != 2 ||
                    std::strcmp(unit, "kB") != 0)
                    return std::nullopt;
                found.back().copiedKiB += kib;
            }
            continue;
        }
        // start-end perms offset major:minor inode, then the path after padding (it may
        // hold spaces of its own).
        char perms[8] = {};
        unsigned long long start = 0, stop = 0, offset = 0, inode = 0;
        unsigned major = 0, minor = 0;
        int pathAt = 0;
        if (std::sscanf(text.c_str(), "%llx-%llx %7s %llx %x:%x %llu %n", &start, &stop, perms, &offset,
                        &major, &minor, &inode, &pathAt) != 7 ||
            std::strlen(perms) != 4)
            return std::nullopt;
        Mapping m;
        // As map_files names it: without the leading zeros maps shows.
        char range[40];
        std::snprintf(range, sizeof range, "%llx-%llx", start, stop);
        m.range = range;
        m.start = start;
        m.end = stop;
        m.offset = offset;
        m.writable = perms[1] == 'w';
        m.executable = perms[2] == 'x';
        m.device = makedev(major, minor);
        m.inode = ino_t(inode);
        m.path = text.substr(std::size_t(pathAt));
        found.push_back(std::move(m));
    }
    return found;
}

namespace {

struct Descriptor {
    int fd = -1;
    Descriptor() = default;
    explicit Descriptor(int f) : fd(f) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
};

// The file `m` maps, held without opening it for reading: as map_files holds it (whatever
// its name now leads to, also once it has been removed: " (deleted)"), or where that cannot
// be opened, by its name only while the name still leads to the very file mapped.
int mappedFile(const std::string& procDir, const Mapping& m, struct stat& st) {
    int fd = ::open((procDir + "/map_files/" + m.range).c_str(), O_PATH | O_CLOEXEC);
    if (fd >= 0 && ::fstat(fd, &st) == 0)
        return fd;
    if (fd >= 0)
        ::close(fd);
    fd = ::open(m.path.c_str(), O_PATH | O_CLOEXEC);
    if (fd >= 0 && ::fstat(fd, &st) == 0 && st.st_dev == m.device && st.st_ino == m.inode)
        return fd;
    if (fd >= 0)
        ::close(fd);
    return -1;
}

// What the check needs to know of a mapped file: whether it is an ELF object, and which of
// its bytes (offset, length) its writable segments load, the only ones a process may have
// changed in memory. None when a regular file cannot be read. Nothing but a regular file is
// opened: a device or a pipe is no object.
struct ObjectFile {
    bool elf = false;
    std::vector<std::pair<unsigned long long, unsigned long long>> writable;
};

std::optional<ObjectFile> readObjectFile(int pathFd, const struct stat& st) {
    ObjectFile object;
    if (!S_ISREG(st.st_mode))
        return object;
    const Descriptor file(::open(("/proc/self/fd/" + std::to_string(pathFd)).c_str(),
                                 O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.fd < 0)
        return std::nullopt;
    const auto readAt = [&](void* into, std::size_t size, unsigned long long at) {
        ssize_t n = 0;
        while ((n = ::pread(file.fd, into, size, off_t(at))) < 0 && errno == EINTR) {
        }
        return n;
    };
    Elf64_Ehdr header{};
    const ssize_t n = readAt(&header, sizeof header, 0);
    if (n < 0)
        return std::nullopt;
    object.elf = n >= SELFMAG && std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0;
    if (!object.elf)
        return object;
    // An object this helper cannot read the segments of (another class, a header cut
    // short) has no part that may differ from its file.
    if (std::size_t(n) != sizeof header || header.e_ident[EI_CLASS] != ELFCLASS64 ||
        header.e_phentsize != sizeof(Elf64_Phdr) || header.e_phnum >= PN_XNUM)
        return object;
    std::vector<Elf64_Phdr> segments(header.e_phnum);
    const std::size_t size = segments.size() * sizeof(Elf64_Phdr);
    if (readAt(segments.data(), size, header.e_phoff) != ssize_t(size))
        return object;
    for (const Elf64_Phdr& p : segments)
        if (p.p_type == PT_LOAD && (p.p_flags & PF_W))
            object.writable.emplace_back(p.p_offset, p.p_filesz);
    return object;
}

// Whether the file bytes [offset, offset + length) lie within one of `object`'s writable
// segments, counted in whole pages as the loader maps them.
bool withinWritableSegment(const ObjectFile& object, unsigned long long offset, unsigned long long length) {
    const unsigned long long page = (unsigned long long)::sysconf(_SC_PAGESIZE);
    for (const auto& [start, size] : object.writable)
        if (offset >= start / page * page && offset + length <= (start + size + page - 1) / page * page)
            return true;
    return false;
}

} // namespace

std::string untrustedMapping(const std::string& procDir, const Mapping& m) {
    const std::string where = (m.executable ? "executable memory at " : "memory at ") + m.range;
    const bool mapsFile = !m.path.empty() && m.path[0] == '/';
    if (m.executable) {
        if (!mapsFile && !(m.inode == 0 && !m.writable && (m.path == "[vdso]" || m.path == "[vsyscall]")))
            return where +
                   (m.path.empty() ? std::string(" that maps no file") : " that maps no file: " + m.path);
        if (m.writable)
            return "writable " + where + " (" + m.path + ")";
        // Code written over, through /proc/<pid>/mem or after mprotect, is a private copy of
        // the page: the kernel counts it as anonymous memory of the mapping.
        if (m.copiedKiB > 0)
            return where + " (" + m.path + ") holds " + std::to_string(m.copiedKiB) +
                   " kB written since it was mapped, not its file's";
        if (!mapsFile)
            return {};
    } else if (!mapsFile) {
        return {};
    }
    struct stat st {};
    const Descriptor held(mappedFile(procDir, m, st));
    if (held.fd < 0)
        return where + " maps " + m.path + ", which cannot be found to be checked";
    std::string why;
    const bool trustedFile = trusted(st, m.path, false, why);
    if (m.executable)
        return trustedFile ? std::string() : where + " maps " + why;
    // Data (fonts, locale, caches) may come from anyone's files, and be changed in memory.
    // An ELF object is code, also while it is not executable: a library that took its own
    // execute right away has run. Of a trusted object, only what its writable segments
    // load (data, and what the loader relocates before making it read-only) may differ
    // from the file: its read-only data holds what the program takes as given.
    if (trustedFile && m.copiedKiB == 0)
        return {};
    const std::optional<ObjectFile> object = readObjectFile(held.fd, st);
    if (!object)
        return where + " maps " + m.path + ", which cannot be read to be checked";
    if (!object->elf)
        return {};
    if (!trustedFile)
        return where + " maps the ELF object " + why;
    if (!withinWritableSegment(*object, m.offset, m.end - m.start))
        return where + " (" + m.path + ") holds " + std::to_string(m.copiedKiB) +
               " kB written over what the object keeps read-only";
    return {};
}

bool isTrustedExecutable(const std::string& path, std::string& reason) {
    return trusted(path, false, reason);
}

bool isTrustedDirectory(const std::string& path, std::string& reason) {
    return trusted(path, true, reason);
}

namespace {

// CLOCK_BOOTTIME in the clock ticks /proc/<pid>/stat counts a process's start in.
std::optional<unsigned long long> bootTicks() {
    struct timespec now {};
    const long hz = ::sysconf(_SC_CLK_TCK);
    if (::clock_gettime(CLOCK_BOOTTIME, &now) != 0 || hz <= 0)
        return std::nullopt;
    return (unsigned long long)now.tv_sec * (unsigned long long)hz +
           (unsigned long long)now.tv_nsec / (1000000000ull / (unsigned long long)hz);
}

} // namespace

std::optional<unsigned long long> startTicksOf(const std::string& stat) {
    // The name in parentheses may hold anything, a ")" and spaces included; the start
    // time is the 20th field after it.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return std::nullopt;
    std::size_t at = close + 1;
    for (int field = 0; field < 20; ++field) {
        at = stat.find_first_not_of(' ', at);
        if (at == std::string::npos)
            return std::nullopt;
        if (field == 19) {
            char* rest = nullptr;
            errno = 0;
            const unsigned long long ticks = std::strtoull(stat.c_str() + at, &rest, 10);
            if (rest == stat.c_str() + at || errno != 0 || (*rest != ' ' && *rest != '\n' && *rest != '\0'))
                return std::nullopt;
            return ticks;
        }
        at = stat.find(' ', at);
    }
    return std::nullopt;
}

std::optional<ino_t> peerSocketInode(int socketFd, std::string& error) {
    struct stat own {};
    if (::fstat(socketFd, &own) != 0) {
        error = std::string("the connection cannot be read: ") + std::strerror(errno);
        return std::nullopt;
    }
    const Descriptor diag(::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG));
    if (diag.fd < 0) {
        error = std::string("the kernel's socket table cannot be asked: ") + std::strerror(errno);
        return std::nullopt;
    }
    struct {
        nlmsghdr header;
        unix_diag_req request;
    } query{};
    query.header.nlmsg_len = sizeof query;
    query.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    query.header.nlmsg_flags = NLM_F_REQUEST;
    query.request.sdiag_family = AF_UNIX;
    query.request.udiag_states = ~0u;
    query.request.udiag_ino = std::uint32_t(own.st_ino);
    query.request.udiag_show = UDIAG_SHOW_PEER;
    query.request.udiag_cookie[0] = query.request.udiag_cookie[1] = ~0u; // any socket of that inode
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    if (::sendto(diag.fd, &query, sizeof query, 0, reinterpret_cast<sockaddr*>(&kernel), sizeof kernel) < 0) {
        error = std::string("the kernel's socket table cannot be asked: ") + std::strerror(errno);
        return std::nullopt;
    }
    // The kernel answers while it takes the request: the reply is there already.
    alignas(nlmsghdr) char reply[8192];
    ssize_t n = 0;
    while ((n = ::recv(diag.fd, reply, sizeof reply, MSG_DONTWAIT)) < 0 && errno == EINTR) {
    }
    if (n < 0) {
        error = std::string("the kernel's socket table gave no answer: ") + std::strerror(errno);
        return std::nullopt;
    }
    int length = int(n);
    for (auto* h = reinterpret_cast<nlmsghdr*>(reply); NLMSG_OK(h, length); h = NLMSG_NEXT(h, length)) {
        if (h->nlmsg_type == NLMSG_ERROR) {
            const auto* e = static_cast<const nlmsgerr*>(NLMSG_DATA(h));
            error = std::string("the kernel's socket table does not know the connection: ") +
                    std::strerror(e->error < 0 ? -e->error : e->error);
            return std::nullopt;
        }
        if (h->nlmsg_type != SOCK_DIAG_BY_FAMILY || h->nlmsg_len < NLMSG_LENGTH(sizeof(unix_diag_msg)))
            continue;
        const auto* msg = static_cast<const unix_diag_msg*>(NLMSG_DATA(h));
        if (msg->udiag_ino != std::uint32_t(own.st_ino))
            continue;
        int rest = int(h->nlmsg_len - NLMSG_LENGTH(sizeof *msg));
        for (auto* a = reinterpret_cast<rtattr*>(const_cast<unix_diag_msg*>(msg) + 1); RTA_OK(a, rest);
             a = RTA_NEXT(a, rest))
            if (a->rta_type == UNIX_DIAG_PEER && RTA_PAYLOAD(a) >= sizeof(std::uint32_t)) {
                std::uint32_t peer = 0;
                std::memcpy(&peer, RTA_DATA(a), sizeof peer);
                return ino_t(peer);
            }
        error = "the connection has no peer end any more";
        return std::nullopt;
    }
    error = "the kernel's socket table did not answer for the connection";
    return std::nullopt;
}

bool holdsSocket(const std::string& procDir, ino_t inode) {
    DIR* fds = ::opendir((procDir + "/fd").c_str());
    if (!fds)
        return false;
    const std::string wanted = "socket:[" + std::to_string(inode) + "]";
    bool found = false;
    while (const dirent* e = ::readdir(fds)) {
        if (e->d_name[0] == '.')
            continue;
        char target[64];
        const ssize_t n = ::readlinkat(::dirfd(fds), e->d_name, target, sizeof target);
        if (n > 0 && std::size_t(n) == wanted.size() &&
            wanted.compare(0, wanted.size(), target, std::size_t(n)) == 0) {
            found = true;
            break;
        }
    }
    ::closedir(fds);
    return found;
}

namespace {

// Where the kernel cannot name the connecting process, the number it recorded at connect
// may since have passed to another process. The one found is the connecting one only if it
// holds its end of this very connection and had started before the check began: a process
// that took the number later could hold the connection only as a child of its holder.
std::string notTheConnector(int socketFd, pid_t pid, std::optional<unsigned long long> checkBegan) {
    const std::string proc = "/proc/" + std::to_string(pid);
    std::string why;
    const std::optional<ino_t> peer = peerSocketInode(socketFd, why);
    if (!peer)
        return "cannot be checked: " + why;
    if (!holdsSocket(proc, *peer))
        return "does not hold its end of the connection (socket " + std::to_string(*peer) +
               "): the number was taken by another process";
    const std::optional<std::string> stat = readProcFile(proc + "/stat", why);
    const std::optional<unsigned long long> started = stat ? startTicksOf(*stat) : std::nullopt;
    if (!stat || !started || !checkBegan)
        return "cannot be checked: " + (stat ? proc + "/stat has no start time" : why);
    if (*started > *checkBegan)
        return "started after the connection was made: the number was taken by another process";
    return {};
}

} // namespace

Verdict check(int fd, const Policy& policy) {
    Verdict v;
    const std::optional<unsigned long long> checkBegan = bootTicks();
    struct ucred cred {};
    socklen_t len = sizeof cred;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof cred || cred.pid <= 0) {
        v.reason = "no peer credentials";
        return v;
    }
    // Hold the peer process itself, so the checks below cannot be answered by another
    // process that later got the same number. The kernel gives the connecting process's
    // pidfd directly where it can; elsewhere it is opened from the number right away, and
    // the process found must show at the end that it is the one on this connection.
    int pidfd = -1;
    len = sizeof pidfd;
    const bool fromConnection = ::getsockopt(fd, SOL_SOCKET, SO_PEERPIDFD, &pidfd, &len) == 0 && pidfd >= 0;
    if (!fromConnection)
        pidfd = Pidfd::open(cred.pid);
    if (pidfd < 0) {
        // Only "no such process" means the peer has left; anything else (most of all the
        // helper's own descriptor limit) is the helper's trouble, and said as such.
        const int error = errno;
        v.reason = "peer process " + std::to_string(cred.pid) +
                   (error == ESRCH ? std::string(" is gone")
                                   : std::string(" cannot be checked: ") + std::strerror(error));
        return v;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{pidfd};

    const std::string who = "pid " + std::to_string(cred.pid) + " uid " + std::to_string(cred.uid);
    std::string why;
    if (cred.uid != 0) {
        const std::optional<bool> member = membership(cred.uid, policy.adminGroup, why);
        if (!member) {
            v.reason = who + " cannot be checked: " + why;
            return v;
        }
        if (!*member) {
            v.reason = who + " is neither root nor in the group " + policy.adminGroup;
            return v;
        }
    }
    if (!isTrustedExecutable(policy.appPath, why)) {
        v.reason = "the application is not trustworthy: " + why;
        return v;
    }
    struct stat app {
    }, exe{};
    const std::string exeLink = "/proc/" + std::to_string(cred.pid) + "/exe";
    if (::stat(policy.appPath.c_str(), &app) != 0 || ::stat(exeLink.c_str(), &exe) != 0) {
        v.reason = who + ": its executable cannot be read";
        return v;
    }
    if (app.st_dev != exe.st_dev || app.st_ino != exe.st_ino) {
        char target[4096];
        const ssize_t n = ::readlink(exeLink.c_str(), target, sizeof target - 1);
        target[n > 0 ? n : 0] = '\0';
        v.reason = who + " runs " + target + ", not " + policy.appPath;
        return v;
    }
    // The right program can still run foreign code: loaded into it at its start through
    // the dynamic loader's variables, or put into it by a process tracing it. Its initial
    // environment and its tracer are read from /proc (the application makes itself
    // non-dumpable early in main, so no other process of its user can attach to it later).
    const std::string proc = "/proc/" + std::to_string(cred.pid);
    const std::optional<std::string> environment = readProcFile(proc + "/environ", why);
    if (!environment) {
        v.reason = who + " cannot be checked: " + why;
        return v;
    }
    if (const std::string variable = loaderVariable(*environment); !variable.empty()) {
        v.reason = who + " was started with the dynamic-loader variable " + variable;
        return v;
    }
    const std::optional<std::string> status = readProcFile(proc + "/status", why);
    const std::optional<long> tracer = status ? tracerOf(*status) : std::nullopt;
    if (!tracer) {
        v.reason = who + " cannot be checked: " + (status ? proc + "/status has no tracer line" : why);
        return v;
    }
    if (*tracer != 0) {
        v.reason = who + " is being traced by process " + std::to_string(*tracer);
        return v;
    }
    // The variables only show what the peer left of its environment; the kernel's map of
    // its memory shows every piece of code it runs and every object it has loaded, and
    // which of their pages were changed since.
    const std::optional<std::string> maps = readProcFile(proc + "/smaps", why);
    const auto mappings = maps ? mappingsOf(*maps) : std::nullopt;
    if (!mappings) {
        v.reason = who + " cannot be checked: " + (maps ? proc + "/smaps cannot be read" : why);
        return v;
    }
    // Who owns a file and what it is are judged once per file, however often it is mapped;
    // changed pages, in each mapping.
    std::set<std::pair<dev_t, ino_t>> files;
    for (const Mapping& mapping : *mappings) {
        if (!files.emplace(mapping.device, mapping.inode).second && !mapping.executable &&
            mapping.copiedKiB == 0)
            continue;
        if (const std::string untrusted = untrustedMapping(proc, mapping); !untrusted.empty()) {
            v.reason = who + " runs untrusted code: " + untrusted;
            return v;
        }
    }
    if (!fromConnection) {
        if (const std::string unbound = notTheConnector(fd, cred.pid, checkBegan); !unbound.empty()) {
            v.reason = who + " " + unbound;
            return v;
        }
    }
    // Still the same process: /proc answered for it and not for a successor.
    if (Pidfd::sendSignal(pidfd, 0) != 0) {
        v.reason = who + " ended during the check";
        return v;
    }
    v.accepted = true;
    return v;
}

} // namespace PeerCheck
