#include "exec/Shell.h"

#include "exec/AdminHelper.h"

#include <QCoro/QCoroFuture>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// Runs as the user live on their own pool, so a long command (a log collection, a
// network check) never holds up anything else the application does in the background.
QThreadPool& shellPool() {
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setObjectName(QStringLiteral("com.brisvale.plumora.shell"));
        p->setMaxThreadCount(512);
        return p;
    }();
    return *pool;
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : m_fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { reset(); }
    int get() const { return m_fd; }
    int* out() { return &m_fd; }
    void reset() {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd;
};

ShellResult launchFailure(const QString& path, int error) {
    return ShellResult::notStarted(path, QString::fromLocal8Bit(std::strerror(error)));
}

// Reads both streams at once until each reaches end of file, so a command that fills
// one pipe while nobody reads it never stalls, and background children that keep a
// pipe open are waited for.
void drain(int outFd, int errFd, QByteArray& out, QByteArray& err) {
    struct Stream {
        int fd;
        QByteArray* into;
    } streams[2] = {{outFd, &out}, {errFd, &err}};
    char buffer[65536];
    int open = 2;
    while (open > 0) {
        pollfd fds[2];
        int count = 0;
        int index[2];
        for (int i = 0; i < 2; ++i) {
            if (streams[i].fd < 0)
                continue;
            fds[count] = {streams[i].fd, POLLIN, 0};
            index[count++] = i;
        }
        if (::poll(fds, nfds_t(count), -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        for (int k = 0; k < count; ++k) {
            if (!(fds[k].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)))
                continue;
            Stream& s = streams[index[k]];
            const ssize_t n = ::read(s.fd, buffer, sizeof buffer);
            if (n > 0) {
                s.into->append(buffer, qsizetype(n));
            } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
                s.fd = -1;
                --open;
            }
        }
    }
}

} // namespace

namespace Shell {

QString decodeOutput(const QByteArray& bytes) {
    QString text = QString::fromUtf8(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

ShellResult runSync(const QString& path, const QStringList& args) {
    const QByteArray program = path.toLocal8Bit();
    if (program.contains('\0'))
        return launchFailure(path, EINVAL);
    std::vector<QByteArray> argBytes;
    argBytes.reserve(std::size_t(args.size()) + 1);
    argBytes.push_back(program);
    for (const QString& a : args)
        argBytes.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& a : argBytes)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    // Close-on-exec, so a command started at the same moment by another thread does not
    // inherit our pipe ends and keep them open.
    FileDescriptor outPipe[2], errPipe[2];
    int p[2];
    if (::pipe2(p, O_CLOEXEC) != 0)
        return launchFailure(path, errno);
    *outPipe[0].out() = p[0];
    *outPipe[1].out() = p[1];
    if (::pipe2(p, O_CLOEXEC) != 0)
        return launchFailure(path, errno);
    *errPipe[0].out() = p[0];
    *errPipe[1].out() = p[1];

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1].get(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1].get(), STDERR_FILENO);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);

    // The command starts with no blocked signals and default handlers, whatever the
    // application's threads have set up for themselves.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int sig : {SIGPIPE, SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGCHLD, SIGUSR1, SIGUSR2, SIGALRM})
        sigaddset(&defaults, sig);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = -1;
    const int rc = ::posix_spawn(&pid, program.constData(), &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    outPipe[1].reset();
    errPipe[1].reset();
    if (rc != 0)
        return launchFailure(path, rc);

    QByteArray out, err;
    drain(outPipe[0].get(), errPipe[0].get(), out, err);

    int wstatus = 0;
    while (::waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
    }
    ShellResult result;
    result.out = decodeOutput(out);
    result.err = decodeOutput(err);
    result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : WIFSIGNALED(wstatus) ? WTERMSIG(wstatus) : -1;
    return result;
}

// g++ 12 mishandles temporaries of class type inside a co_await expression (they are
// released twice), so the future is made in a statement of its own.
QCoro::Task<ShellResult> run(const QString& path, const QStringList& args) {
    QFuture<ShellResult> future = QtConcurrent::run(&shellPool(), runSync, path, args);
    co_return co_await future;
}

QCoro::Task<ShellResult> runAsAdmin(AdminHelper& helper, const QString& command,
                                    const OutputHandler& onOutput, const QString& runId,
                                    StandardInput input) {
    const QString line = command;
    const OutputHandler handler = onOutput;
    const QString id = runId;
    QCoro::Task<bool> ready = helper.ready();
    if (!co_await std::move(ready))
        co_return ShellResult{QString(), QStringLiteral("Cancelled: the admin helper isn't turned on."),
                              -128};
    const std::shared_ptr<HelperConnection> connection = helper.currentConnection();
    QCoro::Task<ShellResult> exchange = helper.exchange(line, connection, handler, id, std::move(input));
    co_return co_await std::move(exchange);
}

QString quote(const QString& value) {
    QString quoted = value;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

} // namespace Shell
