#include "app/host/SimCommand.h"

#include <fmt/format.h>

#include <exception>
#include <fstream>
#include <iostream>
#include <memory>
#include <string_view>

#include "app/host/AssetsFolder.h"
#include "app/host/CommandLine.h"
#include "app/host/CommonOptions.h"
#include "app/host/HostStart.h"
#include "app/host/Script.h"
#include "app/host/SimHost.h"
#include "app/host/StopSignals.h"
#include "app/host/TraceWriter.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Printable.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Application.h"
#include "framework/FrameworkTypes.h"
#include "game/GameTypes.h"

namespace blush {

namespace {

// The table of `blush sim`'s options, bound to `options`.
CommandLine SimCommandLine(SimOptions& options) {
    CommandLine line;
    line.Positional("script", "FILE", "the script to run, as SCRIPT (\"-\": standard input)", options.script, "--script")
        .Add(SceneOption(options.scene))
        .Add(AssetsOption(options.assetsFolder))
        .Add(DataOption(options.dataFolder, "a fresh one, removed afterwards"))
        .Add(TraceOption(options.traceFile))
        .Add(FrameStepOption(options.step))
        .Add(SeedOption(options.seed, "the engine's random seed"))
        .Add(EpochOption(options.epochMs))
        .Add(SizeOption(options.width, options.height, "the screen size in pixels (default: 720x1280)"))
        .Add(MaxSecondsOption(options.maxSeconds, "game seconds the script may take (default: 600)"))
        .Add(VeskUrlOption(options.veskUrl))
        .Add(VerboseOption(options.verbose))
        .Add(DebugOption(options.debug));
    return line;
}

EngineOptions ToEngineOptions(const SimOptions& options, const std::filesystem::path& assets) {
    EngineOptions engine;
    engine.dataFolder = options.dataFolder;
    engine.step = options.step;
    if (options.epochMs)
        engine.epochMs = *options.epochMs;
    engine.seed = options.seed;
    engine.assetsFolder = assets;
    engine.screenWidth = options.width;
    engine.screenHeight = options.height;
    engine.echoLevel = options.verbose ? LogType::Info : LogType::Warning;
    engine.debugControls = options.debug;
    engine.analyticsUrl = options.veskUrl;
    // On the simulated clock the network must not decide in which frame an answer arrives.
    engine.networkLockstep = true;
    return engine;
}

// Loads the scene the options name, or the project's first; false with a message on `err`.
bool LoadFirstScene(Engine& engine, const SimOptions& options, std::ostream& err) {
    std::string error;
    if (LoadStartScene(engine, options.scene, error)) return true;
    err << "blush sim: " << error << '\n';
    return false;
}

int Run(const SimOptions& options, const std::vector<ScriptCommand>& commands, std::ostream& out,
        std::ostream& err, const SimSetup& setup) {
    std::ofstream traceFile;
    std::ostream* trace = nullptr;
    if (options.traceFile == "-") {
        trace = &out;
    } else if (!options.traceFile.empty()) {
        traceFile.open(options.traceFile, std::ios::binary | std::ios::trunc);
        if (!traceFile) {
            err << "blush sim: cannot write the trace to \"" << options.traceFile << "\"\n";
            return kSimBadOptions;
        }
        trace = &traceFile;
    }

    std::string error;
    const auto assets = FindAssetsFolder(options.assetsFolder, error);
    if (!assets) {
        err << "blush sim: " << error << '\n';
        return kSimNotStarted;
    }
    Engine engine(ToEngineOptions(options, *assets));
    const StopSignalRun stopRun(engine);
    RegisterAllTypes(engine.Types());
    std::unique_ptr<TraceWriter> writer;
    if (trace) writer = MaskedTraceWriter(engine, *trace);
    SimHost host(engine);
    host.SetMaxSeconds(options.maxSeconds);
    if (setup) {
        setup(engine, host);
    } else if (!LoadFirstScene(engine, options, err)) {
        return kSimNotStarted;
    }

    const SimOutcome outcome = host.Run(commands);
    if (const int signal = StopSignalTaken()) {
        err << "blush sim: stopped by " << StopSignalName(signal) << '\n';
        return StopExitCode(signal);
    }
    if (!outcome.message.empty())
        err << "blush sim: " << PrintableText(outcome.message) << '\n';
    if (trace && !trace->good()) {
        err << "blush sim: writing the trace failed\n";
        return outcome.exitCode == kSimSucceeded ? kSimBadOptions : outcome.exitCode;
    }
    return outcome.exitCode;
}

}  // namespace

SimOptionsParse ParseSimOptions(const std::vector<std::string>& args) {
    SimOptionsParse result;
    result.error = SimCommandLine(result.options).Parse(args, result.options.help);
    return result;
}

std::string SimUsage() {
    SimOptions unused;
    return "usage: blush sim [options] SCRIPT\n"
           "Runs a scene headless from SCRIPT (\"-\": standard input) and writes a trace.\n"
           "\n"
           "options:\n" +
           SimCommandLine(unused).OptionLines() +
           "\n"
           "exit codes: 0 the script finished, 1 a script error or the time limit, 2 bad options,\n"
           "3 no scene could be loaded, 128 + N stopped by signal N (130 SIGINT, 143 SIGTERM, 129 SIGHUP)\n";
}

int RunSim(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           const SimSetup& setup) {
    const SimOptionsParse parsed = ParseSimOptions(args);
    if (!parsed.Ok()) {
        err << "blush sim: " << parsed.error << "\n\n" << SimUsage();
        return kSimBadOptions;
    }
    const SimOptions& options = parsed.options;
    if (options.help) {
        out << SimUsage();
        return kSimSucceeded;
    }
    const auto text = ReadScriptText(options.script);
    if (!text) {
        err << "blush sim: cannot read the script \"" << options.script << "\"\n";
        return kSimBadOptions;
    }
    const ScriptParse script = ParseScript(*text);
    if (!script.Ok()) {
        err << "blush sim: " << PrintableText(options.script + ": " + script.error) << '\n';
        return kSimScriptFailed;
    }
    try {
        return Run(options, script.commands, out, err, setup);
    } catch (const std::exception& failure) {
        err << "blush sim: " << failure.what() << '\n';
        return kSimNotStarted;
    }
}

}  // namespace blush
