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
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close();
        return false;
    }
    return true;
}

void RawHelperClient::close() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    buffer_.clear();
    pending_.clear();
}

bool RawHelperClient::sendBytes(const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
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
    if (!pending_.empty()) {
        Message m = std::move(pending_.front());
        pending_.erase(pending_.begin());
        return m;
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        Message m;
        const auto taken = HelperProtocol::take(buffer_, HelperProtocol::maxReplyFrame, m);
        if (taken == HelperProtocol::Take::message)
            return m;
        if (taken != HelperProtocol::Take::incomplete || fd_ < 0)
            return std::nullopt;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now())
                .count();
        if (left <= 0)
            return std::nullopt;
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, int(left)) <= 0)
            continue;
        char chunk[65536];
        const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
        if (n <= 0)
            return std::nullopt;
        buffer_.append(chunk, std::size_t(n));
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
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, int(left)) <= 0)
            continue;
        char chunk[65536];
        const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
        if (n <= 0)
            break;
        buffer_.append(chunk, std::size_t(n));
    }
    Message m;
    while (HelperProtocol::take(buffer_, HelperProtocol::maxReplyFrame, m) == HelperProtocol::Take::message)
        if (seen)
            seen->push_back(m);
    return true;
}

std::uint64_t RawHelperClient::startRun(const std::string& command, const std::string& runId) {
    const std::uint64_t request = next_++;
    send({HelperProtocol::runMessage, request, {command, runId}});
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
    pending_.insert(pending_.end(), others.begin(), others.end());
    return run;
}

RawHelperClient::Run RawHelperClient::run(const std::string& command, int timeoutMs) {
    return finishRun(startRun(command, "RUN-" + std::to_string(next_)), timeoutMs);
}

std::optional<std::string> RawHelperClient::version() {
    const std::uint64_t request = next_++;
    send({HelperProtocol::versionMessage, request, {}});
    while (auto m = receive())
        if (m->request == request && m->name == HelperProtocol::replyMessage && m->args.size() == 1)
            return m->args[0];
    return std::nullopt;
}

std::optional<int> RawHelperClient::cancelAll() {
    const std::uint64_t request = next_++;
    send({HelperProtocol::cancelAllMessage, request, {}});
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
    pending_.insert(pending_.end(), others.begin(), others.end());
    return count;
}
