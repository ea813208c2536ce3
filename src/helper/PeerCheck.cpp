#include "helper/PeerCheck.h"

#include "helper/Pidfd.h"
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <grp.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#ifndef SO_PEERPIDFD
#define SO_PEERPIDFD 77
#endif

namespace PeerCheck {

bool uidInGroup(uid_t uid, const std::string& group) {
    std::vector<char> buffer(16384);
    struct group gr {};
    struct group* found = nullptr;
    int rc = 0;
    while ((rc = ::getgrnam_r(group.c_str(), &gr, buffer.data(), buffer.size(), &found)) == ERANGE &&
           buffer.size() < (1u << 22))
        buffer.resize(buffer.size() * 2);
    if (rc != 0 || !found)
        return false;
    std::vector<char> pwBuffer(16384);
    struct passwd pw {};
    struct passwd* user = nullptr;
    if (::getpwuid_r(uid, &pw, pwBuffer.data(), pwBuffer.size(), &user) != 0 || !user)
        return false;
    if (user->pw_gid == found->gr_gid)
        return true;
    for (char** member = found->gr_mem; member && *member; ++member)
        if (std::strcmp(*member, user->pw_name) == 0)
            return true;
    return false;
}

namespace {

bool trusted(const std::string& path, bool directory, std::string& reason) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        reason = path + ": " + std::strerror(errno);
        return false;
    }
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

} // namespace

bool isTrustedExecutable(const std::string& path, std::string& reason) {
    return trusted(path, false, reason);
}

bool isTrustedDirectory(const std::string& path, std::string& reason) {
    return trusted(path, true, reason);
}

Verdict check(int fd, const Policy& policy) {
    Verdict v;
    struct ucred cred {};
    socklen_t len = sizeof cred;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof cred || cred.pid <= 0) {
        v.reason = "no peer credentials";
        return v;
    }
    // Hold the peer process itself, so the checks below cannot be answered by another
    // process that later got the same number. The kernel gives the connecting process's
    // pidfd directly where it can; elsewhere it is opened from the number right away.
    int pidfd = -1;
    len = sizeof pidfd;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERPIDFD, &pidfd, &len) != 0 || pidfd < 0)
        pidfd = Pidfd::open(cred.pid);
    if (pidfd < 0) {
        v.reason = "peer process " + std::to_string(cred.pid) + " is gone";
        return v;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{pidfd};

    const std::string who = "pid " + std::to_string(cred.pid) + " uid " + std::to_string(cred.uid);
    if (cred.uid != 0 && !uidInGroup(cred.uid, policy.adminGroup)) {
        v.reason = who + " is neither root nor in the group " + policy.adminGroup;
        return v;
    }
    std::string why;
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
    // Still the same process: /proc answered for it and not for a successor.
    if (Pidfd::sendSignal(pidfd, 0) != 0) {
        v.reason = who + " ended during the check";
        return v;
    }
    v.accepted = true;
    return v;
}

} // namespace PeerCheck
