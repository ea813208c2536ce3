// Preloaded into the helper, holds it up right after the first time it could not take a
// connection for want of descriptors: "<TESSELLON_TEST_HOLD>.held" appears (a folder, which
// needs no descriptor), and accept4 returns its failure once "<TESSELLON_TEST_HOLD>.go"
// exists (at most after 20 s). Meanwhile the test can end the shortage.

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool held = false;

void holdUntilLetGo() {
    const char* hold = std::getenv("TESSELLON_TEST_HOLD");
    if (!hold || held)
        return;
    held = true;
    const std::string go = std::string(hold) + ".go";
    ::mkdir((std::string(hold) + ".held").c_str(), 0755);
    const timespec pause{0, 5'000'000};
    for (int waited = 0; waited < 4000 && ::access(go.c_str(), F_OK) != 0; ++waited)
        ::nanosleep(&pause, nullptr);
}

} // namespace

extern "C" int accept4(int fd, sockaddr* address, socklen_t* length, int flags) {
    using Accept = int (*)(int, sockaddr*, socklen_t*, int);
    static const Accept real = reinterpret_cast<Accept>(::dlsym(RTLD_NEXT, "accept4"));
    const int taken = real(fd, address, length, flags);
    if (taken < 0 && (errno == EMFILE || errno == ENFILE)) {
        const int error = errno;
        holdUntilLetGo();
        errno = error;
    }
    return taken;
}
