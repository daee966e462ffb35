#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace blush {

class Logger;

// The device's language; the values and their order (0 to 42) are stable.
enum class SystemLanguage {
    Afrikaans,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    ChineseSimplified,
    ChineseTraditional,
    Unknown,
};

enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork,
};

enum class BatteryStatus { Unknown, Charging, Discharging, NotCharging, Full };

// The value's own name: "English", "ChineseSimplified", ...
std::string_view SystemLanguageName(SystemLanguage language);
// "NotReachable", "ReachableViaCarrierDataNetwork", "ReachableViaLocalAreaNetwork".
std::string_view NetworkReachabilityName(NetworkReachability reachability);
// "Unknown", "Charging", "Discharging", "NotCharging", "Full".
std::string_view BatteryStatusName(BatteryStatus status);

inline constexpr std::string_view kDefaultAppIdentifier = "com.pelluce.blush";

// What the game and the analytics SDK know about the app and the device.
struct DeviceProfile {
    std::string appIdentifier{kDefaultAppIdentifier};
    std::string appVersion = "0.1.0";
    std::string buildNumber = "1";
    std::string productName = "Blush";
    std::string engineVersion = "blush-engine 0.1";
    // 32 lowercase hex digits, stable for one machine and one app identifier.
    std::string deviceUniqueIdentifier;
    std::string deviceModel;
    std::string operatingSystem;
    SystemLanguage systemLanguage = SystemLanguage::Unknown;
    NetworkReachability internetReachability = NetworkReachability::NotReachable;
    float batteryLevel = -1.0f;  // 0 (empty) to 1 (full); -1 when unknown
    BatteryStatus batteryStatus = BatteryStatus::Unknown;
};

struct BatteryReading {
    float level = -1.0f;  // 0 to 1; -1 when unknown
    BatteryStatus status = BatteryStatus::Unknown;
};

// Reads the real machine. Every file is looked up below `fileRoot` ("/etc/machine-id" becomes
// fileRoot/etc/machine-id), so a test can point it at a fake tree; uname, the host name and the
// locale variables always come from the running system. A missing fact is logged as a warning
// and replaced by a fallback ("PC" for the model, the host name for the machine id).
DeviceProfile ReadThisMachine(Logger& log, std::string_view appIdentifier = kDefaultAppIdentifier,
                              const std::filesystem::path& fileRoot = "/");

// A deterministic profile for the headless host and tests: the default app facts, id
// "0123456789abcdef0123456789abcdef", model "Blush Test Device", OS "Linux 6.1 (test profile)",
// English, reachable via the local network, battery 0.8 and discharging.
DeviceProfile FixedProfile();

// The language of a POSIX locale name ("fr_FR.UTF-8", "zh_TW", "pt"): its language code, and for
// Chinese its territory or script. "C" and "POSIX" are English; anything unrecognised is Unknown.
SystemLanguage LanguageFromLocale(std::string_view locale);

// 32 lowercase hex digits hashed from a machine id and an app identifier (two 64-bit FNV-1a
// hashes with different seeds, each avalanched): stable, and unrelated between two apps. Not a
// cryptographic hash.
std::string DeviceIdentifierDigest(std::string_view machineId, std::string_view appIdentifier);

// The first battery (BAT*) below a power-supply folder such as /sys/class/power_supply.
BatteryReading ReadBattery(const std::filesystem::path& powerSupplyFolder);

// ReachableViaLocalAreaNetwork when any interface but loopback below a folder such as
// /sys/class/net has operstate "up"; NotReachable otherwise (and when the folder is missing).
NetworkReachability ReadReachability(const std::filesystem::path& netFolder);

}  // namespace blush
