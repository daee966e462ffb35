/*
 * Runs a scene without a window from the command line: it parses the options, reads and parses the
 * script, builds an engine, runs the script on it and turns the result into an exit code. RunSim
 * does the checks that need no engine first, so bad options, an unreadable script or a script
 * error end the run before an engine exists. Run then opens the trace, creates the engine, the
 * trace writer and the host in that order, loads the scene or calls the setup, and hands over the
 * commands. Messages go to `err` with the prefix "blush sim: ".
 */
#include "app/host/SimCommand.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <exception>
#include <fstream>
#include <iostream>
#include <limits>
#include <memory>
#include <string_view>
#include <system_error>

#include "app/host/HostStart.h"
#include "app/host/Script.h"
#include "app/host/SimHost.h"
#include "app/host/TraceWriter.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Application.h"
#include "framework/FrameworkTypes.h"
#include "game/GameTypes.h"

namespace blush {

namespace {

// "Whole" refers to the text: all of it must be consumed, so "12px" and an empty string fail. The
// type sets the range: for std::uint32_t, "-1" and "4294967296" both fail. The finite check is
// compiled for floating-point types alone and rejects "inf" and "nan".
template <class T>
std::optional<T> ParseWhole(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc{} || stop != end)
        return std::nullopt;
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value))
            return std::nullopt;
    }
    return value;
}

// Splits at the first 'x'. For "720x1280x2" the height text is "1280x2", which ParseWhole rejects
// because of what follows the number.
std::optional<std::pair<int, int>> ParseSize(std::string_view text) {
    const std::size_t cross = text.find('x');
    if (cross == std::string_view::npos)
        return std::nullopt;
    const auto width = ParseWhole<int>(text.substr(0, cross));
    const auto height = ParseWhole<int>(text.substr(cross + 1));
    if (!width || !height || *width < 1 || *height < 1)
        return std::nullopt;
    return std::pair{*width, *height};
}

std::string BadValue(std::string_view option, std::string_view expected, std::string_view value) {
    return fmt::format("{} needs {}, got \"{}\"", option, expected, value);
}

// Applies one option and its value; an error message, or empty.
std::string ApplyOption(SimOptions& options, std::string_view name, const std::string& value) {
    // The names here and in TakesValue must match. ParseSimOptions asks TakesValue first, so a
    // name listed only there would be accepted and have no effect, and one handled only here would
    // be reported as unknown. A repeated option overwrites the earlier value.
    if (name == "--scene") {
        options.scene = value;
    } else if (name == "--assets") {
        options.assetsFolder = value;
    } else if (name == "--data") {
        options.dataFolder = value;
    } else if (name == "--trace") {
        options.traceFile = value;
    } else if (name == "--dt") {
        const auto step = ParseWhole<double>(value);
        if (!step || *step <= 0.0)
            return BadValue(name, "a number of seconds above 0", value);
        options.step = *step;
    } else if (name == "--seed") {
        const auto seed = ParseWhole<std::uint32_t>(value);
        if (!seed)
            return BadValue(name, "a whole number from 0 to 4294967295", value);
        options.seed = *seed;
    } else if (name == "--epoch") {
        const auto epoch = ParseWhole<std::int64_t>(value);
        if (!epoch)
            return BadValue(name, "a whole number of milliseconds", value);
        options.epochMs = *epoch;
    } else if (name == "--size") {
        const auto size = ParseSize(value);
        if (!size)
            return BadValue(name, "WIDTHxHEIGHT in pixels, such as 720x1280", value);
        options.width = size->first;
        options.height = size->second;
    } else if (name == "--max-seconds") {
        const auto seconds = ParseWhole<double>(value);
        if (!seconds || *seconds <= 0.0)
            return BadValue(name, "a number of seconds above 0", value);
        options.maxSeconds = *seconds;
    }
    return {};
}

bool TakesValue(std::string_view name) {
    for (std::string_view known : {"--scene", "--assets", "--data", "--trace", "--dt", "--seed",
                                   "--epoch", "--size", "--max-seconds"}) {
        if (name == known)
            return true;
    }
    return false;
}

// The last read usually comes up short and puts the stream in a failed state while still
// delivering bytes, so gcount() is checked as well. A text of 10000 bytes arrives as 8192 and then
// 1808; the next read delivers 0 and ends the loop.
std::string ReadAll(std::istream& in) {
    std::string text;
    char buffer[8192];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
    return text;
}

// An empty script is a valid text, which is why failure is an empty optional and not an empty
// string.
std::optional<std::string> ReadScript(const std::string& file) {
    if (file == "-")
        return ReadAll(std::cin);
    // On some platforms a directory can be opened as a file stream and fails only when read, so it
    // is ruled out beforehand.
    if (std::filesystem::is_directory(file))
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string text = ReadAll(in);
    // Reaching the end of the file sets the eof and fail bits; only the bad bit tells of a real
    // read error.
    if (in.bad())
        return std::nullopt;
    return text;
}

// Copies the options across. The epoch is set only when given, which leaves the engine's own
// default in place otherwise, and an empty assets folder becomes the one in the source tree.
EngineOptions ToEngineOptions(const SimOptions& options) {
    EngineOptions engine;
    engine.dataFolder = options.dataFolder;
    engine.step = options.step;
    if (options.epochMs)
        engine.epochMs = *options.epochMs;
    engine.seed = options.seed;
    engine.assetsFolder = options.assetsFolder.empty()
                              ? std::filesystem::path(BLUSH_SOURCE_DIR "/assets")
                              : options.assetsFolder;
    engine.screenWidth = options.width;
    engine.screenHeight = options.height;
    return engine;
}

// Loads the scene the options name, or the project's first; false with a message on `err`.
bool LoadFirstScene(Engine& engine, const SimOptions& options, std::ostream& err) {
    std::string error;
    if (LoadStartScene(engine, options.scene, error)) return true;
    err << "blush sim: " << error << '\n';
    return false;
}

// Runs the parsed script on a new engine. The order of the locals matters: they are destroyed in
// reverse, so the host and the writer go before the engine, and the trace file they may write to
// goes last.
int Run(const SimOptions& options, const std::vector<ScriptCommand>& commands, std::ostream& out,
        std::ostream& err, const SimSetup& setup) {
    std::ofstream traceFile;
    std::ostream* trace = nullptr;
    if (options.traceFile == "-") {
        trace = &out;
    } else if (!options.traceFile.empty()) {
        // Opened before the engine is built, so a path that cannot be written ends the run early.
        // An existing file is emptied.
        traceFile.open(options.traceFile, std::ios::binary | std::ios::trunc);
        if (!traceFile) {
            err << "blush sim: cannot write the trace to \"" << options.traceFile << "\"\n";
            return kSimBadOptions;
        }
        trace = &traceFile;
    }

    Engine engine(ToEngineOptions(options));
    // Types are registered before the setup or the scene load, either of which may create objects
    // of them.
    RegisterFrameworkTypes(engine.Types());
    RegisterGameTypes(engine.Types());
    std::unique_ptr<TraceWriter> writer;
    // The writer exists before the first scene is loaded or built, not just from the first script
    // command on.
    if (trace) writer = MaskedTraceWriter(engine, *trace);
    SimHost host(engine);
    host.SetMaxSeconds(options.maxSeconds);
    // An empty SimSetup converts to false, and then the scene is loaded. The host has to exist by
    // now because the setup receives it.
    if (setup) {
        setup(engine, host);
    } else if (!LoadFirstScene(engine, options, err)) {
        return kSimNotStarted;
    }

    const SimOutcome outcome = host.Run(commands);
    if (!outcome.message.empty())
        err << "blush sim: " << outcome.message << '\n';
    if (trace && !trace->good()) {
        err << "blush sim: writing the trace failed\n";
        // A failed script keeps its own exit code; only a run that would have succeeded reports
        // the trace failure through the code.
        return outcome.exitCode == kSimSucceeded ? kSimBadOptions : outcome.exitCode;
    }
    return outcome.exitCode;
}

}  // namespace

// Stops at the first error, leaving in `options` what was read until then. --help does not stop
// the parse, so a bad option after it is still an error.
SimOptionsParse ParseSimOptions(const std::vector<std::string>& args) {
    SimOptionsParse result;
    SimOptions& options = result.options;
    bool haveScript = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (word == "--help" || word == "-h") {
            options.help = true;
            continue;
        }
        // A lone "-" is not an option but the script name for standard input, hence the size
        // check.
        if (word.size() > 1 && word[0] == '-') {
            const std::size_t equals = word.find('=');
            // For "--dt=0.02" `equals` is 4, giving the name "--dt" and the value "0.02". Without
            // '=' it is npos, and substr returns the whole word.
            const std::string name = word.substr(0, equals);
            if (!TakesValue(name)) {
                result.error = "unknown option \"" + name + "\"";
                return result;
            }
            std::string value;
            if (equals != std::string::npos) {
                value = word.substr(equals + 1);
            } else if (i + 1 < args.size()) {
                // The next word is taken as it is, even when it starts with '-', so "--trace -"
                // and "--epoch -5" work. Advancing `i` keeps it from being read again as an option
                // or the script.
                value = args[++i];
            } else {
                result.error = name + " needs a value";
                return result;
            }
            result.error = ApplyOption(options, name, value);
            if (!result.Ok())
                return result;
            continue;
        }
        if (haveScript) {
            result.error = "one script only, got \"" + options.script + "\" and \"" + word + "\"";
            return result;
        }
        options.script = word;
        haveScript = true;
    }
    if (!haveScript && !options.help)
        result.error = "no script given";
    return result;
}

// The assets folder and the epoch are filled in from the values in use. The other defaults are
// plain text and have to be changed together with SimOptions.
std::string SimUsage() {
    return fmt::format(
        "usage: blush sim [options] SCRIPT\n"
        "Runs a scene headless from SCRIPT (\"-\": standard input) and writes a trace.\n"
        "\n"
        "options:\n"
        "  --scene NAME       the scene to load (default: the project's first scene)\n"
        "  --assets DIR       the assets folder (default: {}/assets)\n"
        "  --data DIR         the persistent data folder (default: a fresh one, removed "
        "afterwards)\n"
        "  --trace FILE       write the trace to FILE, \"-\" for standard output (default: none)\n"
        "  --dt SECONDS       the frame step (default: 1/60)\n"
        "  --seed N           the engine's random seed (default: 0)\n"
        "  --epoch MS         the wall clock's start, UTC milliseconds (default: {})\n"
        "  --size WxH         the screen size in pixels (default: 720x1280)\n"
        "  --max-seconds S    game seconds the script may take (default: 600)\n"
        "  --help             print this help\n"
        "\n"
        "exit codes: 0 the script finished, 1 a script error or the time limit, 2 bad options,\n"
        "3 no scene could be loaded\n",
        BLUSH_SOURCE_DIR, EngineOptions{}.epochMs);
}

int RunSim(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           const SimSetup& setup) {
    const SimOptionsParse parsed = ParseSimOptions(args);
    // Errors are checked before the help flag, so --help next to a bad option still gives
    // kSimBadOptions, with the usage on `err` instead of `out`.
    if (!parsed.Ok()) {
        err << "blush sim: " << parsed.error << "\n\n" << SimUsage();
        return kSimBadOptions;
    }
    const SimOptions& options = parsed.options;
    if (options.help) {
        out << SimUsage();
        return kSimSucceeded;
    }
    const auto text = ReadScript(options.script);
    if (!text) {
        err << "blush sim: cannot read the script \"" << options.script << "\"\n";
        return kSimBadOptions;
    }
    const ScriptParse script = ParseScript(*text);
    if (!script.Ok()) {
        err << "blush sim: " << options.script << ": " << script.error << '\n';
        return kSimScriptFailed;
    }
    // Any std::exception that leaves Run, whether from building the engine or from later steps,
    // ends as a message and kSimNotStarted.
    try {
        return Run(options, script.commands, out, err, setup);
    } catch (const std::exception& failure) {
        err << "blush sim: " << failure.what() << '\n';
        return kSimNotStarted;
    }
}

}  // namespace blush
