// Memory over long play: `blush autoplay --levels 100` as a fresh process, its resident memory
// read from /proc/<pid>/status (VmRSS) every 50 ms and at once whenever it prints a level's
// outcome line ("level N won, stored level M" or "... failed, ..."). The game has a handful of
// levels that come round again, so after the first round a level load should find the memory
// the previous one gave back: the resident size at the end of level 100 should be that of
// level 10, give or take a few megabytes.
//
// Counters (MB): "rss_level10_MB" and "rss_level100_MB", the resident size (VmRSS) when the
// 10th and the 100th outcome line came; "growth_MB", the second less the first; "anon_growth_MB",
// the same growth of the anonymous part (RssAnon), which a loaded machine does not shrink by
// taking back the program's file pages (VmRSS then drops by up to the 14 MB of those);
// "max_sampled_MB", the largest VmRSS sample; "levels", how many outcome lines came. The current
// resident size, unlike a peak from wait4, owes nothing to the process it was spawned from, so
// the game is started straight from this program.
//
// About half a minute on an optimised build; scripts/bench runs it only when asked
// (`scripts/bench --long-play`).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

constexpr int kLevels = 100;
constexpr int kEarlyLevel = 10;
constexpr int kSampleMs = 50;

// A process's resident memory in KiB, from its status file: the whole (VmRSS) and its
// anonymous part (RssAnon: the heap, the stacks, the private maps).
struct Resident {
    long residentKb = 0;
    long anonKb = 0;
};

// Nothing once the process is gone.
std::optional<Resident> ResidentOf(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    Resident resident;
    bool found = false;
    for (std::string line; std::getline(status, line);) {
        found = std::sscanf(line.c_str(), "VmRSS: %ld kB", &resident.residentKb) == 1 || found;
        std::sscanf(line.c_str(), "RssAnon: %ld kB", &resident.anonKb);
    }
    if (!found) return std::nullopt;
    return resident;
}

// Whether a line of `blush autoplay` is a level's outcome (docs/autoplay.md).
bool IsOutcomeLine(std::string_view line) {
    return line.starts_with("level ") &&
           (line.find(" won, stored level ") != std::string_view::npos ||
            line.find(" failed, stored level ") != std::string_view::npos);
}

struct LongRun {
    std::vector<Resident> outcome;  // the resident memory at each outcome line, in order
    long maxSampledKb = 0;
    int exitCode = -1;
};

// Runs `words` with its standard output read here (its standard error thrown away) and the
// resident size sampled while it runs; nothing when it could not start.
std::optional<LongRun> RunSampled(std::vector<std::string> words) {
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    int output[2];
    if (pipe(output) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    posix_spawn_file_actions_addclose(&actions, output[1]);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    if (spawned != 0) {
        close(output[0]);
        return std::nullopt;
    }
    LongRun run;
    std::string pending;
    const auto sample = [&] {
        const Resident now = ResidentOf(child).value_or(Resident{});
        run.maxSampledKb = std::max(run.maxSampledKb, now.residentKb);
        return now;
    };
    for (;;) {
        pollfd ready{output[0], POLLIN, 0};
        const int events = poll(&ready, 1, kSampleMs);
        const Resident now = sample();
        if (events < 0 && errno == EINTR) continue;
        if (events <= 0) {
            if (events < 0) break;
            continue;
        }
        char chunk[4096];
        const ssize_t got = read(output[0], chunk, sizeof chunk);
        if (got <= 0) break;
        pending.append(chunk, static_cast<std::size_t>(got));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
            if (!IsOutcomeLine(std::string_view(pending).substr(0, end))) continue;
            run.outcome.push_back(now);
        }
    }
    close(output[0]);
    int status = 0;
    if (waitpid(child, &status, 0) != child) return std::nullopt;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

void HundredLevelsMemory(benchmark::State& state) {
    const std::filesystem::path here = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    const std::filesystem::path blush = here.parent_path() / "app" / "blush";
    if (!std::filesystem::exists(blush)) {
        state.SkipWithError(("no executable at " + blush.string()).c_str());
        return;
    }
    const std::string assets = (std::filesystem::path(BLUSH_SOURCE_DIR) / "assets").string();
    LongRun run;
    for (auto _ : state) {
        const std::optional<LongRun> done = RunSampled({blush.string(), "autoplay", "--levels", std::to_string(kLevels),
                                                        "--assets", assets});
        if (!done || done->exitCode != 0 || done->outcome.size() < static_cast<std::size_t>(kLevels)) {
            state.SkipWithError("blush autoplay --levels 100 did not play its levels and exit with 0");
            return;
        }
        run = *done;
    }
    const double early = static_cast<double>(run.outcome[kEarlyLevel - 1].residentKb) / 1024.0;
    const double late = static_cast<double>(run.outcome[kLevels - 1].residentKb) / 1024.0;
    state.counters["rss_level10_MB"] = early;
    state.counters["rss_level100_MB"] = late;
    state.counters["growth_MB"] = late - early;
    state.counters["anon_growth_MB"] =
        static_cast<double>(run.outcome[kLevels - 1].anonKb - run.outcome[kEarlyLevel - 1].anonKb) / 1024.0;
    state.counters["max_sampled_MB"] = static_cast<double>(run.maxSampledKb) / 1024.0;
    state.counters["levels"] = static_cast<double>(run.outcome.size());
}
BENCHMARK(HundredLevelsMemory)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
