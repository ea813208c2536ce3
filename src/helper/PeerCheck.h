#pragma once

#include <optional>
#include <string>
#include <sys/types.h>

// Who may talk to the root helper: stands in for the code-signing requirement. A peer is
// served only when its uid is 0 or a member of the admin group, the executable it runs is
// exactly the installed application, owned by root and writable by nobody else, it was
// started without any dynamic-loader variable and no process is tracing it.
namespace PeerCheck {

struct Policy {
    std::string appPath;
    std::string adminGroup;
};

struct Verdict {
    bool accepted = false;
    std::string reason; // why a peer was refused, for the log
};

// Checks the peer of a connected Unix-domain socket before anything is read from it.
Verdict check(int socketFd, const Policy& policy);

bool uidInGroup(uid_t uid, const std::string& group);

// The name of the first dynamic-loader variable ("LD_…") in a NUL-separated environment
// (as /proc/<pid>/environ holds it), or empty when there is none.
std::string loaderVariable(const std::string& environment);

// The tracer's process number from the text of /proc/<pid>/status (0: not traced), or
// none when the text has no readable TracerPid line.
std::optional<long> tracerOf(const std::string& status);

// Whether `path` is a regular file owned by root and not writable by group or others.
bool isTrustedExecutable(const std::string& path, std::string& reason);

// Whether `path` is a folder owned by root and not writable by group or others.
bool isTrustedDirectory(const std::string& path, std::string& reason);

} // namespace PeerCheck
