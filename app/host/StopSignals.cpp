#include "app/host/StopSignals.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "engine/core/Engine.h"

namespace blush {

namespace {

// Lives for the whole process (never destroyed), so the watcher may still use it while the
// process exits.
struct StopState {
    std::atomic<int> taken{0};
    std::atomic<bool> runBegun{false};
    std::mutex mutex;
    std::filesystem::path temporaryFolder;  // guarded by mutex
};

StopState& State() {
    static auto* state = new StopState;
    return *state;
}

sigset_t StopSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&set, signal);
    return set;
}

void WriteError(const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(STDERR_FILENO, text.data() + written, text.size() - written);
        if (n <= 0)
            return;
        written += static_cast<std::size_t>(n);
    }
}

[[noreturn]] void EndAtOnce(int signal) {
    StopState& state = State();
    std::filesystem::path folder;
    {
        const std::lock_guard lock(state.mutex);
        folder = state.temporaryFolder;
    }
    if (!folder.empty()) {
        // The game may still be writing there; a file made during the removal fails it once.
        for (int attempt = 0; attempt < 3; ++attempt) {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
            if (!std::filesystem::exists(folder, ignored))
                break;
        }
    }
    WriteError("blush: " + StopSignalName(signal) + ": stopped at once\n");
    ::_exit(StopExitCode(signal));
}

void Watch(sigset_t set) {
    StopState& state = State();
    for (;;) {
        int signal = 0;
        if (sigwait(&set, &signal) != 0)
            continue;
        int none = 0;
        if (state.runBegun.load() && state.taken.compare_exchange_strong(none, signal))
            continue;
        EndAtOnce(signal);
    }
}

}  // namespace

void WatchStopSignals() {
    const sigset_t set = StopSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    State();
    std::thread(Watch, set).detach();
}

int StopSignalTaken() {
    return State().taken.load();
}

std::string StopSignalName(int signal) {
    switch (signal) {
        case SIGINT:
            return "SIGINT";
        case SIGTERM:
            return "SIGTERM";
        case SIGHUP:
            return "SIGHUP";
        default:
            return "signal " + std::to_string(signal);
    }
}

StopSignalRun::StopSignalRun(Engine& engine) {
    StopState& state = State();
    {
        const std::lock_guard lock(state.mutex);
        state.temporaryFolder = engine.TemporaryDataFolder();
    }
    state.runBegun.store(true);
    // Checked once every frame has run its steps, so the quit follows at the end of that frame.
    _check = engine.AddPhaseHandler(FramePhase::EndOfFrame, [&engine] {
        if (StopSignalTaken() != 0)
            engine.RequestQuit();
    });
}

StopSignalRun::~StopSignalRun() = default;

}  // namespace blush
