#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace blush::collector {

// The collector's configuration file (assets/collector/collector.json): the apps it serves and
// what its init answers carry.
//
//     {"apps": ["pelluce-blush-android"], "ab_test_id": "a", "remote_config": [{"key": "k",
//      "value": "v"}], "ad_config": {...}, "gdpr_content": "null"}
struct CollectorConfig {
    std::vector<std::string> apps;  // the "x-app-id" values accepted; never empty
    std::string abTestId;
    std::string remoteConfig;  // JSON text of a list of {"key", "value"} texts; may be empty
    std::string adConfig;      // JSON text of an object; may be empty
    std::string gdprContent;

    bool Knows(std::string_view app) const;

    // Reads the configuration from JSON text. "apps" (a list of texts, at least one) is needed;
    // the other members are optional. "remote_config" and "ad_config" are given as the JSON value
    // itself or as its text, "gdpr_content" as a text or any JSON value (kept as its text).
    // Unknown members are refused, so a misspelt one is not silently ignored. On failure: none,
    // with what is wrong in `error`.
    static std::optional<CollectorConfig> Parse(std::string_view text, std::string& error);
    // Reads the file; its name starts every error.
    static std::optional<CollectorConfig> Load(const std::filesystem::path& file,
                                               std::string& error);
};

// The configuration file to use, first match wins: `given` (--config) when not empty; the
// installed copy beside the executable (<prefix>/bin/vesk-collector reads
// <prefix>/share/blush/collector/collector.json); collector/collector.json in the game's assets
// folder, found as the game finds it (FindAssetsFolder: $BLUSH_ASSETS, the installation's, the
// source tree's for a build folder). None: an error naming where it looked.
std::optional<std::filesystem::path> FindCollectorConfig(const std::filesystem::path& given,
                                                         std::string& error);

}  // namespace blush::collector
