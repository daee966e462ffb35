/*
 * Turns the words after "play" into options, then plays the game in a window or runs a script in
 * it and reports an exit code. RunPlay drives everything: ParsePlayOptions fills a PlayOptions,
 * the script is read and parsed in full, and only then does Run build the engine, open the window
 * and load a scene. Scripted() decides the path in several places: which engine options are set,
 * the window mode, and whether the window host or SimHost runs the frames. Problems in the options
 * or the script are thus reported before any window appears.
 */
#include "app/window/PlayCommand.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string_view>
#include <system_error>
#include <type_traits>

#include "app/host/HostStart.h"
#include "app/host/Script.h"
#include "app/host/SimHost.h"
#include "app/window/WindowHost.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/DataFolder.h"
#include "framework/FrameworkTypes.h"
#include "game/GameTypes.h"

namespace blush {

namespace {

// Keep this list in step with the branches of ApplyOption: a name listed here without a branch
// there would be accepted and its value silently dropped.
constexpr const char* kValueOptions[] = {"--size", "--assets", "--data", "--scene",
                                         "--screenshot", "--script", "--max-seconds"};

// Accepts text only if all of it is one number: "720" passes, while "720px" stops before the end
// and "" is an error. from_chars skips no leading spaces and reads no plus sign, so those fail
// too.
template <class T>
bool ParseNumber(std::string_view text, T& value) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars reads "inf" and "nan" as valid doubles, so they are turned away here. Text that
    // does not parse leaves the caller's starting value in place and is caught by the return
    // below.
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value))
            return false;
    }
    return error == std::errc{} && stop == end;
}

// Stores one value and returns an empty string, or returns the message that ParsePlayOptions hands
// on as its error. Values are checked before anything is stored, so a bad one leaves the options
// as they were.
std::string ApplyOption(PlayOptions& options, std::string_view name, const std::string& value) {
    if (name == "--size") {
        // For "720x1280" the cross is at index 3, giving 720 and 1280. In "1x2x3" the height text
        // is "2x3", which ParseNumber refuses because of what follows the 2. Each side must be
        // from 1 to 8192.
        const std::size_t cross = value.find('x');
        int width = 0, height = 0;
        if (cross == std::string::npos ||
            !ParseNumber(std::string_view(value).substr(0, cross), width) ||
            !ParseNumber(std::string_view(value).substr(cross + 1), height) || width < 1 ||
            height < 1 || width > 8192 || height > 8192)
            return fmt::format("--size needs WIDTHxHEIGHT in pixels, such as 720x1280, got \"{}\"",
                               value);
        options.width = width;
        options.height = height;
        options.sizeGiven = true;
    } else if (name == "--assets") {
        options.assetsFolder = value;
    } else if (name == "--data") {
        options.dataFolder = value;
    } else if (name == "--scene") {
        options.scene = value;
    } else if (name == "--screenshot") {
        options.screenshot = value;
    } else if (name == "--script") {
        options.script = value;
    } else if (name == "--max-seconds") {
        double seconds = 0.0;
        if (!ParseNumber(std::string_view(value), seconds) || seconds <= 0.0)
            return fmt::format("--max-seconds needs a number of seconds above 0, got \"{}\"", value);
        options.maxSeconds = seconds;
    }
    return {};
}

bool TakesValue(std::string_view name) {
    for (std::string_view known : kValueOptions) {
        if (name == known)
            return true;
    }
    return false;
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

// No value means the script could not be read, whereas an empty file gives an empty string, so the
// caller can tell the two apart.
std::optional<std::string> ReadScript(const std::string& file) {
    std::ostringstream text;
    if (file == "-") {
        text << std::cin.rdbuf();
        return text.str();
    }
    // On Linux a stream can open a directory without an error and fail only when reading, so
    // directories are ruled out first.
    if (std::filesystem::is_directory(file))
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    text << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return text.str();
}

// Scripted runs keep the EngineOptions defaults for the clock, device and URL settings, and an
// empty data folder is passed on as it is. Only a played run turns these on and replaces the empty
// folder with the desktop's.
EngineOptions ToEngineOptions(const PlayOptions& options) {
    EngineOptions engine;
    engine.assetsFolder = options.assetsFolder.empty()
                              ? std::filesystem::path(BLUSH_SOURCE_DIR "/assets")
                              : options.assetsFolder;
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

// The engine is declared before the window host, so the host is destroyed first on every return
// and on an exception. The types are registered before setup or the scene load can need them.
int Run(const PlayOptions& options, const std::vector<ScriptCommand>& commands, std::ostream& err,
        const PlaySetup& setup) {
    if (!HasDisplay()) {
        err << "blush play: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); "
               "blush autoplay plays without one\n";
        return kPlayNoDisplay;
    }
    Engine engine(ToEngineOptions(options));
    RegisterFrameworkTypes(engine.Types());
    RegisterGameTypes(engine.Types());

    WindowSettings settings;
    settings.width = options.width;
    settings.height = options.height;
    settings.fitToDesktop = !options.sizeGiven;
    WindowHost host(engine);
    std::string error;
    const WindowMode mode = options.Scripted() ? WindowMode::Scripted : WindowMode::Play;
    if (!host.Open(settings, mode, error)) {
        err << "blush play: " << error << "; blush autoplay plays without a window\n";
        return kPlayNoDisplay;
    }
    // A given setup replaces the scene load entirely, so --scene has no effect then.
    if (setup) {
        setup(engine);
    } else if (!LoadFirstScene(engine, options, err)) {
        return kPlayNotStarted;
    }

    // The commands are not used on this path, nor is a screenshot: with --screenshot given the
    // mode would be Scripted.
    if (mode == WindowMode::Play) {
        host.Run();
        return kPlaySucceeded;
    }
    SimHost script(engine);
    script.SetMaxSeconds(options.maxSeconds);
    const SimOutcome outcome = script.Run(commands);
    if (!outcome.message.empty())
        err << "blush play: " << outcome.message << '\n';
    // The screenshot is attempted even after a failed script. Its own failure shows in the exit
    // code only if the script succeeded: outcome 0 becomes 2, but outcome 1 stays 1.
    if (!options.screenshot.empty() && !host.SaveScreenshot(options.screenshot, error)) {
        err << "blush play: " << error << '\n';
        return outcome.exitCode == kPlaySucceeded ? kPlayBadOptions : outcome.exitCode;
    }
    return outcome.exitCode;
}

}  // namespace

// Reads from left to right and stops at the first error. A repeated option overwrites the earlier
// value, and --help does not end the parse, so a bad word after it is still an error.
PlayOptionsParse ParsePlayOptions(const std::vector<std::string>& args) {
    PlayOptionsParse result;
    PlayOptions& options = result.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (word == "--help" || word == "-h") {
            options.help = true;
            continue;
        }
        // Only the first '=' splits the word, so "--data=a=b" gives the value "a=b". Without one,
        // equals is npos and substr takes the whole word as the name.
        const std::size_t equals = word.find('=');
        const std::string name = word.substr(0, equals);
        if (!TakesValue(name)) {
            result.error = word.starts_with("-") ? "unknown option \"" + name + "\""
                                                 : "unexpected word \"" + word + "\"";
            return result;
        }
        std::string value;
        if (equals != std::string::npos) {
            value = word.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            // The next word is taken whatever it looks like: "--scene --help" asks for a scene
            // named "--help". Advancing i keeps the loop from reading it again as an option.
            value = args[++i];
        } else {
            result.error = name + " needs a value";
            return result;
        }
        result.error = ApplyOption(options, name, value);
        if (!result.Ok())
            return result;
    }
    return result;
}

// The text is a format string whose one placeholder is the source folder, so a literal brace added
// to it must be doubled.
std::string PlayUsage() {
    return fmt::format(
        "usage: blush play [options]\n"
        "Plays the game in a window: the mouse is the finger, Escape or closing the window "
        "quits.\n"
        "\n"
        "options:\n"
        "  --size WxH         the window's size in pixels (default: 720x1280 scaled to fit the "
        "desktop)\n"
        "  --assets DIR       the assets folder (default: {}/assets)\n"
        "  --data DIR         the persistent data folder (default: the desktop's data folder; "
        "scripted: a fresh one)\n"
        "  --scene NAME       the scene to load (default: the project's first scene)\n"
        "  --script FILE      run a `blush sim` script in the window (\"-\": standard input)\n"
        "  --screenshot FILE  write the last frame as a PNG file, then exit\n"
        "  --max-seconds S    game seconds a script may take (default: 600)\n"
        "  --help             print this help\n"
        "\n"
        "With --script or --screenshot the run is scripted: a fixed 1/60 s step, a screen of "
        "exactly --size.\n"
        "exit codes: 0 done, 1 a script error or the time limit, 2 bad options or an unwritable "
        "screenshot,\n"
        "3 no scene could be loaded, 4 no display or no OpenGL 3.3 window\n",
        BLUSH_SOURCE_DIR);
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
    // A script that cannot be read counts as bad options (2), one that does not parse as a script
    // failure (1).
    if (!options.script.empty()) {
        const auto text = ReadScript(options.script);
        if (!text) {
            err << "blush play: cannot read the script \"" << options.script << "\"\n";
            return kPlayBadOptions;
        }
        ScriptParse script = ParseScript(*text);
        if (!script.Ok()) {
            err << "blush play: " << options.script << ": " << script.error << '\n';
            return kPlayScriptFailed;
        }
        commands = std::move(script.commands);
    } else {
        // Without a script the list holds a single frame, which gives --screenshot something to
        // capture.
        ScriptCommand oneFrame;
        oneFrame.kind = ScriptCommandKind::Frames;
        oneFrame.frames = 1;
        commands.push_back(oneFrame);
    }
    // Exceptions from the engine, the scene or the run end here as a message and exit code 3,
    // after unwinding has destroyed the host and the engine.
    try {
        return Run(options, commands, err, setup);
    } catch (const std::exception& failure) {
        err << "blush play: " << failure.what() << '\n';
        return kPlayNotStarted;
    }
}

}  // namespace blush
