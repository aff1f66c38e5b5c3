// Start-up time of korvo: from starting the process to its first frame,
// measured from outside (offscreen platform, KORVO_EXIT_ON_FIRST_FRAME=1).
// Uses the program and the application module of this build (bin/korvo,
// bin/data/app.so).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

struct Launch {
    bool ok = false;
    std::string error;
    double seconds = 0;    // process start to the first-frame line, seen from here
    double reportedMs = 0; // what the program itself reports
};

std::vector<std::string> ChildEnvironment()
{
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e) {
        if (std::strncmp(*e, "QT_QPA_PLATFORM=", 16) != 0 && std::strncmp(*e, "KORVO_EXIT_ON_FIRST_FRAME=", 26) != 0)
            env.emplace_back(*e);
    }
    env.emplace_back("QT_QPA_PLATFORM=offscreen");
    env.emplace_back("KORVO_EXIT_ON_FIRST_FRAME=1");
    return env;
}

Launch LaunchOnce(const std::vector<std::string> &env)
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
    char *argv[] = {const_cast<char *>(KORVO_EXE), nullptr};

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, KORVO_EXE, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        result.error = std::string("cannot start ") + KORVO_EXE;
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
    ::waitpid(pid, &status, 0);
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (!seen || code != 0) {
        result.error = "korvo ended with " + std::to_string(code) + " before its first frame (is bin/data/app.so built?)";
        return result;
    }
    result.ok = true;
    return result;
}

void BM_StartToFirstFrame(benchmark::State &state)
{
    const std::vector<std::string> env = ChildEnvironment();
    double reported = 0;
    for (auto _ : state) {
        const Launch launch = LaunchOnce(env);
        if (!launch.ok) {
            state.SkipWithError(launch.error.c_str());
            break;
        }
        state.SetIterationTime(launch.seconds);
        reported += launch.reportedMs;
    }
    if (state.iterations() > 0)
        state.counters["reported_ms"] = reported / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

BENCHMARK_MAIN();
