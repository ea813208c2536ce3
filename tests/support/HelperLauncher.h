#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

// Starts a test build of the root helper the way systemd would, with
// `systemd-socket-activate -l <socket> <helper>`: the helper itself starts on the first
// connection. Stopping kills the helper and every process it left, so no test leaves
// anything behind.
class HelperLauncher {
public:
    // `environment` entries ("NAME=value") are given to the helper's own environment.
    HelperLauncher(std::string helper, std::string socketPath, std::vector<std::string> environment = {});
    HelperLauncher(const HelperLauncher&) = delete;
    HelperLauncher& operator=(const HelperLauncher&) = delete;
    ~HelperLauncher();

    // The helper's log (its standard error) goes to this file from the next start on,
    // instead of the test's own.
    void logTo(std::string path) { m_logPath = std::move(path); }
    bool start(std::string* error = nullptr);
    void stop();
    // Whether the helper ended within `timeout`; its wait status goes to `status`.
    bool waitForExit(std::chrono::milliseconds timeout, int* status = nullptr);
    bool running();
    pid_t pid() const { return m_pid; }
    const std::string& socketPath() const { return m_socket; }

    // Why the real helper cannot be tried here (it serves only root, and is started by
    // systemd-socket-activate), or empty when it can.
    static std::string unavailableReason();
    // The systemd-socket-activate program, or empty when it is not installed.
    static std::string socketActivateTool();
    // A socket path in `folder` no other test process uses; creates the folder (0755).
    static std::string freshSocketPath(const std::string& folder);
    // Every descendant of `pid`, read from /proc.
    static std::vector<pid_t> descendantsOf(pid_t pid);
    // How many processes have exactly `argv` as their command line (zombies have none).
    static int processesRunning(const std::vector<std::string>& argv);

private:
    std::string m_helper;
    std::string m_socket;
    std::vector<std::string> m_environment;
    std::string m_logPath;
    pid_t m_pid = -1;
    bool m_reaped = true;
};
