// Preloaded into the helper, makes its sockets behave as on a kernel before Linux 6.5: the
// connecting process's pidfd (SO_PEERPIDFD) is not there. With TESSELLON_TEST_HOLD set to a
// path, the first look at a peer's credentials is also held up: "<path>.held" appears, and
// the helper goes on once "<path>.go" exists (at most after 20 s).

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

#ifndef SO_PEERPIDFD
#define SO_PEERPIDFD 77
#endif

namespace {

bool exists(const std::string& path) {
    return ::access(path.c_str(), F_OK) == 0;
}

void holdUntilLetGo() {
    const char* hold = std::getenv("TESSELLON_TEST_HOLD");
    if (!hold || exists(std::string(hold) + ".go"))
        return;
    const int held = ::open((std::string(hold) + ".held").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (held >= 0)
        ::close(held);
    const timespec pause{0, 5'000'000};
    for (int waited = 0; waited < 4000 && !exists(std::string(hold) + ".go"); ++waited)
        ::nanosleep(&pause, nullptr);
}

} // namespace

extern "C" int getsockopt(int fd, int level, int name, void* value, socklen_t* length) {
    if (level == SOL_SOCKET && name == SO_PEERPIDFD) {
        errno = ENOPROTOOPT;
        return -1;
    }
    using Real = int (*)(int, int, int, void*, socklen_t*);
    static const Real real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "getsockopt"));
    const int rc = real(fd, level, name, value, length);
    if (level == SOL_SOCKET && name == SO_PEERCRED && rc == 0)
        holdUntilLetGo();
    return rc;
}
