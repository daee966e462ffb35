/*
 * Checks how facts about the machine are gathered: language from locale text, a device identifier
 * digest, battery and network state from small files, and the full profile that ReadThisMachine
 * puts together. The readers take the folder to look in, so the tests write a fake file tree below
 * a temporary folder and pass its path. The single functions are tested with tables of cases; the
 * fixture then runs the whole reading and counts the warnings it logs. The kernel and host names
 * still come from the real machine, so those expectations are computed with uname.
 */
#include "engine/platform/DeviceInfo.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"
#include <sys/utsname.h>

#include "engine/core/Log.h"

namespace blush {
namespace {

using test::ScopedEnvironment;
using test::TempFolder;

namespace fs = std::filesystem;

// Writes a fake file tree: relative path -> content.
void WriteTree(const fs::path& root, const std::map<std::string, std::string>& files) {
    // Creating a folder that already exists is no error, so several files may share a parent. The
    // stream is a temporary that closes at the end of its statement, so the content is on disk
    // before a reader opens the file.
    for (const auto& [name, content] : files) {
        fs::create_directories((root / name).parent_path());
        std::ofstream(root / name, std::ios::binary) << content;
    }
}

TEST(DeviceInfo, LanguageFromLocaleReadsTheLanguageCode) {
    struct Case {
        const char* locale;
        SystemLanguage expected;
    };
    // Letter case, the separator ("_" or "-") and an encoding after the dot make no difference.
    // For Chinese the part after the code decides: CN, SG and Hans give simplified, TW, HK and
    // Hant traditional, and a bare "zh" neither. "iw" and "in" are the older codes for Hebrew and
    // Indonesian. "_US" has nothing before its separator, so it is Unknown, as is an empty text,
    // while "C" and "POSIX" count as English.
    const Case cases[] = {
        {"en_US.UTF-8", SystemLanguage::English},
        {"EN_gb", SystemLanguage::English},
        {"fr_FR", SystemLanguage::French},
        {"de-AT", SystemLanguage::German},
        {"pt_BR.UTF-8", SystemLanguage::Portuguese},
        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
        {"zh_SG", SystemLanguage::ChineseSimplified},
        {"zh-Hans", SystemLanguage::ChineseSimplified},
        {"zh_TW", SystemLanguage::ChineseTraditional},
        {"zh_HK.UTF-8", SystemLanguage::ChineseTraditional},
        {"zh-Hant", SystemLanguage::ChineseTraditional},
        {"zh", SystemLanguage::Chinese},
        {"he_IL", SystemLanguage::Hebrew},
        {"iw", SystemLanguage::Hebrew},
        {"id_ID", SystemLanguage::Indonesian},
        {"in", SystemLanguage::Indonesian},
        {"nb_NO.UTF-8", SystemLanguage::Norwegian},
        {"nn", SystemLanguage::Norwegian},
        {"no", SystemLanguage::Norwegian},
        {"sr_RS@latin", SystemLanguage::SerboCroatian},
        {"hr_HR", SystemLanguage::SerboCroatian},
        {"eu_ES", SystemLanguage::Basque},
        {"vi_VN", SystemLanguage::Vietnamese},
        {"C", SystemLanguage::English},
        {"C.UTF-8", SystemLanguage::English},
        {"POSIX", SystemLanguage::English},
        {"", SystemLanguage::Unknown},
        {"xx_YY", SystemLanguage::Unknown},
        {"fil_PH", SystemLanguage::Unknown},  // not Finnish: the whole code counts
        {"_US", SystemLanguage::Unknown},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LanguageFromLocale(c.locale), c.expected) << '"' << c.locale << '"';
    }
}

TEST(DeviceInfo, EnumNamesMatchTheirValues) {
    // Pins the numbers as well as the names: an enumerator inserted in the middle could shift the
    // later ones away from 40 and 42.
    EXPECT_EQ(static_cast<int>(SystemLanguage::Afrikaans), 0);
    EXPECT_EQ(static_cast<int>(SystemLanguage::ChineseSimplified), 40);
    EXPECT_EQ(static_cast<int>(SystemLanguage::Unknown), 42);
    EXPECT_EQ(SystemLanguageName(SystemLanguage::Afrikaans), "Afrikaans");
    EXPECT_EQ(SystemLanguageName(SystemLanguage::SerboCroatian), "SerboCroatian");
    EXPECT_EQ(SystemLanguageName(SystemLanguage::Vietnamese), "Vietnamese");
    EXPECT_EQ(SystemLanguageName(SystemLanguage::ChineseTraditional), "ChineseTraditional");
    EXPECT_EQ(SystemLanguageName(SystemLanguage::Unknown), "Unknown");

    // The names repeat the enumerators, so "NotCharging" has no space, unlike the "Not charging"
    // text read from a status file.
    const std::map<BatteryStatus, std::string> statuses = {
        {BatteryStatus::Unknown, "Unknown"},
        {BatteryStatus::Charging, "Charging"},
        {BatteryStatus::Discharging, "Discharging"},
        {BatteryStatus::NotCharging, "NotCharging"},
        {BatteryStatus::Full, "Full"}};
    for (const auto& [status, name] : statuses)
        EXPECT_EQ(BatteryStatusName(status), name);
    EXPECT_EQ(NetworkReachabilityName(NetworkReachability::ReachableViaLocalAreaNetwork),
              "ReachableViaLocalAreaNetwork");
}

TEST(DeviceInfo, DeviceIdentifierDigestIsStableHexAndSeparatesApps) {
    const std::string digest =
        DeviceIdentifierDigest("3d1219c7c4c5404aaa1f6d2a48adfda4", "app.one");
    ASSERT_EQ(digest.size(), 32u);
    // npos means that no character outside the set was found; an uppercase digit would fail too.
    EXPECT_EQ(digest.find_first_not_of("0123456789abcdef"), std::string::npos) << digest;
    EXPECT_EQ(DeviceIdentifierDigest("3d1219c7c4c5404aaa1f6d2a48adfda4", "app.one"), digest);

    // Each entry changes the machine id, the app or both. The last one moves the "e" of "app.one"
    // to the front of the id: written one after the other, "app.on" + "e3d12..." and "app.one" +
    // "3d12..." are the same characters, so a digest over the plainly joined inputs would equal
    // `digest`.
    const std::vector<std::string> others = {
        DeviceIdentifierDigest("3d1219c7c4c5404aaa1f6d2a48adfda4", "app.two"),
        DeviceIdentifierDigest("3d1219c7c4c5404aaa1f6d2a48adfda5", "app.one"),
        DeviceIdentifierDigest("", "app.one"),
        // The boundary between the two inputs counts.
        DeviceIdentifierDigest("3d1219c7c4c5404aaa1f6d2a48adfda4", "app.on"),
        DeviceIdentifierDigest("e3d1219c7c4c5404aaa1f6d2a48adfda4", "app.on"),
    };
    for (const std::string& other : others) {
        EXPECT_NE(other, digest);
        // Both halves change, not only one of them.
        EXPECT_NE(other.substr(0, 16), digest.substr(0, 16));
        EXPECT_NE(other.substr(16), digest.substr(16));
    }
    EXPECT_NE(others[3], others[4]);
}

TEST(DeviceInfo, BatteryIsReadFromTheFirstBatteryFolder) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> files;
        float level;
        BatteryStatus status;
    };
    // The capacity is a percentage, so 57 becomes 0.57, with or without a final newline. A level
    // of -1 means that none could be read, which also covers text that is not a number, and an
    // unfamiliar status gives Unknown. With two batteries BAT0 wins, giving 0.9 and Discharging,
    // although BAT1 stands first in the list here.
    const std::vector<Case> cases = {
        {"no power supplies", {}, -1.0f, BatteryStatus::Unknown},
        {"mains only",
         {{"AC/online", "1\n"}, {"AC/type", "Mains\n"}},
         -1.0f,
         BatteryStatus::Unknown},
        {"charging",
         {{"BAT0/capacity", "57\n"}, {"BAT0/status", "Charging\n"}},
         0.57f,
         BatteryStatus::Charging},
        {"full",
         {{"BAT0/capacity", "100\n"}, {"BAT0/status", "Full\n"}},
         1.0f,
         BatteryStatus::Full},
        {"not charging",
         {{"BAT0/capacity", "0"}, {"BAT0/status", "Not charging\n"}},
         0.0f,
         BatteryStatus::NotCharging},
        {"odd values",
         {{"BAT0/capacity", "about half\n"}, {"BAT0/status", "Sideways\n"}},
         -1.0f,
         BatteryStatus::Unknown},
        {"two batteries",
         {{"BAT1/capacity", "10"},
          {"BAT1/status", "Charging"},
          {"BAT0/capacity", "90"},
          {"BAT0/status", "Discharging"}},
         0.9f,
         BatteryStatus::Discharging},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case keeps the files of one case out of the next.
        TempFolder temp;
        const fs::path folder = temp.Path() / "power_supply";
        // Without files the folder is not even created, so the first case reads a path that does
        // not exist.
        if (!c.files.empty())
            WriteTree(folder, c.files);
        const BatteryReading reading = ReadBattery(folder);
        // The level comes from a percentage, so it is compared with a small rounding tolerance.
        EXPECT_FLOAT_EQ(reading.level, c.level);
        EXPECT_EQ(reading.status, c.status);
    }
}

TEST(DeviceInfo, ReachabilityNeedsAnInterfaceOtherThanLoopbackUp) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> files;
        NetworkReachability expected;
    };
    const auto up = NetworkReachability::ReachableViaLocalAreaNetwork;
    const auto down = NetworkReachability::NotReachable;
    // Loopback is left out by the name "lo" and also by type 772, as "lo0" shows. An interface
    // without a type file still counts, and one that is up is enough: in "wifi up" eth0 is down
    // and wlan0 decides. Wifi and cable give the same answer.
    const std::vector<Case> cases = {
        {"no folder", {}, down},
        {"loopback only", {{"lo/operstate", "up\n"}}, down},
        {"loopback by type", {{"lo0/operstate", "up\n"}, {"lo0/type", "772\n"}}, down},
        {"cable out", {{"lo/operstate", "up\n"}, {"eth0/operstate", "down\n"}}, down},
        {"wifi up", {{"eth0/operstate", "down\n"}, {"wlan0/operstate", "up\n"}}, up},
        {"ethernet up", {{"eth0/operstate", "up"}, {"eth0/type", "1"}}, up},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        const fs::path folder = temp.Path() / "net";
        // The "no folder" case depends on this: the missing path must read as not reachable.
        if (!c.files.empty())
            WriteTree(folder, c.files);
        EXPECT_EQ(ReadReachability(folder), c.expected);
    }
}

class DeviceInfoMachineTest : public ::testing::Test {
protected:
    DeviceInfoMachineTest() {
        log.SetEcho(nullptr);
        subscription = log.AddListener([this](const LogMessage& line) {
            // This compares enumerator values, so which other types are collected depends on the
            // order in which LogType declares them.
            if (line.type >= LogType::Warning)
                warnings.push_back(line.text);
        });
    }
    TempFolder temp;
    Logger log;
    std::vector<std::string> warnings;
    // Declared after the list and the logger, so it is destroyed before both.
    Subscription subscription;
};

TEST_F(DeviceInfoMachineTest, ReadsTheFactsOfAFileTree) {
    // After C++ unescaping the file holds PRETTY_NAME="Fakix \"Linux\" 12"; the reader has to
    // strip the outer quotes and resolve the inner ones. The NAME line before it checks that the
    // key is matched whole, not by its ending.
    WriteTree(temp.Path(), {{"etc/machine-id", "3d1219c7c4c5404aaa1f6d2a48adfda4\n"},
                            {"sys/devices/virtual/dmi/id/product_name", "Laptop 13 Gen 2\n"},
                            {"etc/os-release",
                             "NAME=\"Fakix\"\nPRETTY_NAME=\"Fakix \\\"Linux\\\" 12\"\nID=fakix\n"},
                            {"sys/class/net/lo/operstate", "unknown\n"},
                            {"sys/class/net/wlan0/operstate", "up\n"},
                            {"sys/class/power_supply/BAT0/capacity", "64\n"},
                            {"sys/class/power_supply/BAT0/status", "Discharging\n"}});
    // The last argument stands in for the file system root, so "etc/machine-id" is looked up below
    // the temporary folder.
    const DeviceProfile profile = ReadThisMachine(log, "app.one", temp.Path());

    EXPECT_EQ(profile.appIdentifier, "app.one");
    EXPECT_EQ(profile.deviceUniqueIdentifier,
              DeviceIdentifierDigest("3d1219c7c4c5404aaa1f6d2a48adfda4", "app.one"));
    EXPECT_EQ(profile.deviceModel, "Laptop 13 Gen 2");
    // The kernel name and release are not part of the fake tree, so the expected text is built
    // from the same system call. The name from os-release follows after " / ".
    utsname system{};
    ASSERT_EQ(::uname(&system), 0);
    EXPECT_EQ(profile.operatingSystem,
              std::string(system.sysname) + " " + system.release + " / Fakix \"Linux\" 12");
    EXPECT_EQ(profile.internetReachability, NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_FLOAT_EQ(profile.batteryLevel, 0.64f);
    EXPECT_EQ(profile.batteryStatus, BatteryStatus::Discharging);
    EXPECT_TRUE(warnings.empty()) << testing::PrintToString(warnings);
}

TEST_F(DeviceInfoMachineTest, FallsBackWithWarningsWhenFilesAreMissing) {
    // Only the older machine id location and an unquoted os-release in its second place.
    WriteTree(temp.Path(), {{"var/lib/dbus/machine-id", "feedface\n"},
                            {"usr/lib/os-release", "PRETTY_NAME=Plain\n"}});
    const DeviceProfile partial = ReadThisMachine(log, "app.one", temp.Path());
    EXPECT_EQ(partial.deviceUniqueIdentifier, DeviceIdentifierDigest("feedface", "app.one"));
    EXPECT_TRUE(partial.operatingSystem.ends_with(" / Plain")) << partial.operatingSystem;
    EXPECT_EQ(warnings.size(), 2u);  // the model and the network interfaces

    // Cleared so that the count of 4 below belongs to the second reading alone.
    warnings.clear();
    // The files written above stay in `temp`, but they lie outside this new root and so cannot be
    // found.
    const fs::path empty = temp.Path() / "empty";
    fs::create_directories(empty);
    const DeviceProfile profile = ReadThisMachine(log, "app.one", empty);
    utsname system{};
    ASSERT_EQ(::uname(&system), 0);
    // With no machine id file at all, the host name takes its place as input to the digest.
    EXPECT_EQ(profile.deviceUniqueIdentifier, DeviceIdentifierDigest(system.nodename, "app.one"));
    EXPECT_EQ(profile.deviceModel, "PC");
    // Without an os-release the " / " part is dropped altogether.
    EXPECT_EQ(profile.operatingSystem, std::string(system.sysname) + " " + system.release);
    EXPECT_EQ(profile.internetReachability, NetworkReachability::NotReachable);
    // A missing battery gives -1 and Unknown without a warning of its own; the four warnings below
    // are all for other facts.
    EXPECT_EQ(profile.batteryLevel, -1.0f);
    EXPECT_EQ(profile.batteryStatus, BatteryStatus::Unknown);
    // Machine id, model, os-release and network interfaces, each naming where it looked.
    ASSERT_EQ(warnings.size(), 4u);
    for (const std::string& warning : warnings) {
        EXPECT_NE(warning.find(empty.string()), std::string::npos) << warning;
    }
}

TEST_F(DeviceInfoMachineTest, LanguageComesFromTheFirstSetLocaleVariable) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        SystemLanguage expected;
    };
    // LC_ALL comes before LC_MESSAGES, and that before LANG. An empty variable is passed over like
    // an unset one, but a set one ends the search even if its language is not known: "xx" gives
    // Unknown, not the English that applies when nothing is set.
    const Case cases[] = {
        {"ja_JP.UTF-8", "fr_FR", "de_DE", SystemLanguage::Japanese},
        {"", "fr_FR", "de_DE", SystemLanguage::French},
        {nullptr, nullptr, "de_DE", SystemLanguage::German},
        {nullptr, nullptr, "xx", SystemLanguage::Unknown},
        {nullptr, nullptr, nullptr, SystemLanguage::English},  // the C locale
    };
    for (const Case& c : cases) {
        // All three variables are fixed for each case, or the locale of the machine running the
        // tests could decide the result.
        ScopedEnvironment lcAll("LC_ALL", c.lcAll);
        ScopedEnvironment lcMessages("LC_MESSAGES", c.lcMessages);
        ScopedEnvironment lang("LANG", c.lang);
        EXPECT_EQ(ReadThisMachine(log, "app.one", temp.Path()).systemLanguage, c.expected)
            << (c.lang ? c.lang : "(unset)");
    }
}

}  // namespace
}  // namespace blush
