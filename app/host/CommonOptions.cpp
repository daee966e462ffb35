#include "app/host/CommonOptions.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <system_error>
#include <type_traits>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/HttpClient.h"

namespace blush {

namespace {

template <class T>
std::optional<T> ParseNumber(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc{} || stop != end) return std::nullopt;
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value)) return std::nullopt;
    }
    return value;
}

constexpr int kLargestSide = 8192;
// The longest run the clocks count.
constexpr double kLongestSeconds = Time::kLongestSeconds;

std::optional<std::pair<int, int>> ParseSize(std::string_view text) {
    const std::size_t cross = text.find('x');
    if (cross == std::string_view::npos) return std::nullopt;
    const auto width = ParseNumber<int>(text.substr(0, cross));
    const auto height = ParseNumber<int>(text.substr(cross + 1));
    if (!width || !height) return std::nullopt;
    if (*width < 1 || *height < 1 || *width > kLargestSide || *height > kLargestSide) return std::nullopt;
    return std::pair{*width, *height};
}

// A number of type T from `min` to `max`.
template <class T>
CommandOption RangedOption(std::string name, std::string valueName, std::string help, T& target, T min, T max,
                           std::string expected) {
    return {std::move(name), std::move(valueName), std::move(help),
            [&target, min, max, expected = std::move(expected)](const std::string& value) {
                const auto number = ParseNumber<T>(value);
                if (!number || *number < min || *number > max) return expected;
                target = *number;
                return std::string{};
            }};
}

}  // namespace

bool ParseWholeNumber(std::string_view text, std::int64_t& value) {
    const auto parsed = ParseNumber<std::int64_t>(text);
    if (parsed) value = *parsed;
    return parsed.has_value();
}

CommandOption TextOption(std::string name, std::string valueName, std::string help, std::string& target) {
    return {std::move(name), std::move(valueName), std::move(help), [&target](const std::string& value) {
                target = value;
                return std::string{};
            }};
}

CommandOption PathOption(std::string name, std::string valueName, std::string help, std::filesystem::path& target) {
    return {std::move(name), std::move(valueName), std::move(help), [&target](const std::string& value) {
                target = value;
                return std::string{};
            }};
}

CommandOption FlagOption(std::string name, std::string help, bool& target) {
    return {std::move(name), {}, std::move(help), [&target](const std::string&) {
                target = true;
                return std::string{};
            }};
}

CommandOption SecondsOption(std::string name, std::string valueName, std::string help, double& target) {
    return {std::move(name), std::move(valueName), std::move(help), [&target](const std::string& value) {
                const auto seconds = ParseNumber<double>(value);
                if (!seconds || *seconds <= 0.0 || *seconds > kLongestSeconds)
                    return fmt::format("a number of seconds above 0 and at most {}", kLongestSeconds);
                target = *seconds;
                return std::string{};
            }};
}

CommandOption FrameStepOption(double& step) {
    return {"--dt", "SECONDS", "the frame step, 0.0001 to 1 (default: 1/60)", [&step](const std::string& value) {
                constexpr double kShortest = 1e-4;
                constexpr double kLongest = 1.0;
                const auto seconds = ParseNumber<double>(value);
                if (!seconds || !(*seconds >= kShortest && *seconds <= kLongest))
                    return std::string("a frame step of 0.0001 to 1 seconds");
                step = *seconds;
                return std::string{};
            }};
}

CommandOption WholeOption(std::string name, std::string valueName, std::string help, int& target, int min, int max,
                          std::string expected) {
    return RangedOption(std::move(name), std::move(valueName), std::move(help), target, min, max, std::move(expected));
}

CommandOption NumberOption(std::string name, std::string valueName, std::string help, float& target, float min,
                           float max, std::string expected) {
    return RangedOption(std::move(name), std::move(valueName), std::move(help), target, min, max, std::move(expected));
}

CommandOption AssetsOption(std::filesystem::path& folder) {
    return PathOption("--assets", "DIR",
                      "the assets folder (default: $BLUSH_ASSETS, else share/blush/assets of the\n"
                      "installation blush runs from, else the source tree's for a build folder)",
                      folder);
}

CommandOption DataOption(std::filesystem::path& folder, std::string_view defaultText, std::string_view more) {
    std::string help = "the persistent data folder (default: " + std::string(defaultText) + ")";
    if (!more.empty()) help += ";\n" + std::string(more);
    return PathOption("--data", "DIR", std::move(help), folder);
}

CommandOption SeedOption(std::uint32_t& seed, std::string_view what) {
    return {"--seed", "N", std::string(what) + " (default: 0)", [&seed](const std::string& value) {
                const auto number = ParseNumber<std::uint32_t>(value);
                if (!number) return std::string("a whole number from 0 to 4294967295");
                seed = *number;
                return std::string{};
            }};
}

CommandOption EpochOption(std::optional<std::int64_t>& epochMs) {
    return {"--epoch", "MS",
            fmt::format("the wall clock's start, UTC milliseconds (default: {})", EngineOptions{}.epochMs),
            [&epochMs](const std::string& value) {
                // Years 1 to 9999, which the wall clock writes as dates.
                constexpr std::int64_t kFirst = -62'135'596'800'000;
                constexpr std::int64_t kLast = 253'402'300'799'999;
                std::int64_t epoch = 0;
                if (!ParseWholeNumber(value, epoch) || epoch < kFirst || epoch > kLast)
                    return fmt::format("a whole number of milliseconds from {} to {} (years 1 to 9999)", kFirst, kLast);
                epochMs = epoch;
                return std::string{};
            }};
}

CommandOption SizeOption(int& width, int& height, std::string help, bool* given) {
    return {"--size", "WxH", std::move(help), [&width, &height, given](const std::string& value) {
                const auto size = ParseSize(value);
                if (!size) return std::string("WIDTHxHEIGHT in pixels, each side 1 to 8192, such as 720x1280");
                width = size->first;
                height = size->second;
                if (given) *given = true;
                return std::string{};
            }};
}

CommandOption MaxSecondsOption(double& seconds, std::string help) {
    return SecondsOption("--max-seconds", "S", std::move(help), seconds);
}

CommandOption TraceOption(std::string& file) {
    return TextOption("--trace", "FILE", "write the trace to FILE, \"-\" for standard output (default: none)", file);
}

CommandOption SceneOption(std::string& scene) {
    return TextOption("--scene", "NAME", "the scene to load (default: the project's first scene)", scene);
}

CommandOption VeskUrlOption(std::string& url) {
    return {"--vesk-url", "URL",
            "the analytics service's base address, https://host[:port] or http to a loopback\n"
            "host (default: $VESK_BASE_URL, else the SDK's settings; none: the network is off)",
            [&url](const std::string& value) {
                std::string problem;
                if (!HttpUrlAllowed(value, problem))
                    return std::string("an address such as https://host[:port], or http to a loopback host");
                url = value;
                return std::string{};
            }};
}

CommandOption VerboseOption(bool& verbose) {
    return FlagOption("--verbose", "echo the game's information lines too (default: warnings and errors)", verbose);
}

CommandOption DebugOption(bool& debug) {
    return FlagOption("--debug",
                      "show the game's debug controls (the level's Win and Fail buttons) whatever its\n"
                      "settings say (default: as the settings say; the shipped game has none)",
                      debug);
}

}  // namespace blush
