// Start-up as a user waits for it: from starting a program to the first frame of
// the window the user waits for, offscreen. Each iteration spawns the program with
// a preloaded library that ends it at that window's first flush to the window
// system (FirstFrameExit.cpp), so the wall time to its exit is the time to that frame.
//   Start/home/plumora          the application, opening on its home window
//   Start/home/qt-one-window    the smallest Qt Widgets program with one window, as the floor
//   Start/tools/plumora         the application set to start in the tools, to the tools window
//   Start/project/<actions>     the application given a project file of that many enrollment
//                               actions on its command line, to the project window
//   Start/projectHome/<actions> the same, to the home window, which no project holds back
//   Start/edits/<actions>       the project window, then 1,000 keys typed into the Label field of
//                               its first action, each to its next frame
//   Start/hugeLabel             the project window of a project whose first action's label is
//                               10 MB of words (a paste gone wrong), to its first frame
//   Start/hugeChecklist         the project window of a Setup Checklist of 100,000 steps, shown,
//                               to its first frame
// Every case reports the program's peak resident memory (peakMB); the project cases also the
// size of the file (fileBytes) and the time this process takes to decode it into a project
// model (decodeMs), which the project window cannot start before.
#include "../BenchInputs.h"

#include "catalog_io/ProjectDocument.h"
#include "model/ProjectModel.h"

#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace {

const std::string& scratch() {
    static const std::string folder = [] {
        char pattern[] = "/tmp/tessellon-start-XXXXXX";
        const char* made = mkdtemp(pattern);
        return std::string(made ? made : "/tmp");
    }();
    return folder;
}

// One home per case, so one case's user defaults (recent projects, start in) never reach another.
std::string homeFolder(const std::string& name) {
    const std::string home = scratch() + "/" + name;
    mkdir(home.c_str(), 0700);
    return home;
}

void writeFile(const std::string& path, const QByteArray& bytes) {
    QFile file(QString::fromStdString(path));
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// The user defaults of a home set to start in the tools.
void startInTools(const std::string& home) {
    mkdir((home + "/config").c_str(), 0700);
    mkdir((home + "/config/Tessellon").c_str(), 0700);
    writeFile(home + "/config/Tessellon/com.brisvale.Plumora.plist",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
              "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
              "<plist version=\"1.0\">\n<dict>\n\t<key>startIn</key>\n\t<string>tools</string>\n</dict>\n"
              "</plist>\n");
}

struct ProjectFile {
    std::string path;
    double bytes = 0;
    double decodeMs = 0;
};

// A saved project of that many actions, and the median time of reading it into a model.
const ProjectFile& projectFile(int actions) {
    static std::map<int, ProjectFile> made;
    auto it = made.find(actions);
    if (it != made.end())
        return it->second;
    ProjectModel source;
    source.setSetupManager(benchConfiguration(actions).dict());
    const QByteArray bytes = ProjectDocument::save(source);
    ProjectFile file;
    file.path = scratch() + "/project-" + std::to_string(actions) + ".plumora";
    writeFile(file.path, bytes);
    file.bytes = double(bytes.size());
    std::vector<double> times;
    for (int i = 0; i < 7; ++i) {
        QElapsedTimer timer;
        timer.start();
        benchmark::DoNotOptimize(ProjectDocument::open(bytes));
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    file.decodeMs = times[times.size() / 2];
    return made.emplace(actions, file).first->second;
}

// The projects a huge input makes: one action labelled with 10 MB of words, or a Setup
// Checklist of 100,000 steps, the one shown.
const ProjectFile& hugeProjectFile(const std::string& kind) {
    static std::map<std::string, ProjectFile> made;
    auto it = made.find(kind);
    if (it != made.end())
        return it->second;
    ProjectModel source;
    if (kind == "label") {
        ConfigDict config = benchConfiguration(20).dict();
        ConfigArray actions = config.value(QStringLiteral("enrollmentActions"))->array();
        ConfigDict first = actions[0].dict();
        first.insert(QStringLiteral("label"),
                     ConfigValue(QStringLiteral("Install the app ").repeated(655'360)));
        actions[0] = ConfigValue(first);
        config.insert(QStringLiteral("enrollmentActions"), ConfigValue(actions));
        source.setSetupManager(config);
    } else {
        ConfigArray steps;
        steps.reserve(100'000);
        for (int i = 0; i < 100'000; ++i)
            steps.append(ConfigValue(ConfigDict{
                {QStringLiteral("kind"), ConfigValue(QStringLiteral("message"))},
                {QStringLiteral("identifier"), ConfigValue(QStringLiteral("step-%1").arg(i))},
                {QStringLiteral("title"), ConfigValue(QStringLiteral("Step %1 of the long list").arg(i))},
                {QStringLiteral("message"),
                 ConfigValue(
                     QStringLiteral("Read this before you go on to the next one, step %1.").arg(i))}}));
        ConfigDict config;
        config.insert(QStringLiteral("title"), ConfigValue(QStringLiteral("A long checklist")));
        config.insert(QStringLiteral("steps"), ConfigValue(steps));
        source.setSetupChecklist(config);
        source.setActiveTab(ProductTab::setupChecklist);
    }
    const QByteArray bytes = ProjectDocument::save(source);
    ProjectFile file;
    file.path = scratch() + "/huge-" + kind + ".plumora";
    writeFile(file.path, bytes);
    file.bytes = double(bytes.size());
    QElapsedTimer timer;
    timer.start();
    benchmark::DoNotOptimize(ProjectDocument::open(bytes));
    file.decodeMs = double(timer.nsecsElapsed()) / 1e6;
    return made.emplace(kind, file).first->second;
}

struct Run {
    std::string program;
    std::vector<std::string> arguments;
    std::string home;
    std::vector<std::string> variables; // NAME=value, for the preloaded library
    int timeoutSeconds = 20;
};

// The process environment with the display, the preload and a private home replaced.
std::vector<std::string> environment(const Run& run) {
    std::vector<std::string> replaced = {
        "QT_QPA_PLATFORM=offscreen",
        std::string("LD_PRELOAD=") + TESSELLON_FIRST_FRAME_EXIT,
        "HOME=" + run.home,
        "XDG_CONFIG_HOME=" + run.home + "/config",
        "XDG_DATA_HOME=" + run.home + "/data",
        "XDG_CACHE_HOME=" + run.home + "/cache",
        "TESSELLON_FIRST_FRAME_OF=",
        "TESSELLON_EDITS=",
    };
    for (const std::string& v : run.variables) {
        const std::string name = v.substr(0, v.find('=') + 1);
        std::erase_if(replaced, [&](const std::string& r) { return r.compare(0, name.size(), name) == 0; });
        replaced.push_back(v);
    }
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

// Runs the program to the awaited frame; false when it did not end that way in time.
// `peakKiB` is the child's peak resident memory.
bool runToFrame(const Run& run, long& peakKiB) {
    const std::vector<std::string> env = environment(run);
    std::vector<char*> envp;
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    std::vector<char*> argv{const_cast<char*>(run.program.c_str())};
    for (const std::string& a : run.arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // What the program says (the platform plugin's notes) would only cost the pipe.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, run.program.c_str(), &quiet, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0)
        return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(run.timeoutSeconds);
    int status = 0;
    rusage usage{};
    for (;;) {
        const pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid)
            break;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return false;
        }
        usleep(200);
    }
    peakKiB = usage.ru_maxrss;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// TESSELLON_BENCH_PLUMORA names another build of the application to measure (an earlier one, say).
std::string plumora() {
    const char* other = std::getenv("TESSELLON_BENCH_PLUMORA");
    return other ? other : TESSELLON_PLUMORA;
}

void measure(benchmark::State& state, const Run& run) {
    double peak = 0;
    for (auto _ : state) {
        long peakKiB = 0;
        if (!runToFrame(run, peakKiB)) {
            state.SkipWithError("the program did not reach the awaited frame");
            return;
        }
        peak = std::max(peak, double(peakKiB) / 1024.0);
    }
    state.counters["peakMB"] = peak;
}

Run runOf(const std::string& program, const std::string& home) {
    Run run;
    run.program = program;
    run.home = home;
    return run;
}

void home(benchmark::State& state) {
    measure(state, runOf(plumora(), homeFolder("home")));
}

void oneWindow(benchmark::State& state) {
    measure(state, runOf(TESSELLON_ONE_WINDOW, homeFolder("one-window")));
}

void tools(benchmark::State& state) {
    Run run = runOf(plumora(), homeFolder("tools"));
    startInTools(run.home);
    run.variables = {"TESSELLON_FIRST_FRAME_OF=tools"};
    measure(state, run);
}

// `awaited`: the window whose frame ends the run; `edits`: keys typed after it.
void project(benchmark::State& state, const char* awaited, int edits) {
    const int actions = int(state.range(0));
    const ProjectFile& file = projectFile(actions);
    Run run = runOf(plumora(), homeFolder(std::string("project-") + awaited + "-" + std::to_string(edits)));
    run.arguments = {file.path};
    run.variables = {std::string("TESSELLON_FIRST_FRAME_OF=") + awaited};
    if (edits > 0) {
        run.variables.push_back("TESSELLON_EDITS=" + std::to_string(edits));
        run.timeoutSeconds = 600;
    }
    measure(state, run);
    state.counters["fileBytes"] = file.bytes;
    state.counters["decodeMs"] = file.decodeMs;
}

// The project window of a huge input, to its first frame.
void hugeProject(benchmark::State& state, const char* kind) {
    const ProjectFile& file = hugeProjectFile(kind);
    Run run = runOf(plumora(), homeFolder(std::string("huge-") + kind));
    run.arguments = {file.path};
    run.variables = {"TESSELLON_FIRST_FRAME_OF=project"};
    run.timeoutSeconds = 300;
    measure(state, run);
    state.counters["fileBytes"] = file.bytes;
    state.counters["decodeMs"] = file.decodeMs;
}

} // namespace

BENCHMARK(home)->Name("Start/home/plumora")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(oneWindow)->Name("Start/home/qt-one-window")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(tools)->Name("Start/tools/plumora")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(project, window, "project", 0)
    ->Name("Start/project")
    ->Arg(500)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(project, home, "home", 0)
    ->Name("Start/projectHome")
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(project, edits, "project", 1000)
    ->Name("Start/edits")
    ->Arg(5000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_CAPTURE(hugeProject, label, "label")
    ->Name("Start/hugeLabel")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(hugeProject, checklist, "checklist")
    ->Name("Start/hugeChecklist")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
