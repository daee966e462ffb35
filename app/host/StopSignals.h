#pragma once

#include <string>

#include "engine/core/Subscription.h"

namespace blush {

class Engine;

// SIGINT, SIGTERM and SIGHUP stop blush's commands through their quit path.
//
// WatchStopSignals (first thing in main, before any thread starts) blocks the three signals in
// the calling thread, so every thread started later has them blocked too, and takes them on a
// thread of its own with sigwait: nothing runs in a signal handler, so what the watcher does need
// not be async-signal-safe. Children started through SystemUrlOpener get an empty mask and the
// default actions back.
//
// Once a run has begun (a StopSignalRun was made), the first signal only marks it: the engine
// quits at the end of the frame it arrives in (Engine::Quit, as the script's `quit` or closing
// the window does: a focus loss, the quit notifications, settings and the request queue
// flushed), and the command exits with StopExitCode. A second signal, or the first one before
// any run has begun (while a script is read from standard input, say), removes the run's
// temporary data folder and ends the process at once with the same status, writing one line on
// standard error.
void WatchStopSignals();

// The first stop signal taken, 0 while there is none (always 0 without WatchStopSignals).
int StopSignalTaken();

// The exit status of a command a stop signal ended: 128 + the signal's number (130 for SIGINT,
// 143 for SIGTERM, 129 for SIGHUP), what shells report for a process a signal ended.
constexpr int StopExitCode(int signal) {
    return 128 + signal;
}

// "SIGINT", "SIGTERM", "SIGHUP", else "signal N".
std::string StopSignalName(int signal);

// A run that quits at the end of the frame in which the first stop signal arrives, and whose
// temporary data folder a second signal removes before ending the process. Make it once the
// engine exists; it must not outlive the engine.
class StopSignalRun {
public:
    explicit StopSignalRun(Engine& engine);
    ~StopSignalRun();
    StopSignalRun(const StopSignalRun&) = delete;
    StopSignalRun& operator=(const StopSignalRun&) = delete;

private:
    Subscription _check;
};

}  // namespace blush
