#pragma once

#include <string>

// A gate that commands under test wait at until the test opens it, so a test orders what a
// command does against what it checks instead of sleeping: `waitHere()` is a shell command
// that blocks on the lock this object holds on a file of its own in `folder`. Once open it
// stays open.
class CommandGate {
public:
    explicit CommandGate(const std::string& folder);
    CommandGate(const CommandGate&) = delete;
    CommandGate& operator=(const CommandGate&) = delete;
    ~CommandGate();

    std::string waitHere() const { return "flock -s " + m_path + " true"; }
    // How many commands wait at the gate now.
    int waiting() const;
    void open();

private:
    std::string m_path;
    int m_fd = -1;
};
