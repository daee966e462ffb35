/*
 * Turns the words after `autoplay` into options, plays one run on a headless engine and reduces it
 * to an exit code and a message. RunAutoplayCommand answers help and bad options itself and hands
 * the rest to RunAutoplay, which calls Play and turns exceptions into a result. Play opens the
 * trace, builds the engine, registers the types, attaches the writer and loads the scene, in that
 * order, before the bot starts. Failure messages travel in AutoplayRun and are printed in one
 * place, by RunAutoplay.
 */
#include "app/host/AutoplayCommand.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <exception>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <string_view>
#include <system_error>

#include "app/host/AutoplayFinger.h"
#include "app/host/HostStart.h"
#include "app/host/TraceWriter.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Application.h"
#include "framework/FrameworkTypes.h"
#include "game/GameTypes.h"

namespace blush {

namespace {

// The whole text must be the number: from_chars stops at the first character it cannot use, so
// "12x" is refused, as are an empty text, a leading space or plus sign and a value out of T's
// range. For an unsigned T a minus sign is refused too.
template <class T>
std::optional<T> ParseWhole(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc{} || stop != end) return std::nullopt;
    // from_chars also reads "inf" and "nan". A NaN fails every comparison, so it would slip
    // through range checks such as the one for --skill.
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value)) return std::nullopt;
    }
    return value;
}

std::string BadValue(std::string_view option, std::string_view expected, std::string_view value) {
    return fmt::format("{} needs {}, got \"{}\"", option, expected, value);
}

// Must match the names in ApplyOption. A name listed only here would have its value accepted and
// dropped in silence; one handled only there would be refused as unknown.
constexpr std::string_view kValued[] = {"--levels", "--skill", "--seed", "--assets", "--data", "--trace", "--max-seconds"};

bool TakesValue(std::string_view name) {
    for (std::string_view known : kValued) {
        if (name == known) return true;
    }
    return false;
}

// Applies one option and its value; an error message, or empty.
std::string ApplyOption(AutoplayOptions& options, std::string_view name, const std::string& value) {
    if (name == "--levels") {
        const auto levels = ParseWhole<int>(value);
        if (!levels || *levels < 1) return BadValue(name, "a whole number of levels from 1", value);
        options.levels = *levels;
    } else if (name == "--skill") {
        const auto skill = ParseWhole<float>(value);
        if (!skill || *skill < 0.0f || *skill > 1.0f) return BadValue(name, "a number from 0 to 1", value);
        options.skill = *skill;
    } else if (name == "--seed") {
        const auto seed = ParseWhole<std::uint32_t>(value);
        if (!seed) return BadValue(name, "a whole number from 0 to 4294967295", value);
        options.seed = *seed;
    } else if (name == "--assets") {
        options.assetsFolder = value;
    } else if (name == "--data") {
        options.dataFolder = value;
    } else if (name == "--trace") {
        options.traceFile = value;
    } else if (name == "--max-seconds") {
        const auto seconds = ParseWhole<double>(value);
        if (!seconds || *seconds <= 0.0) return BadValue(name, "a number of seconds above 0", value);
        options.maxSeconds = *seconds;
    }
    return {};
}

EngineOptions ToEngineOptions(const AutoplayOptions& options) {
    EngineOptions engine;
    engine.dataFolder = options.dataFolder;
    engine.seed = options.seed;
    // The default path is joined at compile time, so BLUSH_SOURCE_DIR has to be a string literal.
    engine.assetsFolder =
        options.assetsFolder.empty() ? std::filesystem::path(BLUSH_SOURCE_DIR "/assets") : options.assetsFolder;
    // The game logs every paint stamp and pick; only what went wrong is worth echoing here.
    engine.echoLog = options.echoLog;
    engine.echoLevel = LogType::Warning;
    return engine;
}

AutoplayRun Play(const AutoplayOptions& options, std::ostream& out) {
    AutoplayRun run;
    // Declared before the engine and the writer, so it is destroyed after them and the stream
    // outlives both.
    std::ofstream traceFile;
    std::ostream* trace = nullptr;
    // The trace then shares one stream with the bot's progress lines.
    if (options.traceFile == "-") {
        trace = &out;
    } else if (!options.traceFile.empty()) {
        // Opened before the engine is built, so a bad path ends the run early. Binary mode keeps
        // line ends the same on every platform.
        traceFile.open(options.traceFile, std::ios::binary | std::ios::trunc);
        if (!traceFile) {
            run.exitCode = kAutoplayBadOptions;
            run.message = fmt::format("cannot write the trace to \"{}\"", options.traceFile);
            return run;
        }
        trace = &traceFile;
    }

    Engine engine(ToEngineOptions(options));
    RegisterFrameworkTypes(engine.Types());
    RegisterGameTypes(engine.Types());
    std::unique_ptr<TraceWriter> writer;
    // Attached before the scene loads, so the trace can take in the loading as well.
    if (trace) writer = MaskedTraceWriter(engine, *trace);
    if (!LoadStartScene(engine, {}, run.message)) {
        run.exitCode = kAutoplayNotStarted;
        return run;
    }

    // Three levels without --max-seconds may take 900 game seconds in all.
    const double limit =
        options.maxSeconds > 0.0 ? options.maxSeconds : kAutoplaySecondsPerLevel * static_cast<double>(options.levels);
    AutoplayFinger finger(engine, limit);
    // The braces fill AutoplaySettings by position, so their order must follow its fields. The
    // seed is the one the engine got.
    AutoplayBot bot(engine, finger, {options.levels, options.skill, options.seed}, out);
    const bool played = bot.Play();
    run.levels = bot.Results();
    run.gameSeconds = engine.Clock().GameTime();
    if (!played) {
        run.exitCode = kAutoplayStuck;
        // A quit leaves no failure text in the finger, so it is asked about first; otherwise the
        // message could be empty and nothing would be printed.
        run.message = finger.GameQuit() ? "the game quit before the levels were played" : finger.Failure();
    }
    // Quitting delivers the focus loss and the quit notifications, so focus-driven saving runs.
    engine.Quit();
    // A write error replaces only a success; a stuck run keeps its own code and message.
    if (trace && !trace->good() && run.exitCode == kAutoplayPlayed) {
        run.exitCode = kAutoplayBadOptions;
        run.message = "writing the trace failed";
    }
    return run;
}

}  // namespace

AutoplayOptionsParse ParseAutoplayOptions(const std::vector<std::string>& args) {
    AutoplayOptionsParse result;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (word == "--help" || word == "-h") {
            // Parsing goes on after help, so `--help --foo` ends in an error, which
            // RunAutoplayCommand reports ahead of the help.
            result.options.help = true;
            continue;
        }
        const std::size_t equals = word.find('=');
        // Splits at the first '=': "--trace=a=b" gives the value "a=b". Without one, substr takes
        // the whole word.
        const std::string name = word.substr(0, equals);
        if (!TakesValue(name)) {
            // A lone "-" counts as a word, not as an option.
            result.error = word.size() > 1 && word[0] == '-' ? "unknown option \"" + name + "\""
                                                            : "unexpected word \"" + word + "\"";
            return result;
        }
        std::string value;
        if (equals != std::string::npos) {
            value = word.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            // The next word is taken whatever it looks like: `--trace --seed 3` makes "--seed" the
            // trace file and then stops at the unexpected word "3".
            value = args[++i];
        } else {
            result.error = name + " needs a value";
            return result;
        }
        // An option given twice keeps its last value.
        result.error = ApplyOption(result.options, name, value);
        if (!result.Ok()) return result;
    }
    return result;
}

// The defaults for levels, skill and seed are typed into the text, so a change in AutoplayOptions
// has to be repeated here. The two {} take the source folder and the seconds per level, in that
// order.
std::string AutoplayUsage() {
    return fmt::format(
        "usage: blush autoplay [options]\n"
        "A bot plays levels headless from the project's first scene, through the pointer only, and\n"
        "prints one line per face region and one per level.\n"
        "\n"
        "options:\n"
        "  --levels N         levels to play, won or failed (default: 1)\n"
        "  --skill S          0 to 1: 1 picks the best colours and covers each region fully; lower\n"
        "                     picks worse colours and covers less (default: 1)\n"
        "  --seed N           the bot's draws and the engine's random seed (default: 0)\n"
        "  --assets DIR       the assets folder (default: {}/assets)\n"
        "  --data DIR         the persistent data folder (default: a fresh one, removed afterwards);\n"
        "                     give one to go on from the stored level in a later run\n"
        "  --trace FILE       write the trace to FILE, \"-\" for standard output (default: none)\n"
        "  --max-seconds S    game seconds the run may take (default: {} per level)\n"
        "  --help             print this help\n"
        "\n"
        "exit codes: 0 the levels were played, 1 the bot could not go on (a step did not happen in\n"
        "time, or the run's limit passed), 2 bad options, 3 no scene could be loaded\n",
        BLUSH_SOURCE_DIR, kAutoplaySecondsPerLevel);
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
