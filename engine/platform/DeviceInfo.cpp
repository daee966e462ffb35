/*
 * Gathers facts about the running Linux machine into a DeviceProfile, from small files under a
 * root folder, uname and the locale variables. ReadThisMachine drives it: ReadFirst picks a file
 * from a list of candidates, and the language, battery, network and digest functions turn raw text
 * into enum values, numbers and hex. File and directory errors are handled as missing facts rather
 * than thrown, so a profile is filled with fallbacks where something cannot be read. No state is
 * kept between calls. FixedProfile bypasses all of this and returns constants.
 */
#include "engine/platform/DeviceInfo.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include <sys/utsname.h>

#include "engine/core/Log.h"

namespace blush {

namespace {

namespace fs = std::filesystem;

// Indexed by the numeric value of SystemLanguage, so the order must match the enum in the header:
// English is 10 and kLanguageNames[10] is "English".
constexpr std::array<std::string_view, 43> kLanguageNames = {
    "Afrikaans",
    "Arabic",
    "Basque",
    "Belarusian",
    "Bulgarian",
    "Catalan",
    "Chinese",
    "Czech",
    "Danish",
    "Dutch",
    "English",
    "Estonian",
    "Faroese",
    "Finnish",
    "French",
    "German",
    "Greek",
    "Hebrew",
    "Hungarian",
    "Icelandic",
    "Indonesian",
    "Italian",
    "Japanese",
    "Korean",
    "Latvian",
    "Lithuanian",
    "Norwegian",
    "Polish",
    "Portuguese",
    "Romanian",
    "Russian",
    "SerboCroatian",
    "Slovak",
    "Slovenian",
    "Spanish",
    "Swedish",
    "Thai",
    "Turkish",
    "Ukrainian",
    "Vietnamese",
    "ChineseSimplified",
    "ChineseTraditional",
    "Unknown",
};
// This catches a language added on one side only. It compares counts, not order, so two swapped
// names would still compile.
static_assert(static_cast<std::size_t>(SystemLanguage::Unknown) + 1 == kLanguageNames.size());

// One row of the lookup table. Codes must be lowercase, because LanguageFromLocale lowercases its
// input before comparing; several codes may map to one language.
struct LanguageCode {
    std::string_view code;
    SystemLanguage language;
};

// ISO 639 codes as they appear in locale names, old codes included (iw, in, no, sh).
constexpr LanguageCode kLanguageCodes[] = {
    {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},
    {"eu", SystemLanguage::Basque},        {"be", SystemLanguage::Belarusian},
    {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
    {"zh", SystemLanguage::Chinese},       {"cs", SystemLanguage::Czech},
    {"da", SystemLanguage::Danish},        {"nl", SystemLanguage::Dutch},
    {"en", SystemLanguage::English},       {"et", SystemLanguage::Estonian},
    {"fo", SystemLanguage::Faroese},       {"fi", SystemLanguage::Finnish},
    {"fr", SystemLanguage::French},        {"de", SystemLanguage::German},
    {"el", SystemLanguage::Greek},         {"he", SystemLanguage::Hebrew},
    {"iw", SystemLanguage::Hebrew},        {"hu", SystemLanguage::Hungarian},
    {"is", SystemLanguage::Icelandic},     {"id", SystemLanguage::Indonesian},
    {"in", SystemLanguage::Indonesian},    {"it", SystemLanguage::Italian},
    {"ja", SystemLanguage::Japanese},      {"ko", SystemLanguage::Korean},
    {"lv", SystemLanguage::Latvian},       {"lt", SystemLanguage::Lithuanian},
    {"nb", SystemLanguage::Norwegian},     {"nn", SystemLanguage::Norwegian},
    {"no", SystemLanguage::Norwegian},     {"pl", SystemLanguage::Polish},
    {"pt", SystemLanguage::Portuguese},    {"ro", SystemLanguage::Romanian},
    {"ru", SystemLanguage::Russian},       {"sr", SystemLanguage::SerboCroatian},
    {"hr", SystemLanguage::SerboCroatian}, {"bs", SystemLanguage::SerboCroatian},
    {"sh", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
    {"sl", SystemLanguage::Slovenian},     {"es", SystemLanguage::Spanish},
    {"sv", SystemLanguage::Swedish},       {"th", SystemLanguage::Thai},
    {"tr", SystemLanguage::Turkish},       {"uk", SystemLanguage::Ukrainian},
    {"vi", SystemLanguage::Vietnamese},
};

// Changes ASCII letters only and does not depend on the process locale; other bytes pass through
// unchanged.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

// The result is a view into the caller's text, so it must not outlive that text. Text made of
// blanks alone gives an empty view.
std::string_view Trim(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n";
    const std::size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos)
        return {};
    // A non-blank character exists at this point, so the second search cannot fail. For "  ab\n",
    // first is 2 and the last is 3, which gives length 2.
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

// A small file's content without surrounding blanks; nullopt when it cannot be read.
std::optional<std::string> ReadSmallFile(const fs::path& path) {
    // The limit is tested before each 4096-byte chunk, so reading ends after 256 chunks and the
    // rest of a longer file is dropped without an error.
    constexpr std::size_t kLimit = 1 << 20;  // the files read here are a line or a few
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::string content;
    char buffer[4096];
    // The last short chunk sets the stream's fail state but still delivers bytes, so the loop
    // tests gcount and not the stream. A 5000-byte file gives 4096, then 904, then 0, which ends
    // the loop.
    while (content.size() < kLimit && file.read(buffer, sizeof buffer).gcount() > 0) {
        content.append(buffer, static_cast<std::size_t>(file.gcount()));
    }
    // Reaching the end of the file sets the eof and fail bits, which is normal here; only the bad
    // bit means a real read error.
    if (file.bad())
        return std::nullopt;
    // An empty or blank file yields an empty string, not nullopt, so callers that need content
    // must check for both, as ReadFirst does.
    return std::string(Trim(content));
}

// The first readable, non-empty file among the candidates, with the path it came from.
std::optional<std::pair<std::string, fs::path>> ReadFirst(std::initializer_list<fs::path> paths) {
    for (const fs::path& path : paths) {
        auto content = ReadSmallFile(path);
        if (content && !content->empty())
            return std::pair{std::move(*content), path};
    }
    return std::nullopt;
}

// fileRoot/"etc/machine-id" for an absolute system path.
fs::path Under(const fs::path& root, std::string_view systemPath) {
    // Joining with an absolute path would discard the root, so the leading slash has to go first.
    return root / fs::path(systemPath).relative_path();
}

// PRETTY_NAME of an os-release file: a shell-style assignment, optionally quoted.
std::string PrettyName(std::string_view content) {
    constexpr std::string_view kKey = "PRETTY_NAME=";
    while (!content.empty()) {
        // find gives npos on a last line without a newline; the min turns that into the end of the
        // text.
        const std::size_t end = std::min(content.find('\n'), content.size());
        const std::string_view line = Trim(content.substr(0, end));
        // Skips the newline too, but never past the end: with "A=1" left, end is 3 and end + 1 is
        // cut back to 3, which leaves the content empty and ends the loop.
        content.remove_prefix(std::min(end + 1, content.size()));
        // The first line with the key decides the result; later ones are not looked at.
        if (!line.starts_with(kKey))
            continue;
        std::string_view value = line.substr(kKey.size());
        // Quotes are stripped only as a matching pair. The size check keeps a lone quote character
        // from counting as both the opening and the closing one.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front()) {
            const char quote = value.front();
            value = value.substr(1, value.size() - 2);
            // Shell single quotes take their content literally, so backslashes stay.
            if (quote == '\'')
                return std::string(value);
            std::string unescaped;
            // Inside double quotes a backslash is dropped and the next character is kept as it is,
            // so a\"b becomes a"b. A backslash at the very end has nothing to escape and is kept.
            for (std::size_t i = 0; i < value.size(); ++i) {
                if (value[i] == '\\' && i + 1 < value.size())
                    ++i;
                unescaped += value[i];
            }
            return unescaped;
        }
        return std::string(value);
    }
    // Empty means the key was not found; ReadThisMachine treats that like an empty name and logs a
    // warning.
    return {};
}

// The seed takes the place of the usual FNV offset basis, so the same input can give two different
// hashes. Any change to the constants, the order or the steps changes every device identifier
// derived from it.
std::uint64_t Fnv1a(std::uint64_t seed, std::string_view first, std::string_view second) {
    constexpr std::uint64_t kPrime = 0x100000001b3ULL;
    std::uint64_t hash = seed;
    const auto mix = [&hash](std::string_view bytes) {
        for (const char c : bytes) {
            // Where char is signed, a byte of 0x80 or above would be sign-extended and disturb the
            // upper bits; the cast mixes in just the 8 bits.
            hash ^= static_cast<unsigned char>(c);
            hash *= kPrime;
        }
    };
    mix(first);
    // The explicit length matters: built from the literal alone, the view would stop at the zero
    // byte and add no separator.
    mix(std::string_view("\0", 1));  // so that ("ab", "c") and ("a", "bc") differ
    mix(second);
    // A final avalanche, so that close inputs give unrelated digits.
    hash ^= hash >> 33;
    // Multiplication carries changes towards the high bits only, so the shifts between the
    // multiplications bring them back down. Overflow wraps modulo 2^64, which is well defined for
    // unsigned values.
    hash *= 0xff51afd7ed558ccdULL;
    hash ^= hash >> 33;
    hash *= 0xc4ceb9fe1a85ec53ULL;
    hash ^= hash >> 33;
    return hash;
}

// Writes exactly 16 digits, the highest first, with leading zeros kept: 0x1f becomes fourteen
// zeros and then "1f". The fixed width keeps the digest at 32 characters.
void AppendHex(std::string& text, std::uint64_t value) {
    constexpr char kDigits[] = "0123456789abcdef";
    for (int shift = 60; shift >= 0; shift -= 4)
        text += kDigits[(value >> shift) & 0xf];
}

// Matches the kernel's spelling exactly, including the space in "Not charging", which differs from
// the name BatteryStatusName returns. The text must already be trimmed, which ReadSmallFile does.
BatteryStatus StatusFromText(std::string_view text) {
    if (text == "Charging")
        return BatteryStatus::Charging;
    if (text == "Discharging")
        return BatteryStatus::Discharging;
    if (text == "Not charging")
        return BatteryStatus::NotCharging;
    if (text == "Full")
        return BatteryStatus::Full;
    return BatteryStatus::Unknown;
}

// LC_ALL, then LC_MESSAGES, then LANG; the C locale when none is set.
std::string_view LocaleFromEnvironment() {
    // A variable set to an empty string counts as unset, so the search goes on to the next name.
    // The returned view points into the environment and should be used before the environment
    // changes.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && value[0] != '\0')
            return value;
    }
    return "C";
}

}  // namespace

// A value cast from an integer outside the enum is safe to pass: a negative one becomes a huge
// index, fails the range check and gives "Unknown".
std::string_view SystemLanguageName(SystemLanguage language) {
    const auto index = static_cast<std::size_t>(language);
    return index < kLanguageNames.size() ? kLanguageNames[index] : "Unknown";
}

std::string_view NetworkReachabilityName(NetworkReachability reachability) {
    switch (reachability) {
        case NetworkReachability::NotReachable:
            return "NotReachable";
        case NetworkReachability::ReachableViaCarrierDataNetwork:
            return "ReachableViaCarrierDataNetwork";
        case NetworkReachability::ReachableViaLocalAreaNetwork:
            return "ReachableViaLocalAreaNetwork";
    }
    // Reached only for a value outside the enum, for example one cast from an integer. The switch
    // has no default, so a compiler can warn when a new value lacks a case.
    return "NotReachable";
}

std::string_view BatteryStatusName(BatteryStatus status) {
    switch (status) {
        case BatteryStatus::Unknown:
            return "Unknown";
        case BatteryStatus::Charging:
            return "Charging";
        case BatteryStatus::Discharging:
            return "Discharging";
        case BatteryStatus::NotCharging:
            return "NotCharging";
        case BatteryStatus::Full:
            return "Full";
    }
    return "Unknown";
}

SystemLanguage LanguageFromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]; a '-' also separates (BCP 47 style, "zh-Hant").
    const std::size_t languageEnd = std::min(locale.find_first_of("_-.@"), locale.size());
    // "fr_FR.UTF-8" is cut at index 2 and gives "fr". Without a separator the whole text is the
    // language code.
    const std::string language = Lower(locale.substr(0, languageEnd));
    // "C.UTF-8" also lands here, since the codeset has already been cut off.
    if (language == "c" || language == "posix")
        return SystemLanguage::English;
    const auto known =
        std::find_if(std::begin(kLanguageCodes), std::end(kLanguageCodes),
                     [&](const LanguageCode& entry) { return entry.code == language; });
    if (known == std::end(kLanguageCodes))
        return SystemLanguage::Unknown;
    if (known->language != SystemLanguage::Chinese)
        return known->language;

    // Only Chinese needs the part after the language, to choose between the two scripts. For
    // "zh_TW.UTF-8" the rest is "_TW.UTF-8" and the region becomes "tw".
    std::string_view rest = locale.substr(languageEnd);
    std::string region;
    // With "zh.UTF-8" or a modifier straight after the language, the region stays empty and the
    // result is plain Chinese.
    if (!rest.empty() && (rest.front() == '_' || rest.front() == '-')) {
        rest.remove_prefix(1);
        region = Lower(rest.substr(0, std::min(rest.find_first_of("_-.@"), rest.size())));
    }
    // Only the first part after the language is examined, so a script wins over a territory that
    // follows it: "zh-Hans-HK" is simplified although "hk" alone means traditional.
    if (region == "cn" || region == "sg" || region == "hans")
        return SystemLanguage::ChineseSimplified;
    if (region == "tw" || region == "hk" || region == "mo" || region == "hant") {
        return SystemLanguage::ChineseTraditional;
    }
    return SystemLanguage::Chinese;
}

std::string DeviceIdentifierDigest(std::string_view machineId, std::string_view appIdentifier) {
    std::string digest;
    digest.reserve(32);
    // The two halves differ only in their seed. The application identifier goes in first, and
    // swapping the arguments would give other identifiers for the same machine.
    AppendHex(digest, Fnv1a(0xcbf29ce484222325ULL, appIdentifier, machineId));
    AppendHex(digest, Fnv1a(0x6c62272e07bb0142ULL, appIdentifier, machineId));
    return digest;
}

BatteryReading ReadBattery(const std::filesystem::path& powerSupplyFolder) {
    std::vector<fs::path> batteries;
    std::error_code error;
    // With the error_code overloads, a missing or unreadable folder ends the loop instead of
    // throwing.
    for (fs::directory_iterator it(powerSupplyFolder, error), end; !error && it != end;
         it.increment(error)) {
        if (it->path().filename().string().starts_with("BAT"))
            batteries.push_back(it->path());
    }
    if (batteries.empty())
        return {};
    // Directory order is unspecified, so sorting makes the choice repeatable. The order is
    // textual: BAT0 comes before BAT1, but BAT10 comes before BAT2.
    std::sort(batteries.begin(), batteries.end());

    BatteryReading reading;
    if (const auto capacity = ReadSmallFile(batteries.front() / "capacity")) {
        int percent = -1;
        const char* end = capacity->data() + capacity->size();
        const auto [last, parseError] = std::from_chars(capacity->data(), end, percent);
        // The whole text must be a number, so "87%" is rejected and the level stays -1. "87" gives
        // 0.87, and a reading above 100, such as "104", is cut to 1.
        if (parseError == std::errc() && last == end && percent >= 0) {
            reading.level = static_cast<float>(std::min(percent, 100)) / 100.0f;
        }
    }
    // Read independently of the capacity, so either value can be known while the other keeps its
    // default.
    if (const auto status = ReadSmallFile(batteries.front() / "status")) {
        reading.status = StatusFromText(*status);
    }
    return reading;
}

NetworkReachability ReadReachability(const std::filesystem::path& netFolder) {
    constexpr std::string_view kLoopbackType = "772";  // ARPHRD_LOOPBACK
    std::error_code error;
    for (fs::directory_iterator it(netFolder, error), end; !error && it != end;
         it.increment(error)) {
        if (it->path().filename() == "lo")
            continue;
        // Catches a loopback interface under another name. A missing file gives nullopt, which
        // compares unequal to the text, so such an interface goes on to the next test.
        if (ReadSmallFile(it->path() / "type") == kLoopbackType)
            continue;
        // The first interface that is up settles the answer. The kind of link is not examined, so
        // the carrier value is never returned here.
        if (ReadSmallFile(it->path() / "operstate") == "up") {
            return NetworkReachability::ReachableViaLocalAreaNetwork;
        }
    }
    return NetworkReachability::NotReachable;
}

DeviceProfile ReadThisMachine(Logger& log, std::string_view appIdentifier,
                              const std::filesystem::path& fileRoot) {
    DeviceProfile profile;
    // The version, build number, product name and engine version are not read from the machine;
    // they keep the defaults from DeviceProfile.
    profile.appIdentifier = std::string(appIdentifier);

    utsname system{};
    const bool haveUname = ::uname(&system) == 0;

    // Kept in a named array because the warning below lists the same paths that were tried.
    const fs::path machineIdPaths[] = {Under(fileRoot, "/etc/machine-id"),
                                       Under(fileRoot, "/var/lib/dbus/machine-id")};
    if (auto machineId = ReadFirst({machineIdPaths[0], machineIdPaths[1]})) {
        profile.deviceUniqueIdentifier = DeviceIdentifierDigest(machineId->first, appIdentifier);
    } else {
        const std::string hostName = haveUname ? system.nodename : "";
        log.Warning("DeviceInfo: expected a machine id in " + machineIdPaths[0].string() + " or " +
                    machineIdPaths[1].string() + "; the device id comes from the host name " +
                    "and changes with it");
        // The host name goes through the same digest, so the identifier keeps its 32-digit form
        // whichever source was used.
        profile.deviceUniqueIdentifier = DeviceIdentifierDigest(hostName, appIdentifier);
    }

    const fs::path modelPath = Under(fileRoot, "/sys/devices/virtual/dmi/id/product_name");
    if (auto model = ReadFirst({modelPath})) {
        profile.deviceModel = std::move(model->first);
    } else {
        log.Warning("DeviceInfo: expected the product name in " + modelPath.string() +
                    "; the device model is \"PC\"");
        profile.deviceModel = "PC";
    }

    // Kernel name and release, with the distribution added below when it is known, in the form
    // "Linux 6.1 / Some Distribution 12".
    profile.operatingSystem =
        haveUname ? std::string(system.sysname) + " " + system.release : std::string("Linux");
    const fs::path osReleasePaths[] = {Under(fileRoot, "/etc/os-release"),
                                       Under(fileRoot, "/usr/lib/os-release")};
    // The first non-empty file is the one used, even if it has no PRETTY_NAME; the second is not
    // consulted in that case.
    const auto osRelease = ReadFirst({osReleasePaths[0], osReleasePaths[1]});
    const std::string distribution = osRelease ? PrettyName(osRelease->first) : std::string();
    if (!distribution.empty()) {
        profile.operatingSystem += " / " + distribution;
    } else {
        log.Warning("DeviceInfo: expected PRETTY_NAME in " + osReleasePaths[0].string() + " or " +
                    osReleasePaths[1].string() + "; the OS text has the kernel only");
    }

    profile.systemLanguage = LanguageFromLocale(LocaleFromEnvironment());

    const fs::path netFolder = Under(fileRoot, "/sys/class/net");
    std::error_code error;
    // This check serves the warning only; ReadReachability copes with a missing folder by itself.
    if (!fs::is_directory(netFolder, error)) {
        log.Warning("DeviceInfo: expected the network interfaces in " + netFolder.string() +
                    "; the network counts as not reachable");
    }
    profile.internetReachability = ReadReachability(netFolder);

    // A machine without a battery is ordinary, so nothing is logged and the level stays -1 with
    // status Unknown.
    const BatteryReading battery = ReadBattery(Under(fileRoot, "/sys/class/power_supply"));
    profile.batteryLevel = battery.level;
    profile.batteryStatus = battery.status;
    return profile;
}

// Reads no file, variable or clock, so the result is the same on every machine. The application
// facts keep their DeviceProfile defaults.
DeviceProfile FixedProfile() {
    DeviceProfile profile;
    profile.deviceUniqueIdentifier = "0123456789abcdef0123456789abcdef";
    profile.deviceModel = "Blush Test Device";
    profile.operatingSystem = "Linux 6.1 (test profile)";
    profile.systemLanguage = SystemLanguage::English;
    profile.internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    profile.batteryLevel = 0.8f;
    profile.batteryStatus = BatteryStatus::Discharging;
    return profile;
}

}  // namespace blush
