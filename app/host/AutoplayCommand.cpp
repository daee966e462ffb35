#include "app/host/AutoplayCommand.h"

#include <fmt/format.h>

#include <exception>
#include <fstream>
#include <memory>
#include <ostream>

#include "app/host/AssetsFolder.h"
#include "app/host/AutoplayFinger.h"
#include "app/host/CommandLine.h"
#include "app/host/CommonOptions.h"
#include "app/host/HostStart.h"
#include "app/host/StopSignals.h"
#include "app/host/TraceWriter.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "framework/FrameworkTypes.h"
#include "game/GameTypes.h"

namespace blush {

namespace {

// The table of `blush autoplay`'s options, bound to `options`.
CommandLine AutoplayCommandLine(AutoplayOptions& options) {
    CommandLine line;
    // The run's default limit, kAutoplaySecondsPerLevel a level, must fit the clocks.
    const int mostLevels = static_cast<int>(Time::kLongestSeconds / kAutoplaySecondsPerLevel);
    line.Add(WholeOption("--levels", "N", "levels to play, won or failed (default: 1)", options.levels, 1, mostLevels,
                         fmt::format("a whole number of levels from 1 to {}", mostLevels)))
        .Add(NumberOption("--skill", "S",
                          "0 to 1: 1 picks the best colours and covers each region fully; lower\n"
                          "picks worse colours and covers less (default: 1)",
                          options.skill, 0.0f, 1.0f, "a number from 0 to 1"))
        .Add(SeedOption(options.seed, "the bot's draws and the engine's random seed"))
        .Add(AssetsOption(options.assetsFolder))
        .Add(DataOption(options.dataFolder, "a fresh one, removed afterwards",
                        "give one to go on from the stored level in a later run"))
        .Add(TraceOption(options.traceFile))
        .Add(EpochOption(options.epochMs))
        .Add(SizeOption(options.width, options.height, "the screen size in pixels (default: 720x1280)"))
        .Add(MaxSecondsOption(options.maxSeconds,
                              fmt::format("game seconds the run may take (default: {} per level)", kAutoplaySecondsPerLevel)))
        .Add(VeskUrlOption(options.veskUrl))
        .Add(VerboseOption(options.verbose))
        .Add(DebugOption(options.debug))
        .Add(FlagOption("--store",
                        "after each won level open the store, take the rewarded money and buy random\n"
                        "unlocks while the balance pays for one (one line per step)",
                        options.store));
    return line;
}

EngineOptions ToEngineOptions(const AutoplayOptions& options, const std::filesystem::path& assets) {
    EngineOptions engine;
    engine.dataFolder = options.dataFolder;
    engine.seed = options.seed;
    if (options.epochMs) engine.epochMs = *options.epochMs;
    engine.assetsFolder = assets;
    engine.screenWidth = options.width;
    engine.screenHeight = options.height;
    // The game logs every paint stamp and pick; only what went wrong is worth echoing unless asked.
    engine.echoLog = options.echoLog;
    engine.echoLevel = options.verbose ? LogType::Info : LogType::Warning;
    engine.debugControls = options.debug;
    engine.analyticsUrl = options.veskUrl;
    // On the simulated clock the network must not decide in which frame an answer arrives.
    engine.networkLockstep = true;
    return engine;
}

AutoplayRun Play(const AutoplayOptions& options, std::ostream& out) {
    AutoplayRun run;
    std::ofstream traceFile;
    std::ostream* trace = nullptr;
    if (options.traceFile == "-") {
        trace = &out;
    } else if (!options.traceFile.empty()) {
        traceFile.open(options.traceFile, std::ios::binary | std::ios::trunc);
        if (!traceFile) {
            run.exitCode = kAutoplayBadOptions;
            run.message = fmt::format("cannot write the trace to \"{}\"", options.traceFile);
            return run;
        }
        trace = &traceFile;
    }

    const auto assets = FindAssetsFolder(options.assetsFolder, run.message);
    if (!assets) {
        run.exitCode = kAutoplayNotStarted;
        return run;
    }
    Engine engine(ToEngineOptions(options, *assets));
    const StopSignalRun stopRun(engine);
    RegisterAllTypes(engine.Types());
    std::unique_ptr<TraceWriter> writer;
    if (trace) writer = MaskedTraceWriter(engine, *trace);
    if (!LoadStartScene(engine, {}, run.message)) {
        run.exitCode = kAutoplayNotStarted;
        return run;
    }

    const double limit =
        options.maxSeconds > 0.0 ? options.maxSeconds : kAutoplaySecondsPerLevel * static_cast<double>(options.levels);
    AutoplayFinger finger(engine, limit);
    AutoplayBot bot(engine, finger, {options.levels, options.skill, options.seed, options.store}, out);
    const bool played = bot.Play();
    run.levels = bot.Results();
    run.gameSeconds = engine.Clock().GameTime();
    if (!played) {
        run.exitCode = kAutoplayStuck;
        run.message = finger.GameQuit() ? "the game quit before the levels were played" : finger.Failure();
    }
    // Quitting delivers the focus loss and the quit notifications, so focus-driven saving runs.
    engine.Quit();
    if (const int signal = StopSignalTaken()) {
        run.exitCode = StopExitCode(signal);
        run.message = "stopped by " + StopSignalName(signal);
    }
    if (trace && !trace->good() && run.exitCode == kAutoplayPlayed) {
        run.exitCode = kAutoplayBadOptions;
        run.message = "writing the trace failed";
    }
    return run;
}

}  // namespace

AutoplayOptionsParse ParseAutoplayOptions(const std::vector<std::string>& args) {
    AutoplayOptionsParse result;
    result.error = AutoplayCommandLine(result.options).Parse(args, result.options.help);
    return result;
}

std::string AutoplayUsage() {
    AutoplayOptions unused;
    return "usage: blush autoplay [options]\n"
           "A bot plays levels headless from the project's first scene, through the pointer only, and\n"
           "prints one line per face region, one per level and, after each won level, one with the\n"
           "leaderboard's league and place.\n"
           "\n"
           "options:\n" +
           AutoplayCommandLine(unused).OptionLines() +
           "\n"
           "exit codes: 0 the levels were played, 1 the bot could not go on (a step did not happen in\n"
           "time, or the run's limit passed), 2 bad options, 3 no scene could be loaded, 128 + N stopped\n"
           "by signal N (130 SIGINT, 143 SIGTERM, 129 SIGHUP)\n";
}

AutoplayRun RunAutoplay(const AutoplayOptions& options, std::ostream& out, std::ostream& err) {
    AutoplayRun run;
    try {
        // An exception from any stage ends as kAutoplayNotStarted. `run` is assigned only when
        // Play returns, so levels finished before the throw are not in the result.
        run = Play(options, out);
    } catch (const std::exception& failure) {
        run.exitCode = kAutoplayNotStarted;
        run.message = failure.what();
    }
    if (!run.message.empty()) err << "blush autoplay: " << run.message << '\n';
    return run;
}

int RunAutoplayCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const AutoplayOptionsParse parsed = ParseAutoplayOptions(args);
    if (!parsed.Ok()) {
        err << "blush autoplay: " << parsed.error << "\n\n" << AutoplayUsage();
        return kAutoplayBadOptions;
    }
    if (parsed.options.help) {
        out << AutoplayUsage();
        return kAutoplayPlayed;
    }
    return RunAutoplay(parsed.options, out, err).exitCode;
}

}  // namespace blush
