#pragma once

#include "helper/HelperProtocol.h"

#include <functional>
#include <string>
#include <thread>

// A stand-in helper on a thread of the test process (so its peer is root, as the client
// demands): accepts one connection and hands every request to `script`, which answers
// through `send` as it likes, misbehaving included.
class FakeHelperServer {
public:
    using Send = std::function<void(const std::string& bytes)>;
    using Script = std::function<void(const HelperProtocol::Message& request, const Send& send)>;

    FakeHelperServer(std::string socketPath, Script script);
    ~FakeHelperServer();
    const std::string& socketPath() const { return m_path; }

private:
    void serve();

    std::string m_path;
    Script m_script;
    int m_listenFd = -1;
    int m_wakeFd[2] = {-1, -1};
    std::thread m_thread;
};
