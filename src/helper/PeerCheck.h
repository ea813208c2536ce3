#pragma once

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// Who may talk to the root helper: stands in for the code-signing requirement. A peer is
// served only when its uid is 0 or a member of the admin group, the executable it runs is
// exactly the installed application, owned by root and writable by nobody else, it was
// started without any dynamic-loader variable, no process is tracing it, and all the code
// and every ELF object the kernel shows mapped into it come unchanged from files held to the
// executable's rule. The process checked is the one that connected: the kernel names it
// where it can, elsewhere it must hold the other end of the connection and have started
// before the check began. This closes the cheap ways of running other code in the application; it
// cannot prove that a process its user started runs only its own code and data.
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

// When a process started, in clock ticks since boot, from the text of /proc/<pid>/stat, or
// none when the text has no such field.
std::optional<unsigned long long> startTicksOf(const std::string& stat);

// The inode of the socket at the other end of the connected Unix-domain socket `socketFd`
// (as the kernel's socket table tells it), or none with `error` set.
std::optional<ino_t> peerSocketInode(int socketFd, std::string& error);

// Whether the process `procDir` shows holds the socket `inode` among its descriptors.
bool holdsSocket(const std::string& procDir, ino_t inode);

// One mapping of /proc/<pid>/maps or /proc/<pid>/smaps.
struct Mapping {
    std::string range; // "start-end" in hex: its name in /proc/<pid>/map_files
    unsigned long long start = 0, end = 0;
    unsigned long long offset = 0; // in the mapped file
    bool writable = false;
    bool executable = false;
    dev_t device = 0;
    ino_t inode = 0;
    std::string path; // as the kernel shows it: empty for anonymous memory, "[vdso]" and the like
    // What smaps counts as the mapping's anonymous and swapped-out pages: for a file
    // mapping, pages written since they were read from the file (private copies).
    unsigned long long copiedKiB = 0;
};

// The mappings of a maps or smaps text, or none when a line cannot be read.
std::optional<std::vector<Mapping>> mappingsOf(const std::string& maps);

// Why `mapping` is not what the helper can trust in a peer, or empty when it is. Executable
// memory must map a file (only the kernel's own [vdso] and [vsyscall] may map none), must
// not be writable, must hold only its file's pages, and the mapped file must pass the rule
// for the executable. Any other mapping of an ELF object (found by its magic) must pass
// that rule too, and may hold changed pages only where the object's writable segments
// lie; other data files may belong to anyone. The file is read as `procDir`/
// map_files holds it (found by its device and inode where that cannot be opened).
std::string untrustedMapping(const std::string& procDir, const Mapping& mapping);

// Whether `path` is a regular file owned by root and not writable by group or others.
bool isTrustedExecutable(const std::string& path, std::string& reason);

// Whether `path` is a folder owned by root and not writable by group or others.
bool isTrustedDirectory(const std::string& path, std::string& reason);

} // namespace PeerCheck
