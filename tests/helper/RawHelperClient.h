#pragma once

#include "helper/HelperProtocol.h"

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

// A bare client of the helper's socket that speaks the wire form directly, so tests can
// send what the application never would.
class RawHelperClient {
public:
    RawHelperClient() = default;
    RawHelperClient(const RawHelperClient&) = delete;
    RawHelperClient& operator=(const RawHelperClient&) = delete;
    ~RawHelperClient();

    bool connect(const std::string& socketPath);
    int fd() const { return m_fd; }
    void close();
    bool sendBytes(const std::string& bytes);
    bool send(const HelperProtocol::Message& message);
    // The next message, or none after `timeoutMs` or when the helper hung up.
    std::optional<HelperProtocol::Message> receive(int timeoutMs = 10000);
    // Whether the helper closes the connection within `timeoutMs` (messages before that are
    // collected in `seen`).
    bool hangsUp(int timeoutMs, std::vector<HelperProtocol::Message>* seen = nullptr);
    // After hangsUp: whether the helper closed the connection with what was sent still
    // unread (the kernel then resets it), so nothing sent was ever seen by the helper.
    bool hungUpUnread() const { return m_hangUpError == ECONNRESET; }

    struct Run {
        bool replied = false;
        int status = 0;
        std::string out;
        std::string err;
        std::vector<std::string> chunks;
    };
    // With `input`, the run's standard input goes along; without, the request is as old
    // clients send it.
    std::uint64_t startRun(const std::string& command, const std::string& runId,
                           const std::optional<std::string>& input = std::nullopt);
    // Collects the chunks and the reply of one run request.
    Run finishRun(std::uint64_t request, int timeoutMs = 20000);
    Run run(const std::string& command, int timeoutMs = 20000);
    Run runWithInput(const std::string& command, const std::string& input);
    std::optional<std::string> version();
    std::optional<int> cancelAll();
    // Stops the command of one run only; the count the helper answers.
    std::optional<int> cancel(const std::string& runId);

private:
    int m_fd = -1;
    int m_hangUpError = 0;
    std::string m_buffer;
    std::uint64_t m_next = 1;
    std::vector<HelperProtocol::Message> m_pending;

    std::optional<int> requestCount(const char* message, std::vector<std::string> args);
};
