#include "support/CommandGate.h"

#include <gtest/gtest.h>

#include "support/HelperLauncher.h"

#include <atomic>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

CommandGate::CommandGate(const std::string& folder) {
    static std::atomic<int> made{0};
    m_path = folder + "/gate-" + std::to_string(::getpid()) + "-" + std::to_string(++made);
    m_fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    EXPECT_EQ(::flock(m_fd, LOCK_EX), 0) << m_path;
}

CommandGate::~CommandGate() {
    open();
    ::unlink(m_path.c_str());
}

int CommandGate::waiting() const {
    return HelperLauncher::processesRunning({"flock", "-s", m_path, "true"});
}

void CommandGate::open() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}
