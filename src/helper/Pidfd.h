#pragma once

// Process file descriptors through the system calls themselves: glibc 2.36 declares
// its wrappers without C linkage for C++.

#include <csignal>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

namespace Pidfd {

inline int open(pid_t pid) {
    return int(::syscall(SYS_pidfd_open, pid, 0u));
}

inline int sendSignal(int pidfd, int signal) {
    return int(::syscall(SYS_pidfd_send_signal, pidfd, signal, nullptr, 0u));
}

} // namespace Pidfd
