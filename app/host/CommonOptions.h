#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/host/CommandLine.h"

namespace blush {

// The whole text as a number: false for anything else (signs a type cannot hold, trailing
// words, numbers that are not finite).
bool ParseWholeNumber(std::string_view text, std::int64_t& value);

// Options by the kind of their value; each kind is checked here once.
CommandOption TextOption(std::string name, std::string valueName, std::string help, std::string& target);
CommandOption PathOption(std::string name, std::string valueName, std::string help, std::filesystem::path& target);
CommandOption FlagOption(std::string name, std::string help, bool& target);
// A number of seconds above 0 and at most what the clocks count (Time::kLongestSeconds).
CommandOption SecondsOption(std::string name, std::string valueName, std::string help, double& target);
// The simulated frame step, --dt: 0.0001 to 1 second (a smaller step would take a run of any
// length millions of frames; a larger one is not a frame).
CommandOption FrameStepOption(double& step);
// A whole number from `min` to `max`; `expected` says so in the user's words.
CommandOption WholeOption(std::string name, std::string valueName, std::string help, int& target, int min, int max,
                          std::string expected);
// A finite number from `min` to `max`.
CommandOption NumberOption(std::string name, std::string valueName, std::string help, float& target, float min,
                           float max, std::string expected);

// The options more than one command takes. Their names, values and checks live here only; a
// command passes what its own help says differently (its default, what the value drives).

// --assets DIR (see FindAssetsFolder for the default).
CommandOption AssetsOption(std::filesystem::path& folder);
// --data DIR: "the persistent data folder (default: {defaultText})", then `more` on lines of its own.
CommandOption DataOption(std::filesystem::path& folder, std::string_view defaultText, std::string_view more = {});
// --seed N, 0 to 4294967295: "{what} (default: 0)".
CommandOption SeedOption(std::uint32_t& seed, std::string_view what);
// --epoch MS: the simulated wall clock's start, UTC milliseconds of the years 1 to 9999; empty:
// the engine's default.
CommandOption EpochOption(std::optional<std::int64_t>& epochMs);
// --size WxH, each side 1 to 8192 pixels; `given` (when not null) records that it was given.
CommandOption SizeOption(int& width, int& height, std::string help, bool* given = nullptr);
// --max-seconds S.
CommandOption MaxSecondsOption(double& seconds, std::string help);
// --trace FILE ("-": standard output).
CommandOption TraceOption(std::string& file);
// --scene NAME.
CommandOption SceneOption(std::string& scene);
// --vesk-url URL: the analytics service's base address, over VESK_BASE_URL and the SDK's settings.
CommandOption VeskUrlOption(std::string& url);
// --verbose: the game's information lines are echoed to standard error too, not only its
// warnings and errors.
CommandOption VerboseOption(bool& verbose);
// --debug: the game's debug controls are on whatever its settings say.
CommandOption DebugOption(bool& debug);

}  // namespace blush
