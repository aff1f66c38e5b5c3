// Start-up time of korvo: from starting the process to its first frame,
// measured from outside (KORVO_EXIT_ON_FIRST_FRAME=1), for the default
// configuration (bin/korvo with bin/data/app.so) and the dev one (bin-dev/).
// On a display (DISPLAY set: run under xvfb-run, bench/startup/xvfb.sh) the
// program draws on it as it would for a person; without one it draws
// offscreen. Each launch is warm: the files are in the page cache after the
// first.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

struct Launch {
    bool ok = false;
    std::string error;
    double seconds = 0;    // process start to the first-frame line, seen from here
    double reportedMs = 0; // what the program itself reports
    double cpuMs = 0;      // the process's user and system time, to its exit
};

std::vector<std::string> ChildEnvironment()
{
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e) {
        if (std::strncmp(*e, "QT_QPA_PLATFORM=", 16) != 0 && std::strncmp(*e, "KORVO_EXIT_ON_FIRST_FRAME=", 26) != 0)
            env.emplace_back(*e);
    }
    const char *display = std::getenv("DISPLAY");
    env.emplace_back(display && *display ? "QT_QPA_PLATFORM=xcb" : "QT_QPA_PLATFORM=offscreen");
    env.emplace_back("KORVO_EXIT_ON_FIRST_FRAME=1");
    return env;
}

Launch LaunchOnce(const char *exe, const std::vector<std::string> &env)
{
    Launch result;
    int out[2];
    if (::pipe(out) != 0) {
        result.error = "pipe failed";
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    std::vector<char *> envp;
    for (const std::string &e : env)
        envp.push_back(const_cast<char *>(e.c_str()));
    envp.push_back(nullptr);
    char *argv[] = {const_cast<char *>(exe), nullptr};

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, exe, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        result.error = std::string("cannot start ") + exe;
        return result;
    }

    std::string output;
    char buffer[256];
    bool seen = false;
    while (!seen) {
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        output.append(buffer, static_cast<std::size_t>(n));
        const auto at = output.find("first-frame-ms ");
        if (at != std::string::npos && output.find('\n', at) != std::string::npos) {
            result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            result.reportedMs = std::strtod(output.c_str() + at + 15, nullptr);
            seen = true;
        }
    }
    ::close(out[0]);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    result.cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
                   + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (!seen || code != 0) {
        result.error = "korvo ended with " + std::to_string(code) + " before its first frame (is its data/app.so built?)";
        return result;
    }
    result.ok = true;
    return result;
}

void StartToFirstFrame(benchmark::State &state, const char *exe)
{
    const std::vector<std::string> env = ChildEnvironment();
    double reported = 0;
    double cpu = 0;
    for (auto _ : state) {
        const Launch launch = LaunchOnce(exe, env);
        if (!launch.ok) {
            state.SkipWithError(launch.error.c_str());
            break;
        }
        state.SetIterationTime(launch.seconds);
        reported += launch.reportedMs;
        cpu += launch.cpuMs;
    }
    if (state.iterations() > 0) {
        state.counters["reported_ms"] = reported / static_cast<double>(state.iterations());
        // CPU time swells less than wall time when the machine is busy.
        state.counters["cpu_ms"] = cpu / static_cast<double>(state.iterations());
    }
}
BENCHMARK_CAPTURE(StartToFirstFrame, production, KORVO_EXE)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(StartToFirstFrame, dev, KORVO_DEV_EXE)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

} // namespace

BENCHMARK_MAIN();
