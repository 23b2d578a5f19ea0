// `tastrelctl mode set` through the running program:
//   - ModeSetProcessRoundTrip: the whole round trip as a user or a script has it. The program
//     (`tastrel --emulator`, on the test desktop's display) runs as its own process; each iteration starts
//     the tastrelctl executable, which sends the request, waits until the keyboard took the mode, and ends.
//     Wall time from the start of tastrelctl to its end (process start and library loading included).
//   - StatusProcessRoundTrip: the same for `tastrelctl status`, which sends nothing to the keyboard: the
//     cost of starting tastrelctl and of the socket's round trip.
//   - ModeSetInProgram: the program's own time, in the page tests' main window with the emulated keyboard:
//     from the request's frame on the socket to its answer (the UI thread running the command, the worker
//     sending the light update). The protocol's pauses are asked of a sleeper that only notes them
//     (pause_ms per iteration), so they are left out.
//
//   scripts/with-test-env build/bench-bin/tastrelctl_bench --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true   (one command line)

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <thread>

#include "tests/app/pages/lighting_page_fixture.h"

extern char** environ;

namespace tastrel::testing {
namespace {

using Clock = std::chrono::steady_clock;

const std::string kProgramFolder = TASTREL_PROGRAM_DIR;

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

// The environment of a user of their own: private runtime, data and config folders.
std::vector<std::string> UserEnvironment(const ScratchFolder& home) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        bool own = false;
        for (const char* name : {"XDG_RUNTIME_DIR=", "XDG_DATA_HOME=", "XDG_CONFIG_HOME=", "SDL_VIDEODRIVER=", "LANG="}) {
            own = own || entry.rfind(name, 0) == 0;
        }
        if (!own) env.push_back(entry);
    }
    env.push_back("XDG_RUNTIME_DIR=" + home.Path());
    env.push_back("XDG_DATA_HOME=" + home.File("data"));
    env.push_back("XDG_CONFIG_HOME=" + home.File("config"));
    env.push_back("SDL_VIDEODRIVER=x11");
    env.push_back("LANG=en_US.UTF-8");
    return env;
}

pid_t Spawn(const std::string& program, std::vector<std::string> args, std::vector<std::string> env) {
    args.insert(args.begin(), program);
    std::vector<char*> argv, envp;
    for (std::string& a : args) argv.push_back(a.data());
    for (std::string& e : env) envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int WaitForExit(pid_t pid) {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Each iteration runs tastrelctl with `args_of(iteration)` against a started program.
template <typename ArgsOf>
void ProcessRoundTrip(benchmark::State& state, ArgsOf args_of) {
    ScratchFolder home;
    const std::vector<std::string> env = UserEnvironment(home);
    const pid_t program = Spawn(kProgramFolder + "/tastrel", {"--emulator"}, env);
    if (program < 0) {
        state.SkipWithError("the program did not start");
        return;
    }
    const std::string ctl = kProgramFolder + "/tastrelctl";
    // The program answers once its window is up and the keyboard found.
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(60);
    bool answering = true;
    int status = -1;
    while (answering && (status = WaitForExit(Spawn(ctl, {"status"}, env))) != kExitOk) {
        answering = Clock::now() < deadline;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!answering) std::fprintf(stderr, "tastrelctl status ended with %d\n", status);
    if (!answering) state.SkipWithError("the program never answered");
    int iteration = 0;
    for (auto _ : state) {
        if (!answering) break;
        const Clock::time_point started = Clock::now();
        const int status = WaitForExit(Spawn(ctl, args_of(iteration++), env));
        state.SetIterationTime(Seconds(Clock::now() - started));
        if (status != kExitOk) {
            state.SkipWithError("tastrelctl failed");
            break;
        }
    }
    ::kill(program, SIGTERM);
    WaitForExit(program);
}

void ModeSetProcessRoundTrip(benchmark::State& state) {
    ProcessRoundTrip(state, [](int iteration) {
        return std::vector<std::string>{"mode", "set", iteration % 2 ? "static" : "breathing"};
    });
}
BENCHMARK(ModeSetProcessRoundTrip)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

// The same without keyboard work: the process start and the socket's round trip alone.
void StatusProcessRoundTrip(benchmark::State& state) {
    ProcessRoundTrip(state, [](int) { return std::vector<std::string>{"status"}; });
}
BENCHMARK(StatusProcessRoundTrip)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

// The page tests' window, held open for a benchmark instead of a test.
class ProgramBench : public LightingPageTest {
public:
    void TestBody() override {}
    void Start() { OpenLighting(); }
    // Sends the request as tastrelctl does while the window takes its messages; the time to the answer.
    std::optional<Clock::duration> Request(const std::vector<std::string>& args) {
        const Clock::time_point sent = Clock::now();
        std::future<bool> answered = std::async(std::launch::async, [&] {
            ControlAnswer answer;
            return SingleInstance::SendControlRequest(folder.Path(), kInstanceName, args, 10000, answer) ==
                       SingleInstance::ControlResult::Answered &&
                   answer.status == kExitOk;
        });
        // Takes the window's messages as they come, as the program's own loop does (WaitFor would poll).
        while (answered.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ui.Pump();
            std::this_thread::yield();
        }
        const Clock::duration took = Clock::now() - sent;
        if (!answered.get()) return std::nullopt;
        return took;
    }
    void ClearPauses() { sleeper.Clear(); }
    int PauseMs() const { return sleeper.TotalMs(); }
    void Settle() { SettleJobs(); }
};

void ModeSetInProgram(benchmark::State& state) {
    ProgramBench bench;
    bench.Start();
    const char* modes[] = {"static", "breathing"};
    int next = 0;
    int pauses = 0;
    for (auto _ : state) {
        bench.ClearPauses();
        const std::optional<Clock::duration> took = bench.Request({"--emulator", "mode", "set", modes[next ^= 1]});
        if (!took) {
            state.SkipWithError("the request was not answered");
            break;
        }
        state.SetIterationTime(Seconds(*took));
        pauses += bench.PauseMs();
        state.PauseTiming();
        bench.Settle();
        state.ResumeTiming();
    }
    state.counters["pause_ms"] = benchmark::Counter(pauses, benchmark::Counter::kAvgIterations);
}
BENCHMARK(ModeSetInProgram)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
}  // namespace tastrel::testing
