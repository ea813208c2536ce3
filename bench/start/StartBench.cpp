// Start-up as a user waits for it: from starting a program to its first frame,
// offscreen. Each iteration spawns the program with a preloaded library that
// ends it at its first flush to the window system (FirstFrameExit.cpp), so the
// wall time to its exit is the time to that frame.
//   Start/home/plumora        the application, opening on its home window
//   Start/home/qt-one-window  the smallest Qt Widgets program with one window, as the floor
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::string homeFolder() {
    static const std::string home = [] {
        char pattern[] = "/tmp/tessellon-start-XXXXXX";
        const char* made = mkdtemp(pattern);
        return std::string(made ? made : "/tmp");
    }();
    return home;
}

// The process environment with the display, the preload and a private home replaced.
std::vector<std::string> environment() {
    const std::string home = homeFolder();
    const std::vector<std::string> replaced = {
        "QT_QPA_PLATFORM=offscreen",
        std::string("LD_PRELOAD=") + TESSELLON_FIRST_FRAME_EXIT,
        "HOME=" + home,
        "XDG_CONFIG_HOME=" + home + "/config",
        "XDG_DATA_HOME=" + home + "/data",
        "XDG_CACHE_HOME=" + home + "/cache",
    };
    std::vector<std::string> out = replaced;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        const std::string name = entry.substr(0, entry.find('='));
        bool kept = true;
        for (const std::string& r : replaced)
            kept = kept && r.compare(0, name.size() + 1, name + "=") != 0;
        if (kept)
            out.push_back(entry);
    }
    return out;
}

// Runs the program to its first frame; false when it did not end that way within 20 s.
bool runToFirstFrame(const char* program) {
    static const std::vector<std::string> env = environment();
    std::vector<char*> envp;
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(program), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, program, nullptr, nullptr, argv, envp.data()) != 0)
        return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            break;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return false;
        }
        usleep(200);
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// TESSELLON_BENCH_PLUMORA names another build of the application to measure (an earlier one, say).
void start(benchmark::State& state, const char* program) {
    if (program == std::string(TESSELLON_PLUMORA))
        if (const char* other = std::getenv("TESSELLON_BENCH_PLUMORA"))
            program = other;
    for (auto _ : state) {
        if (!runToFirstFrame(program)) {
            state.SkipWithError("the program did not reach its first frame");
            return;
        }
    }
}

} // namespace

BENCHMARK_CAPTURE(start, plumora, TESSELLON_PLUMORA)
    ->Name("Start/home/plumora")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(start, peer, TESSELLON_ONE_WINDOW)
    ->Name("Start/home/qt-one-window")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
