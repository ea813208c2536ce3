// A loopback HTTP server that runs as a process of its own, so it writes as fast as the
// kernel takes its bytes whatever the client's process is doing: "flood_process serve
// <[moved-]chunked|close> <total bytes, -1 for no end> [token path...]" prints its port on the
// first line and serves until it is killed; every answer but a token is one body of
// blanks. "flood_process spin" keeps one processor busy until it is killed.
#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

bool sendAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

bool sendAll(int fd, const std::string& text) {
    return sendAll(fd, text.data(), text.size());
}

// One request's head and body (by its Content-Length), or an empty path when the
// connection ended first.
std::string readRequest(int fd, std::string& pending) {
    for (;;) {
        const size_t end = pending.find("\r\n\r\n");
        if (end != std::string::npos) {
            size_t length = 0;
            std::string head = pending.substr(0, end);
            for (char& c : head)
                c = char(std::tolower(static_cast<unsigned char>(c)));
            const size_t field = head.find("\ncontent-length:");
            if (field != std::string::npos)
                length = std::strtoul(head.c_str() + field + 16, nullptr, 10);
            if (pending.size() >= end + 4 + length) {
                const size_t space = pending.find(' ');
                const size_t pathEnd = pending.find_first_of(" ?", space + 1);
                std::string path = pending.substr(space + 1, pathEnd - space - 1);
                pending.erase(0, end + 4 + length);
                return path;
            }
        }
        char buffer[16 * 1024];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            return {};
        pending.append(buffer, size_t(n));
    }
}

void serve(int fd, bool chunked, bool redirect, long long total, const std::vector<std::string>& tokenPaths) {
    std::string pending;
    for (;;) {
        const std::string path = readRequest(fd, pending);
        if (path.empty())
            break;
        bool token = false;
        for (const std::string& p : tokenPaths)
            token = token || p == path;
        if (token) {
            const std::string body = R"({"access_token":"flood-token","expires_in":3600})";
            if (!sendAll(fd, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                                 std::to_string(body.size()) + "\r\n\r\n" + body))
                break;
            continue;
        }
        const std::string there = "/there";
        if (redirect && (path.size() < there.size() ||
                         path.compare(path.size() - there.size(), there.size(), there) != 0)) {
            if (!sendAll(fd, "HTTP/1.1 307 Temporary Redirect\r\nLocation: " + path + there +
                                 "\r\nContent-Length: 0\r\n\r\n"))
                break;
            continue;
        }
        std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n";
        head += chunked ? "Transfer-Encoding: chunked\r\n\r\n" : "Connection: close\r\n\r\n";
        if (!sendAll(fd, head))
            break;
        constexpr size_t piece = 64 * 1024;
        std::string chunk;
        if (chunked) {
            char size[32];
            std::snprintf(size, sizeof size, "%zx\r\n", piece);
            chunk = size;
        }
        chunk += std::string(piece, ' ');
        if (chunked)
            chunk += "\r\n";
        for (long long sent = 0; total < 0 || sent < total; sent += piece)
            if (!sendAll(fd, chunk))
                break;
        if (chunked)
            sendAll(fd, "0\r\n\r\n");
        break;
    }
    ::close(fd);
}

int serveMain(int argc, char** argv) {
    if (argc < 4)
        return 2;
    // "moved-chunked", "moved-close": every answer but a token first redirects to the same
    // path with "/there" added, on the same connection.
    const std::string body = argv[2];
    const bool redirect = body.rfind("moved-", 0) == 0;
    const bool chunked = body.find("chunked") != std::string::npos;
    const long long total = std::atoll(argv[3]);
    const std::vector<std::string> tokenPaths(argv + 4, argv + argc);
    std::signal(SIGPIPE, SIG_IGN);

    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, 64) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return 1;
    std::printf("%d\n", ntohs(address.sin_port));
    std::fflush(stdout);
    for (;;) {
        const int fd = ::accept(listener, nullptr, nullptr);
        if (fd < 0)
            continue;
        std::thread(serve, fd, chunked, redirect, total, tokenPaths).detach();
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "spin") == 0) {
        volatile unsigned long long n = 0;
        for (;;)
            n = n + 1;
    }
    if (argc >= 2 && std::strcmp(argv[1], "serve") == 0) {
        // The client's test may hold its own threads to one processor; the server takes
        // any, so that it is never what keeps the answer from coming.
        cpu_set_t all;
        CPU_ZERO(&all);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            CPU_SET(cpu, &all);
        sched_setaffinity(0, sizeof all, &all);
        return serveMain(argc, argv);
    }
    return 2;
}
