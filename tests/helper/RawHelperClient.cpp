#include "RawHelperClient.h"

#include <chrono>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using HelperProtocol::Message;

RawHelperClient::~RawHelperClient() {
    close();
}

bool RawHelperClient::connect(const std::string& path) {
    close();
    m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close();
        return false;
    }
    return true;
}

void RawHelperClient::close() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_buffer.clear();
    m_pending.clear();
}

bool RawHelperClient::sendBytes(const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(m_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += std::size_t(n);
    }
    return true;
}

bool RawHelperClient::send(const Message& message) {
    return sendBytes(HelperProtocol::encode(message));
}

std::optional<Message> RawHelperClient::receive(int timeoutMs) {
    if (!m_pending.empty()) {
        Message m = std::move(m_pending.front());
        m_pending.erase(m_pending.begin());
        return m;
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        Message m;
        const auto taken = HelperProtocol::take(m_buffer, HelperProtocol::maxReplyFrame, m);
        if (taken == HelperProtocol::Take::message)
            return m;
        if (taken != HelperProtocol::Take::incomplete || m_fd < 0)
            return std::nullopt;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now())
                .count();
        if (left <= 0)
            return std::nullopt;
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, int(left)) <= 0)
            continue;
        char chunk[65536];
        const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
        if (n <= 0)
            return std::nullopt;
        m_buffer.append(chunk, std::size_t(n));
    }
}

bool RawHelperClient::hangsUp(int timeoutMs, std::vector<Message>* seen) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now())
                .count();
        if (left <= 0)
            return false;
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, int(left)) <= 0)
            continue;
        char chunk[65536];
        const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
        if (n <= 0) {
            m_hangUpError = n < 0 ? errno : 0;
            break;
        }
        m_buffer.append(chunk, std::size_t(n));
    }
    Message m;
    while (HelperProtocol::take(m_buffer, HelperProtocol::maxReplyFrame, m) == HelperProtocol::Take::message)
        if (seen)
            seen->push_back(m);
    return true;
}

std::uint64_t RawHelperClient::startRun(const std::string& command, const std::string& runId,
                                        const std::optional<std::string>& input) {
    const std::uint64_t request = m_next++;
    std::vector<std::string> args{command, runId};
    if (input)
        args.push_back(*input);
    send({HelperProtocol::runMessage, request, std::move(args)});
    return request;
}

RawHelperClient::Run RawHelperClient::finishRun(std::uint64_t request, int timeoutMs) {
    Run run;
    std::vector<Message> others;
    while (auto m = receive(timeoutMs)) {
        if (m->request != request) {
            others.push_back(std::move(*m));
            continue;
        }
        if (m->name == HelperProtocol::outputMessage && m->args.size() == 2) {
            run.chunks.push_back(m->args[0]);
        } else if (m->name == HelperProtocol::replyMessage && m->args.size() == 3) {
            run.replied = true;
            HelperProtocol::parseInt32(m->args[0], run.status);
            run.out = m->args[1];
            run.err = m->args[2];
            break;
        }
    }
    m_pending.insert(m_pending.end(), others.begin(), others.end());
    return run;
}

RawHelperClient::Run RawHelperClient::run(const std::string& command, int timeoutMs) {
    return finishRun(startRun(command, "RUN-" + std::to_string(m_next)), timeoutMs);
}

RawHelperClient::Run RawHelperClient::runWithInput(const std::string& command, const std::string& input) {
    return finishRun(startRun(command, "RUN-" + std::to_string(m_next), input));
}

std::optional<std::string> RawHelperClient::version() {
    const std::uint64_t request = m_next++;
    send({HelperProtocol::versionMessage, request, {}});
    while (auto m = receive())
        if (m->request == request && m->name == HelperProtocol::replyMessage && m->args.size() == 1)
            return m->args[0];
    return std::nullopt;
}

std::optional<int> RawHelperClient::cancelAll() {
    return requestCount(HelperProtocol::cancelAllMessage, {});
}

std::optional<int> RawHelperClient::cancel(const std::string& runId) {
    return requestCount(HelperProtocol::cancelMessage, {runId});
}

std::optional<int> RawHelperClient::requestCount(const char* message, std::vector<std::string> args) {
    const std::uint64_t request = m_next++;
    send({message, request, std::move(args)});
    std::vector<Message> others;
    std::optional<int> count;
    while (auto m = receive()) {
        if (m->request == request && m->name == HelperProtocol::replyMessage && m->args.size() == 1) {
            std::int32_t v = 0;
            HelperProtocol::parseInt32(m->args[0], v);
            count = v;
            break;
        }
        others.push_back(std::move(*m));
    }
    m_pending.insert(m_pending.end(), others.begin(), others.end());
    return count;
}
