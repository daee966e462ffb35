#include "app/window/PlayCommand.h"

#include <fmt/format.h>

#include <cstdlib>
#include <exception>

#include "app/host/AssetsFolder.h"
#include "app/host/CommandLine.h"
#include "app/host/CommonOptions.h"
#include "app/host/HostStart.h"
#include "app/host/Script.h"
#include "app/host/SimHost.h"
#include "app/host/StopSignals.h"
#include "app/window/WindowHost.h"
#include "engine/core/Engine.h"
#include "engine/core/Printable.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/DataFolder.h"
#include "framework/FrameworkTypes.h"
#include "game/GameTypes.h"

namespace blush {

namespace {

// The table of `blush play`'s options, bound to `options`.
CommandLine PlayCommandLine(PlayOptions& options) {
    CommandLine line;
    line.Add(SizeOption(options.width, options.height,
                        "the window's size in pixels (default: 720x1280 scaled to fit the desktop)", &options.sizeGiven))
        .Add(AssetsOption(options.assetsFolder))
        .Add(DataOption(options.dataFolder, "the desktop's data folder; scripted: a fresh one"))
        .Add(SceneOption(options.scene))
        .Add(TextOption("--script", "FILE", "run a `blush sim` script in the window (\"-\": standard input)",
                        options.script))
        .Add(TextOption("--screenshot", "FILE", "write the last frame as a PNG file, then exit", options.screenshot))
        .Add(MaxSecondsOption(options.maxSeconds, "game seconds a script may take (default: 600)"))
        .Add(SeedOption(options.seed, "the engine's random seed"))
        .Add(VeskUrlOption(options.veskUrl))
        .Add(VerboseOption(options.verbose))
        .Add(DebugOption(options.debug));
    return line;
}

// A variable that is set but empty counts as no display.
bool HasDisplay() {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(variable);
        if (value && value[0] != '\0')
            return true;
    }
    return false;
}

EngineOptions ToEngineOptions(const PlayOptions& options, const std::filesystem::path& assets) {
    EngineOptions engine;
    engine.assetsFolder = assets;
    engine.seed = options.seed;
    // The game logs every paint stamp and pick; only what went wrong is worth echoing unless asked.
    engine.echoLevel = options.verbose ? LogType::Info : LogType::Warning;
    engine.debugControls = options.debug;
    engine.analyticsUrl = options.veskUrl;
    // Scripted runs are on the simulated clock: the network must not decide in which frame an
    // answer arrives.
    engine.networkLockstep = options.Scripted();
    engine.screenWidth = options.width;
    engine.screenHeight = options.height;
    engine.dataFolder = options.dataFolder;
    if (!options.Scripted()) {
        engine.realTimeClock = true;
        engine.readThisMachine = true;
        engine.systemWallClock = true;
        engine.openUrls = true;
        if (engine.dataFolder.empty())
            engine.dataFolder = DataFolder::DefaultRoot(engine.appIdentifier);
    }
    return engine;
}

bool LoadFirstScene(Engine& engine, const PlayOptions& options, std::ostream& err) {
    std::string error;
    if (LoadStartScene(engine, options.scene, error)) return true;
    err << "blush play: " << error << '\n';
    return false;
}

int Run(const PlayOptions& options, const std::vector<ScriptCommand>& commands, std::ostream& err,
        const PlaySetup& setup) {
    if (!HasDisplay()) {
        err << "blush play: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); "
               "blush autoplay plays without one\n";
        return kPlayNoDisplay;
    }
    std::string error;
    const auto assets = FindAssetsFolder(options.assetsFolder, error);
    if (!assets) {
        err << "blush play: " << error << '\n';
        return kPlayNotStarted;
    }
    Engine engine(ToEngineOptions(options, *assets));
    const StopSignalRun stopRun(engine);
    RegisterAllTypes(engine.Types());

    WindowSettings settings;
    settings.width = options.width;
    settings.height = options.height;
    settings.fitToDesktop = !options.sizeGiven;
    WindowHost host(engine);
    const WindowMode mode = options.Scripted() ? WindowMode::Scripted : WindowMode::Play;
    if (!host.Open(settings, mode, error)) {
        err << "blush play: " << error << "; blush autoplay plays without a window\n";
        return kPlayNoDisplay;
    }
    if (setup) {
        setup(engine);
    } else if (!LoadFirstScene(engine, options, err)) {
        return kPlayNotStarted;
    }

    const auto stopped = [&err] {
        const int signal = StopSignalTaken();
        if (signal != 0) err << "blush play: stopped by " << StopSignalName(signal) << '\n';
        return signal;
    };
    if (mode == WindowMode::Play) {
        host.Run();
        if (const int signal = stopped()) return StopExitCode(signal);
        return kPlaySucceeded;
    }
    SimHost script(engine);
    script.SetMaxSeconds(options.maxSeconds);
    script.SetScreenshooter([&host](const std::string& file, std::string& failure) {
        return host.SaveScreenshot(file, failure);
    });
    const SimOutcome outcome = script.Run(commands);
    if (const int signal = stopped()) return StopExitCode(signal);
    if (!outcome.message.empty())
        err << "blush play: " << PrintableText(outcome.message) << '\n';
    if (!options.screenshot.empty() && !host.SaveScreenshot(options.screenshot, error)) {
        err << "blush play: " << error << '\n';
        return outcome.exitCode == kPlaySucceeded ? kPlayBadOptions : outcome.exitCode;
    }
    return outcome.exitCode;
}

}  // namespace

PlayOptionsParse ParsePlayOptions(const std::vector<std::string>& args) {
    PlayOptionsParse result;
    result.error = PlayCommandLine(result.options).Parse(args, result.options.help);
    return result;
}

std::string PlayUsage() {
    PlayOptions unused;
    return "usage: blush play [options]\n"
           "Plays the game in a window: the mouse is the finger, Escape or closing the window quits.\n"
           "\n"
           "options:\n" +
           PlayCommandLine(unused).OptionLines() +
           "\n"
           "With --script or --screenshot the run is scripted: a fixed 1/60 s step, a screen of exactly --size.\n"
           "exit codes: 0 done, 1 a script error or the time limit, 2 bad options or an unwritable screenshot,\n"
           "3 no scene could be loaded, 4 no display or no OpenGL 3.3 window,\n"
           "128 + N stopped by signal N (130 SIGINT, 143 SIGTERM, 129 SIGHUP)\n";
}

int RunPlay(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            const PlaySetup& setup) {
    const PlayOptionsParse parsed = ParsePlayOptions(args);
    if (!parsed.Ok()) {
        err << "blush play: " << parsed.error << "\n\n" << PlayUsage();
        return kPlayBadOptions;
    }
    const PlayOptions& options = parsed.options;
    if (options.help) {
        out << PlayUsage();
        return kPlaySucceeded;
    }
    std::vector<ScriptCommand> commands;
    if (!options.script.empty()) {
        const auto text = ReadScriptText(options.script);
        if (!text) {
            err << "blush play: cannot read the script \"" << options.script << "\"\n";
            return kPlayBadOptions;
        }
        ScriptParse script = ParseScript(*text);
        if (!script.Ok()) {
            err << "blush play: " << PrintableText(options.script + ": " + script.error) << '\n';
            return kPlayScriptFailed;
        }
        commands = std::move(script.commands);
    } else {
        ScriptCommand oneFrame;
        oneFrame.kind = ScriptCommandKind::Frames;
        oneFrame.frames = 1;
        commands.push_back(oneFrame);
    }
    try {
        return Run(options, commands, err, setup);
    } catch (const std::exception& failure) {
        err << "blush play: " << failure.what() << '\n';
        return kPlayNotStarted;
    }
}

}  // namespace blush
