// com.brisvale.Plumora.Helper: the root daemon that runs the application's root commands.
// systemd starts it on the first connection to its socket unit and hands it the
// listening socket; it exits by itself when it has been idle for a while.

#include "helper/HelperConfig.h"
#include "helper/HelperServer.h"
#include "helper/PeerCheck.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr int firstListenFd = 3;

int refuse(const std::string& why) {
    std::fprintf(stderr, "%s: %s\n", HelperProtocol::serviceName, why.c_str());
    return 1;
}

// The socket systemd passed must be ours: a listening Unix stream socket inside the
// helper's folder, which only root can change.
bool checkListener(int fd, std::string& why) {
    int type = 0, listening = 0;
    socklen_t len = sizeof type;
    if (::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &len) != 0 || type != SOCK_STREAM) {
        why = "the passed descriptor is not a stream socket";
        return false;
    }
    len = sizeof listening;
    if (::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &len) != 0 || !listening) {
        why = "the passed socket is not listening";
        return false;
    }
    sockaddr_un address{};
    len = sizeof address;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &len) != 0 ||
        address.sun_family != AF_UNIX || address.sun_path[0] == '\0') {
        why = "the passed socket is not a Unix-domain socket with a path";
        return false;
    }
    const std::string path(address.sun_path);
    const std::string folder = path.substr(0, path.find_last_of('/'));
    if (folder != HelperConfig::socketDirectory) {
        why = "the socket " + path + " is not inside " + HelperConfig::socketDirectory;
        return false;
    }
    return PeerCheck::isTrustedDirectory(folder, why);
}

} // namespace

int main() {
    std::signal(SIGPIPE, SIG_IGN);
    const char* listenPid = std::getenv("LISTEN_PID");
    const char* listenFds = std::getenv("LISTEN_FDS");
    if (!listenPid || !listenFds || std::strtol(listenPid, nullptr, 10) != long(::getpid()) ||
        std::strtol(listenFds, nullptr, 10) < 1)
        return refuse("must be started by systemd through its socket unit");
    ::unsetenv("LISTEN_PID");
    ::unsetenv("LISTEN_FDS");
    ::unsetenv("LISTEN_FDNAMES");

    std::string why;
    if (!checkListener(firstListenFd, why))
        return refuse(why);
    ::fcntl(firstListenFd, F_SETFD, FD_CLOEXEC);
    ::fcntl(firstListenFd, F_SETFL, ::fcntl(firstListenFd, F_GETFL) | O_NONBLOCK);

    HelperServer server(firstListenFd, {{HelperConfig::appPath, HelperConfig::adminGroup},
                                        std::chrono::milliseconds(HelperConfig::idleMilliseconds),
                                        std::chrono::milliseconds(HelperConfig::killGraceMilliseconds),
                                        HelperConfig::outputCap,
                                        HelperConfig::version,
                                        std::chrono::milliseconds(HelperConfig::frameMilliseconds),
                                        HelperConfig::maxRunsPerConnection,
                                        HelperConfig::maxRuns});
    return server.run();
}
