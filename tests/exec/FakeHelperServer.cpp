#include "FakeHelperServer.h"

#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

FakeHelperServer::FakeHelperServer(std::string socketPath, Script script)
    : m_path(std::move(socketPath)), m_script(std::move(script)) {
    ::unlink(m_path.c_str());
    m_listenFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, m_path.c_str(), sizeof address.sun_path - 1);
    ::bind(m_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(m_listenFd, 4);
    ::pipe2(m_wakeFd, O_CLOEXEC);
    m_thread = std::thread([this] { serve(); });
}

FakeHelperServer::~FakeHelperServer() {
    ::write(m_wakeFd[1], "x", 1);
    m_thread.join();
    ::close(m_listenFd);
    ::close(m_wakeFd[0]);
    ::close(m_wakeFd[1]);
    ::unlink(m_path.c_str());
}

void FakeHelperServer::serve() {
    int fd = -1;
    std::string inbox;
    for (;;) {
        pollfd fds[2] = {{m_wakeFd[0], POLLIN, 0}, {fd >= 0 ? fd : m_listenFd, POLLIN, 0}};
        if (::poll(fds, 2, -1) <= 0)
            continue;
        if (fds[0].revents)
            break;
        if (fd < 0) {
            fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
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
            m_script(
                m, [fd](const std::string& bytes) { ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL); });
    }
    if (fd >= 0)
        ::close(fd);
}
