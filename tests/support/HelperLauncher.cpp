#include "support/HelperLauncher.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

// The socket file appears at bind(), a moment before listen(); a connection in between is
// refused. /proc/net/unix tells when the socket accepts connections, without connecting
// (which would start the helper).
bool isListening(const std::string& path) {
    FILE* f = std::fopen("/proc/net/unix", "r");
    if (!f)
        return false;
    char line[4096];
    bool listening = false;
    while (!listening && std::fgets(line, sizeof line, f)) {
        unsigned long flags = 0;
        char found[4096] = {};
        if (std::sscanf(line, "%*s %*s %*s %lx %*s %*s %*s %4095s", &flags, found) == 2 && path == found)
            listening = (flags & 0x10000) != 0;
    }
    std::fclose(f);
    return listening;
}

} // namespace

HelperLauncher::HelperLauncher(std::string helper, std::string socketPath,
                               std::vector<std::string> environment)
    : m_helper(std::move(helper)), m_socket(std::move(socketPath)), m_environment(std::move(environment)) {}

HelperLauncher::~HelperLauncher() {
    stop();
}

std::string HelperLauncher::socketActivateTool() {
    for (const char* p : {"/usr/bin/systemd-socket-activate", "/lib/systemd/systemd-socket-activate",
                          "/usr/lib/systemd/systemd-socket-activate"})
        if (::access(p, X_OK) == 0)
            return p;
    return {};
}

std::string HelperLauncher::unavailableReason() {
    if (::geteuid() != 0)
        return "the helper serves only root; run the tests as root (CI does)";
    if (socketActivateTool().empty())
        return "systemd-socket-activate (package systemd) is not installed";
    return {};
}

std::string HelperLauncher::freshSocketPath(const std::string& folder) {
    static std::atomic<int> counter{0};
    ::mkdir(folder.c_str(), 0755);
    ::chmod(folder.c_str(), 0755);
    return folder + "/t" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".sock";
}

int HelperLauncher::processesRunning(const std::vector<std::string>& argv) {
    std::string wanted;
    for (const std::string& a : argv)
        wanted += a + '\0';
    int found = 0;
    if (DIR* proc = ::opendir("/proc")) {
        while (dirent* e = ::readdir(proc)) {
            if (e->d_name[0] < '1' || e->d_name[0] > '9')
                continue;
            std::ifstream cmdline(std::string("/proc/") + e->d_name + "/cmdline", std::ios::binary);
            std::stringstream s;
            s << cmdline.rdbuf();
            if (s.str() == wanted)
                ++found;
        }
        ::closedir(proc);
    }
    return found;
}

std::vector<pid_t> HelperLauncher::descendantsOf(pid_t root) {
    std::multimap<pid_t, pid_t> children;
    if (DIR* proc = ::opendir("/proc")) {
        while (dirent* e = ::readdir(proc)) {
            const long pid = std::strtol(e->d_name, nullptr, 10);
            if (pid <= 0)
                continue;
            char path[64], buffer[512];
            std::snprintf(path, sizeof path, "/proc/%ld/stat", pid);
            const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                continue;
            const ssize_t n = ::read(fd, buffer, sizeof buffer - 1);
            ::close(fd);
            if (n <= 0)
                continue;
            buffer[n] = '\0';
            const char* close = std::strrchr(buffer, ')');
            char state;
            int ppid;
            if (close && std::sscanf(close + 2, "%c %d", &state, &ppid) == 2)
                children.emplace(pid_t(ppid), pid_t(pid));
        }
        ::closedir(proc);
    }
    std::vector<pid_t> out;
    std::vector<pid_t> todo{root};
    while (!todo.empty()) {
        const pid_t p = todo.back();
        todo.pop_back();
        const auto range = children.equal_range(p);
        for (auto it = range.first; it != range.second; ++it) {
            out.push_back(it->second);
            todo.push_back(it->second);
        }
    }
    return out;
}

bool HelperLauncher::start(std::string* error) {
    auto fail = [error](const std::string& why) {
        if (error)
            *error = why;
        return false;
    };
    const std::string tool = socketActivateTool();
    if (tool.empty())
        return fail("systemd-socket-activate is not installed");
    ::unlink(m_socket.c_str());
    std::vector<std::string> args{tool, "-l", m_socket};
    for (const std::string& e : m_environment) {
        args.push_back("-E");
        args.push_back(e);
    }
    args.push_back(m_helper);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (!m_logPath.empty())
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, m_logPath.c_str(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    const int rc = ::posix_spawn(&m_pid, tool.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return fail(std::string("cannot start ") + tool + ": " + std::strerror(rc));
    m_reaped = false;
    for (int i = 0; i < 1000; ++i) {
        if (isListening(m_socket))
            return true;
        if (!running())
            return fail("systemd-socket-activate ended before listening");
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    stop();
    return fail("the helper's socket did not appear");
}

bool HelperLauncher::running() {
    if (m_reaped)
        return false;
    int status = 0;
    if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
        m_reaped = true;
        return false;
    }
    return true;
}

bool HelperLauncher::waitForExit(std::chrono::milliseconds timeout, int* status) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!m_reaped) {
        int s = 0;
        const pid_t r = ::waitpid(m_pid, &s, WNOHANG);
        if (r == m_pid || (r < 0 && errno == ECHILD)) {
            m_reaped = true;
            if (status)
                *status = s;
            break;
        }
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void HelperLauncher::stop() {
    if (!m_reaped) {
        // The helper is frozen first, so it cannot answer for a command that dies before it
        // (a test of a helper gone mid-command would see that answer); then the leftover
        // commands, while they can still be found below it.
        ::kill(m_pid, SIGSTOP);
        for (pid_t p : descendantsOf(m_pid))
            ::kill(p, SIGKILL);
        ::kill(m_pid, SIGKILL);
        while (::waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        m_reaped = true;
    }
    ::unlink(m_socket.c_str());
}
