#include "FakeHelperServer.h"

#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

FakeHelperServer::FakeHelperServer(std::string socketPath, Script script)
    : path_(std::move(socketPath)), script_(std::move(script)) {
    ::unlink(path_.c_str());
    listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path_.c_str(), sizeof address.sun_path - 1);
    ::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listenFd_, 4);
    ::pipe2(wakeFd_, O_CLOEXEC);
    thread_ = std::thread([this] { serve(); });
}

FakeHelperServer::~FakeHelperServer() {
    ::write(wakeFd_[1], "x", 1);
    thread_.join();
    ::close(listenFd_);
    ::close(wakeFd_[0]);
    ::close(wakeFd_[1]);
    ::unlink(path_.c_str());
}

void FakeHelperServer::serve() {
    int fd = -1;
    std::string inbox;
    for (;;) {
        pollfd fds[2] = {{wakeFd_[0], POLLIN, 0}, {fd >= 0 ? fd : listenFd_, POLLIN, 0}};
        if (::poll(fds, 2, -1) <= 0)
            continue;
        if (fds[0].revents)
            break;
        if (fd < 0) {
            fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
            continue;
        }
        char buffer[65536];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        inbox.append(buffer, std::size_t(n));
        HelperProtocol::Message m;
        while (HelperProtocol::take(inbox, HelperProtocol::maxRequestFrame, m) ==
               HelperProtocol::Take::message)
            script_(m,
                    [fd](const std::string& bytes) { ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL); });
    }
    if (fd >= 0)
        ::close(fd);
}
