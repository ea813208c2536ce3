#include "helper/RunKeeper.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <linux/sched.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace RunKeeper {

namespace {

constexpr int reportFd = 3;

void send(const Report& report) {
    // Smaller than PIPE_BUF, so never split; the helper being gone is no concern here.
    while (::write(reportFd, &report, sizeof report) < 0 && errno == EINTR) {
    }
}

[[noreturn]] void keep(const char* path, const posix_spawn_file_actions_t* actions,
                       const posix_spawnattr_t* attr, char* const argv[], char* const envp[], int reports) {
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    pid_t shell = -1;
    const int rc = ::posix_spawn(&shell, path, actions, attr, argv, envp);
    // Nothing of the helper's stays open here: the run's pipes must reach end of file when
    // the run's own processes close them, and no connection may linger in a keeper.
    if (reports != reportFd && ::dup2(reports, reportFd) < 0)
        ::_exit(1);
    ::close_range(reportFd + 1, ~0u, 0);
    if (rc != 0) {
        send({Report::notStarted, rc, 0});
        ::_exit(0);
    }
    send({Report::started, shell, 0});
    for (;;) {
        int status = 0;
        const pid_t ended = ::waitpid(-1, &status, 0);
        if (ended < 0 && errno == EINTR)
            continue;
        if (ended < 0)
            ::_exit(0); // no process of the run is left
        if (ended != shell)
            continue;
        // Whatever has ended meanwhile is reaped first, so only live processes count.
        pid_t more = 0;
        while ((more = ::waitpid(-1, nullptr, WNOHANG)) > 0) {
        }
        send({Report::shellEnded, status, more == 0 ? 1 : 0});
    }
}

// A fork whose child is born in `group`: no moment exists in which it, or anything it
// starts, is outside. glibc has no wrapper; the helper runs one thread, so the child may go
// on as after fork.
pid_t forkInto(int group) {
    clone_args args{};
    args.flags = CLONE_INTO_CGROUP;
    args.exit_signal = SIGCHLD;
    args.cgroup = std::uint64_t(group);
    return pid_t(::syscall(SYS_clone3, &args, sizeof args));
}

} // namespace

pid_t start(const char* path, const posix_spawn_file_actions_t* actions, const posix_spawnattr_t* attr,
            char* const argv[], char* const envp[], int group, int& reports, bool& inGroup) {
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return -1;
    inGroup = false;
    pid_t keeper = -1;
    if (group >= 0) {
        keeper = forkInto(group);
        inGroup = keeper >= 0;
    }
    // The helper runs one thread, so the child may go on with anything the helper uses.
    if (keeper < 0)
        keeper = ::fork();
    if (keeper == 0) {
        ::close(pipeFds[0]);
        keep(path, actions, attr, argv, envp, pipeFds[1]);
    }
    const int error = errno;
    ::close(pipeFds[1]);
    if (keeper < 0) {
        ::close(pipeFds[0]);
        errno = error;
        return -1;
    }
    ::fcntl(pipeFds[0], F_SETFL, O_NONBLOCK);
    reports = pipeFds[0];
    return keeper;
}

std::optional<Report> next(int reports, bool& ended) {
    Report report;
    for (;;) {
        const ssize_t n = ::read(reports, &report, sizeof report);
        if (n == ssize_t(sizeof report))
            return report;
        if (n < 0 && errno == EINTR)
            continue;
        // Reports are written whole, so anything else is the end.
        ended = !(n < 0 && errno == EAGAIN);
        return std::nullopt;
    }
}

} // namespace RunKeeper
