#include "helper/HelperServer.h"

#include "helper/Pidfd.h"
#include "helper/ProcessTree.h"
#include "helper/RunGroup.h"
#include "helper/RunKeeper.h"
#include "helper/Utf8.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

using HelperProtocol::Message;

namespace {

constexpr std::size_t readSize = 65536;
// A client that stops reading holds back its own commands' output in their pipes
// instead of growing the helper's memory.
constexpr std::size_t maxUnsentBytes = 8u << 20;

void logLine(const std::string& line) {
    std::fprintf(stderr, "%s: %s\n", HelperProtocol::serviceName, line.c_str());
    std::fflush(stderr);
}

int statusOf(int wstatus) {
    if (WIFEXITED(wstatus))
        return WEXITSTATUS(wstatus);
    if (WIFSIGNALED(wstatus))
        return WTERMSIG(wstatus);
    return -1;
}

} // namespace

HelperServer::HelperServer(int listenFd, Settings settings)
    : m_listenFd(listenFd), m_settings(std::move(settings)), m_activity(m_settings.idle, Clock::now()) {
    // Each run has its own keeper, which adopts the run's orphans; should a keeper itself
    // be ended, what it held comes to us instead of init, and we reap it.
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    sigset_t childSignals;
    sigemptyset(&childSignals);
    sigaddset(&childSignals, SIGCHLD);
    ::sigprocmask(SIG_BLOCK, &childSignals, nullptr);
    m_childFd = ::signalfd(-1, &childSignals, SFD_NONBLOCK | SFD_CLOEXEC);
    m_spareFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    m_groupParent = RunGroup::openOwnFolder();
    RunGroup::removeLeftOver(m_groupParent);
}

std::vector<std::string> HelperServer::commandEnvironment() {
#ifdef __APPLE__
    const char* home = "HOME=/var/root";
#else
    const char* home = "HOME=/root";
#endif
    return {"PATH=/usr/bin:/bin:/usr/sbin:/sbin", "LANG=en_US.UTF-8", home, "USER=root"};
}

int HelperServer::run() {
    enum class Kind { listener, connection, jobOut, jobErr, jobReports, children };
    struct Entry {
        Kind kind;
        std::uint64_t id;
    };
    std::vector<pollfd> fds;
    std::vector<Entry> entries;
    for (;;) {
        const Clock::time_point now = Clock::now();
        fireKills(now);
        dropSlowSenders(now);
        if (m_activity.exitDue(now))
            return 0;

        fds.clear();
        entries.clear();
        // Pipes first, then exits: output read in the same round as a command's end still
        // streams as chunks, and everything is queued before the reply.
        for (auto& [id, job] : m_jobs) {
            const auto conn = m_connections.find(job.connection);
            if (conn != m_connections.end() && conn->second.out.size() > maxUnsentBytes)
                continue;
            if (job.outFd >= 0) {
                fds.push_back({job.outFd, POLLIN, 0});
                entries.push_back({Kind::jobOut, id});
            }
            if (job.errFd >= 0) {
                fds.push_back({job.errFd, POLLIN, 0});
                entries.push_back({Kind::jobErr, id});
            }
        }
        for (auto& [id, job] : m_jobs) {
            if (job.reportFd >= 0) {
                fds.push_back({job.reportFd, POLLIN, 0});
                entries.push_back({Kind::jobReports, id});
            }
        }
        fds.push_back({m_childFd, POLLIN, 0});
        entries.push_back({Kind::children, 0});
        for (auto& [id, conn] : m_connections) {
            short events = conn.closing ? 0 : POLLIN;
            if (!conn.out.empty())
                events |= POLLOUT;
            fds.push_back({conn.fd, events, 0});
            entries.push_back({Kind::connection, id});
        }
        fds.push_back({m_listenFd, POLLIN, 0});
        entries.push_back({Kind::listener, 0});

        std::optional<Clock::time_point> next = m_activity.nextCheck();
        for (const PendingKill& k : m_kills)
            if (!next || k.due < *next)
                next = k.due;
        for (const auto& [id, conn] : m_connections)
            if (conn.frameStarted && (!next || *conn.frameStarted + m_settings.frameTimeout < *next))
                next = *conn.frameStarted + m_settings.frameTimeout;
        int timeout = -1;
        if (next) {
            const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*next - now).count();
            timeout = int(std::clamp<long long>(wait, 0, 60 * 60 * 1000));
        }
        if (::poll(fds.data(), nfds_t(fds.size()), timeout) < 0) {
            if (errno == EINTR)
                continue;
            logLine(std::string("poll failed: ") + std::strerror(errno));
            return 1;
        }
        for (std::size_t i = 0; i < fds.size(); ++i) {
            const short revents = fds[i].revents;
            if (!revents)
                continue;
            const Entry e = entries[i];
            switch (e.kind) {
            case Kind::jobOut:
            case Kind::jobErr:
                readJob(e.id, e.kind == Kind::jobErr);
                break;
            case Kind::jobReports:
                readReports(e.id);
                break;
            case Kind::children:
                reapChildren();
                break;
            case Kind::connection: {
                if (!m_connections.count(e.id))
                    break;
                if (revents & POLLOUT)
                    flush(e.id);
                if (m_connections.count(e.id) && (revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)))
                    readFrom(e.id);
                break;
            }
            case Kind::listener:
                acceptPeers();
                break;
            }
        }
    }
}

void HelperServer::acceptPeers() {
    for (;;) {
        int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0 && (errno == EMFILE || errno == ENFILE)) {
            // Out of descriptors, a waiting connection would stay in the queue (and wake
            // poll at once, again and again). The spare descriptor makes room to take it
            // and hang up, so its peer learns at once and the log says why.
            const std::string why = std::strerror(errno);
            if (m_spareFd < 0) {
                m_spareFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
                return;
            }
            ::close(m_spareFd);
            fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            m_spareFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                return;
            // Descriptors may have come free since the first try (the one taken may even
            // have come after it): only while the spare cannot be had again is the helper
            // really out of them. Otherwise the connection is checked as any other.
            if (m_spareFd < 0) {
                logLine("refused a connection: the helper cannot take a connection: " + why);
                ::close(fd);
                m_spareFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
                continue;
            }
        }
        if (fd < 0)
            return;
        // Nothing of a peer is read before it has passed the check.
        const PeerCheck::Verdict verdict = PeerCheck::check(fd, m_settings.peers);
        if (!verdict.accepted) {
            logLine("refused a connection: " + verdict.reason);
            ::close(fd);
            continue;
        }
        Connection c;
        c.fd = fd;
        m_connections.emplace(m_nextId++, std::move(c));
    }
}

void HelperServer::readFrom(std::uint64_t id) {
    Connection& conn = m_connections.at(id);
    char buffer[readSize];
    const ssize_t n = ::recv(conn.fd, buffer, sizeof buffer, 0);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
        closeConnection(id);
        return;
    }
    if (n < 0 || conn.closing)
        return;
    conn.in.append(buffer, std::size_t(n));
    // What was read may be a run's standard input, a secret.
    ::explicit_bzero(buffer, std::size_t(n));
    for (;;) {
        auto found = m_connections.find(id);
        if (found == m_connections.end() || found->second.closing)
            return;
        Message message;
        switch (HelperProtocol::take(found->second.in, HelperProtocol::maxRequestFrame, message)) {
        case HelperProtocol::Take::incomplete:
            // The clock of a message starts with its first byte, however slowly the rest
            // comes.
            if (found->second.in.empty())
                found->second.frameStarted.reset();
            else if (!found->second.frameStarted)
                found->second.frameStarted = Clock::now();
            return;
        case HelperProtocol::Take::message:
            found->second.frameStarted.reset();
            dispatch(id, message);
            break;
        // The stream cannot be trusted past a bad frame: say why, then hang up.
        case HelperProtocol::Take::tooLarge:
            found->second.closing = true;
            found->second.in.clear();
            send(id, {HelperProtocol::errorMessage,
                      0,
                      {"The message is larger than the " + std::to_string(HelperProtocol::maxRequestFrame) +
                       " bytes the helper accepts."}});
            return;
        case HelperProtocol::Take::malformed:
            found->second.closing = true;
            found->second.in.clear();
            send(id, {HelperProtocol::errorMessage, 0, {"The helper could not read the message."}});
            return;
        }
    }
}

void HelperServer::dispatch(std::uint64_t id, Message& m) {
    if (m.name == HelperProtocol::runMessage && (m.args.size() == 2 || m.args.size() == 3)) {
        const std::size_t own = std::size_t(std::count_if(
            m_jobs.begin(), m_jobs.end(), [id](const auto& entry) { return entry.second.connection == id; }));
        if (own >= m_settings.maxRunsPerConnection || m_jobs.size() >= m_settings.maxRuns) {
            if (m.args.size() == 3)
                HelperProtocol::wipe(m.args[2]);
            const std::size_t running = own >= m_settings.maxRunsPerConnection ? own : m_jobs.size();
            send(id, {HelperProtocol::busyMessage, m.request, {std::to_string(running)}});
            return;
        }
        // A peer that sends no standard input gets /dev/null, as before it could send one.
        const bool withInput = m.args.size() == 3;
        startJob(id, m.request, m.args[0], m.args[1], withInput ? &m.args[2] : nullptr);
        if (withInput)
            HelperProtocol::wipe(m.args[2]);
    } else if (m.name == HelperProtocol::cancelAllMessage && m.args.empty()) {
        const std::int32_t count = cancel(id, nullptr);
        send(id, {HelperProtocol::replyMessage, m.request, {std::to_string(count)}});
    } else if (m.name == HelperProtocol::cancelMessage && m.args.size() == 1) {
        const std::int32_t count = cancel(id, &m.args[0]);
        send(id, {HelperProtocol::replyMessage, m.request, {std::to_string(count)}});
    } else if (m.name == HelperProtocol::versionMessage && m.args.empty()) {
        send(id, {HelperProtocol::replyMessage,
                  m.request,
                  {m_settings.version.empty() ? "0" : m_settings.version}});
    } else {
        send(id, {HelperProtocol::errorMessage,
                  m.request,
                  {"The helper does not know the message “" + Utf8::sanitize(m.name) + "”."}});
    }
}

namespace {

// A pipe whose reading end holds all of `bytes` followed by end of file, or -1 with errno
// set. Written whole before the command starts, so the helper never waits on its reader.
int filledPipe(const std::string& bytes) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return -1;
    const int capacity = ::fcntl(fds[1], F_GETPIPE_SZ);
    if (capacity >= 0 && std::size_t(capacity) < bytes.size())
        ::fcntl(fds[1], F_SETPIPE_SZ, int(bytes.size()));
    ::fcntl(fds[1], F_SETFL, O_NONBLOCK);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fds[1], bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : EIO;
            ::close(fds[0]);
            ::close(fds[1]);
            errno = error == EAGAIN ? EFBIG : error;
            return -1;
        }
        done += std::size_t(n);
    }
    ::close(fds[1]);
    return fds[0];
}

} // namespace

void HelperServer::startJob(std::uint64_t connection, std::uint64_t request, const std::string& command,
                            const std::string& runId, std::string* standardInput) {
    m_activity.jobStarted();
    auto fail = [&](const std::string& why) {
        send(connection, {HelperProtocol::replyMessage, request, {"-1", "", why}});
        m_activity.jobEnded(Clock::now());
    };
    // execve would cut the line at the first NUL and run only what comes before it.
    if (command.find('\0') != std::string::npos) {
        fail("The command contains a NUL character and was not run.");
        return;
    }
    if (standardInput && standardInput->size() > HelperProtocol::maxStandardInput) {
        fail("The standard input is larger than the " + std::to_string(HelperProtocol::maxStandardInput) +
             " bytes the helper passes on; the command was not run.");
        return;
    }
    int inFd = -1;
    if (standardInput) {
        inFd = filledPipe(*standardInput);
        // Before the keeper is forked, so no copy of the helper's memory keeps it for as
        // long as the command runs.
        HelperProtocol::wipe(*standardInput);
        if (inFd < 0) {
            fail(std::string("The standard input could not be handed over: ") + std::strerror(errno));
            return;
        }
    }
    int outPipe[2], errPipe[2];
    if (::pipe2(outPipe, O_CLOEXEC) != 0) {
        const int error = errno;
        if (inFd >= 0)
            ::close(inFd);
        fail(std::string("/bin/sh could not be started: ") + std::strerror(error));
        return;
    }
    if (::pipe2(errPipe, O_CLOEXEC) != 0) {
        const int error = errno;
        if (inFd >= 0)
            ::close(inFd);
        ::close(outPipe[0]);
        ::close(outPipe[1]);
        fail(std::string("/bin/sh could not be started: ") + std::strerror(error));
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (inFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, inFd, STDIN_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int sig : {SIGPIPE, SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGCHLD, SIGUSR1, SIGUSR2, SIGALRM})
        sigaddset(&defaults, sig);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    // Its own process group, which its background processes keep after the shell ends.
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

    const std::vector<std::string> env = commandEnvironment();
    std::vector<char*> envp;
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    char sh[] = "/bin/sh";
    char dashC[] = "-c";
    char* argv[] = {sh, dashC, const_cast<char*>(command.c_str()), nullptr};
    // Started by a keeper of its own, so that no process of the run gets out of reach,
    // whichever process group or session it moves to.
    int reportFd = -1;
    std::string groupName = RunGroup::nameFor(m_nextId);
    int group = RunGroup::make(m_groupParent, groupName);
    bool inGroup = false;
    const pid_t keeper =
        RunKeeper::start("/bin/sh", &actions, &attr, argv, envp.data(), group, reportFd, inGroup);
    const int spawnError = errno;
    if (group >= 0 && !inGroup) {
        ::close(group);
        RunGroup::remove(m_groupParent, groupName);
        group = -1;
    }
    if (group < 0)
        groupName.clear();
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (inFd >= 0)
        ::close(inFd);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    if (keeper < 0) {
        ::close(outPipe[0]);
        ::close(errPipe[0]);
        fail(std::string("/bin/sh could not be started: ") + std::strerror(spawnError));
        return;
    }
    // The keeper is not reaped yet, so its number cannot have been reused.
    const int pidfd = Pidfd::open(keeper);
    if (pidfd < 0) {
        const int error = errno;
        ::kill(keeper, SIGKILL);
        while (::waitpid(keeper, nullptr, 0) < 0 && errno == EINTR) {
        }
        ::close(reportFd);
        ::close(outPipe[0]);
        ::close(errPipe[0]);
        if (group >= 0) {
            ::close(group);
            RunGroup::remove(m_groupParent, groupName);
        }
        fail(std::string("/bin/sh could not be watched: ") + std::strerror(error));
        return;
    }
    ::fcntl(outPipe[0], F_SETFL, O_NONBLOCK);
    ::fcntl(errPipe[0], F_SETFL, O_NONBLOCK);
    Job job{connection,
            request,
            runId,
            keeper,
            pidfd,
            reportFd,
            outPipe[0],
            errPipe[0],
            CappedOutput(m_settings.outputCap),
            CappedOutput(m_settings.outputCap),
            false,
            0,
            {},
            false,
            false,
            false,
            group,
            groupName};
    m_jobs.emplace(m_nextId++, std::move(job));
}

void HelperServer::readJob(std::uint64_t id, bool errorStream) {
    auto found = m_jobs.find(id);
    if (found == m_jobs.end())
        return;
    Job& job = found->second;
    int& fd = errorStream ? job.errFd : job.outFd;
    if (fd < 0)
        return;
    char buffer[readSize];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    if (n <= 0) {
        ::close(fd);
        fd = -1;
        finishIfDone(id);
        return;
    }
    (errorStream ? job.err : job.out).append(buffer, std::size_t(n));
    // What is read after the shell has ended is only part of the reply.
    if (!job.shellEnded)
        send(job.connection, {HelperProtocol::outputMessage,
                              job.request,
                              {Utf8::sanitize(std::string_view(buffer, std::size_t(n))), job.runId}});
}

void HelperServer::readReports(std::uint64_t id) {
    auto found = m_jobs.find(id);
    if (found == m_jobs.end() || found->second.reportFd < 0)
        return;
    Job& job = found->second;
    bool ended = false;
    while (const auto report = RunKeeper::next(job.reportFd, ended)) {
        if (report->kind == RunKeeper::Report::notStarted) {
            job.shellEnded = true;
            job.status = -1;
            job.notStarted = std::string("/bin/sh could not be started: ") + std::strerror(report->value);
        } else if (report->kind == RunKeeper::Report::started) {
            job.shellGroup = report->value;
        } else if (report->kind == RunKeeper::Report::shellEnded) {
            job.shellEnded = true;
            job.status = statusOf(report->value);
            job.othersLeft = report->othersLeft != 0;
        }
    }
    if (ended) {
        ::close(job.reportFd);
        job.reportFd = -1;
    }
    finishIfDone(id);
}

void HelperServer::reapChildren() {
    signalfd_siginfo info;
    while (::read(m_childFd, &info, sizeof info) == sizeof info) {
    }
    for (;;) {
        int wstatus = 0;
        const pid_t pid = ::waitpid(-1, &wstatus, WNOHANG);
        if (pid <= 0)
            return;
        // A keeper ends when no process of its run is left; anything else that comes to us
        // is only reaped.
        const auto keeperOf = std::find_if(m_jobs.begin(), m_jobs.end(), [pid](const auto& entry) {
            return entry.second.keeper == pid && !entry.second.keeperEnded;
        });
        if (keeperOf == m_jobs.end())
            continue;
        // Reading the reports may answer the run and remove it.
        const std::uint64_t id = keeperOf->first;
        keeperOf->second.keeperEnded = true;
        readReports(id);
        // A keeper that was ended before it could report leaves its shell to us.
        if (auto still = m_jobs.find(id); still != m_jobs.end() && !still->second.shellEnded) {
            still->second.shellEnded = true;
            still->second.status = statusOf(wstatus);
        }
        finishIfDone(id);
    }
    removeLeftGroups();
}

void HelperServer::removeLeftGroups() {
    std::erase_if(m_leftGroups,
                  [this](const std::string& name) { return RunGroup::remove(m_groupParent, name); });
}

void HelperServer::finishIfDone(std::uint64_t id) {
    auto found = m_jobs.find(id);
    if (found == m_jobs.end())
        return;
    Job& job = found->second;
    if (!job.shellEnded || job.outFd >= 0 || job.errFd >= 0)
        return;
    // A run that was cancelled is answered once all of its processes are gone; otherwise
    // once its shell has ended, also when something it started goes on without its output.
    if (!job.keeperEnded && (job.cancelled || !job.othersLeft))
        return;
    // Everything of the job is released before its reply leaves, so a client that counts
    // on the reply finds nothing of it left in the helper.
    const std::uint64_t connection = job.connection;
    const Message reply =
        job.notStarted.empty()
            ? Message{HelperProtocol::replyMessage,
                      job.request,
                      {std::to_string(job.status), Utf8::sanitize(job.out.bytes()),
                       Utf8::sanitize(job.err.bytes())}}
            : Message{HelperProtocol::replyMessage, job.request, {"-1", "", job.notStarted}};
    ::close(job.keeperPidfd);
    if (job.reportFd >= 0)
        ::close(job.reportFd);
    // Removed once its last process is gone: now, or when the keeper that stayed is reaped.
    if (job.group >= 0) {
        ::close(job.group);
        if (!RunGroup::remove(m_groupParent, job.groupName))
            m_leftGroups.push_back(job.groupName);
    }
    m_jobs.erase(found);
    m_activity.jobEnded(Clock::now());
    send(connection, reply);
}

std::int32_t HelperServer::cancel(std::uint64_t connection, const std::string* runId) {
    std::int32_t count = 0;
    const Clock::time_point due = Clock::now() + m_settings.killGrace;
    // Every command of this connection that has not been answered yet: also one whose shell
    // has ended while a background process still holds its output open. All of a run's
    // processes are its keeper's descendants; the keeper stays to reap them and leaves.
    for (auto& [id, job] : m_jobs) {
        if (job.connection != connection || (runId && job.runId != *runId))
            continue;
        ++count;
        job.cancelled = true;
        if (job.keeperEnded)
            continue;
        PendingKill kill{due,
                         job.keeper,
                         ::fcntl(job.keeperPidfd, F_DUPFD_CLOEXEC, 0),
                         job.group >= 0 ? ::fcntl(job.group, F_DUPFD_CLOEXEC, 0) : -1,
                         job.shellGroup,
                         {}};
        // Stopped as a whole while it is signalled, so no process can act on the end of
        // another: a shell whose children die first would otherwise run on, finish its
        // script and report a cancelled command as a success before its own signal came.
        signalRun(kill, SIGTERM, true);
        m_kills.push_back(std::move(kill));
    }
    return count;
}

void HelperServer::signalRun(PendingKill& kill, int signal, bool keeperThere) {
    if (kill.group >= 0) {
        // Frozen, nothing in the group runs or is born; the keeper is spared, to reap them
        // and leave.
        RunGroup::signalAll(kill.group, kill.keeper, signal);
        return;
    }
    // The shell's process group, which whatever it starts stays in unless it moves, is
    // stopped as a whole even when no scan catches a process of it alive.
    ProcessTree::stopGroup(kill.shellGroup, kill.held);
    // What was held before, and let go on after the terminate signal, is stopped again
    // before the tree is searched for what it started since.
    ProcessTree::signal(kill.held.pidfds, SIGSTOP);
    if (keeperThere)
        ProcessTree::stopAll(kill.keeper, kill.held);
    ProcessTree::signal(kill.held.pidfds, signal);
    if (signal != SIGKILL)
        ProcessTree::signal(kill.held.pidfds, SIGCONT);
    ProcessTree::continueGroups(kill.held);
}

void HelperServer::fireKills(Clock::time_point now) {
    for (auto it = m_kills.begin(); it != m_kills.end();) {
        if (it->due > now) {
            ++it;
            continue;
        }
        // The run's processes as they are now, what it started since the terminate signal
        // too. A keeper not reaped yet (perhaps a zombie) still owns its number.
        const bool keeperThere = it->keeperPidfd >= 0 && Pidfd::sendSignal(it->keeperPidfd, 0) == 0;
        signalRun(*it, SIGKILL, keeperThere);
        ProcessTree::close(it->held);
        // The run is answered only when its keeper is gone, so rounds go on until it is.
        if (keeperThere) {
            it->due = now + m_settings.killGrace;
            ++it;
            continue;
        }
        if (it->keeperPidfd >= 0)
            ::close(it->keeperPidfd);
        if (it->group >= 0)
            ::close(it->group);
        it = m_kills.erase(it);
    }
}

void HelperServer::dropSlowSenders(Clock::time_point now) {
    for (auto it = m_connections.begin(); it != m_connections.end();) {
        const auto& started = it->second.frameStarted;
        if (!started || now - *started < m_settings.frameTimeout) {
            ++it;
            continue;
        }
        // What was read of it may hold a secret.
        HelperProtocol::wipe(it->second.in);
        logLine("dropped a connection: its message did not arrive whole within " +
                std::to_string(m_settings.frameTimeout.count()) + " ms");
        closeConnection((it++)->first);
    }
}

void HelperServer::send(std::uint64_t id, const Message& message) {
    auto found = m_connections.find(id);
    if (found == m_connections.end())
        return;
    found->second.out += HelperProtocol::encode(message);
    flush(id);
}

void HelperServer::flush(std::uint64_t id) {
    Connection& conn = m_connections.at(id);
    while (!conn.out.empty()) {
        const ssize_t n = ::send(conn.fd, conn.out.data(), conn.out.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            conn.out.erase(0, std::size_t(n));
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        closeConnection(id);
        return;
    }
    if (conn.closing)
        closeConnection(id);
}

void HelperServer::closeConnection(std::uint64_t id) {
    auto found = m_connections.find(id);
    if (found == m_connections.end())
        return;
    ::close(found->second.fd);
    m_connections.erase(found);
}
