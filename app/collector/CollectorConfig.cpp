#include "app/collector/CollectorConfig.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "app/collector/JsonText.h"
#include "app/host/AssetsFolder.h"

namespace blush::collector {

namespace {

constexpr std::string_view kFileName = "collector.json";

bool IsFile(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// A member given as a JSON value or as the JSON text of one, which must be of `kind`; the value's
// compact text in `out`. `what` names the member in errors.
bool ReadJsonMember(const rapidjson::Value& value, std::string_view what, rapidjson::Type kind,
                    std::string& out, std::string& error) {
    rapidjson::Document parsed;
    const rapidjson::Value* json = &value;
    if (value.IsString()) {
        const std::string_view text(value.GetString(), value.GetStringLength());
        if (text.empty()) {
            out.clear();
            return true;
        }
        if (!ParseJson(text, parsed, error)) {
            error = std::string(what) + ": " + error;
            return false;
        }
        json = &parsed;
    }
    if (json->GetType() != kind) {
        error = std::string(what) + ": expected " +
                (kind == rapidjson::kArrayType ? "a list" : "an object") +
                " or its JSON text, got " + JsonKindOf(*json);
        return false;
    }
    out = CompactJson(*json);
    return true;
}

// Every element of the remote configuration is {"key": text, "value": text}, as the game reads it.
bool CheckRemoteConfig(const std::string& text, std::string& error) {
    if (text.empty())
        return true;
    rapidjson::Document list;
    ParseJson(text, list, error);
    for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
        const rapidjson::Value& entry = list[i];
        const bool ok = entry.IsObject() && entry.HasMember("key") && entry["key"].IsString() &&
                        entry.HasMember("value") && entry["value"].IsString();
        if (!ok) {
            error = "remote_config[" + std::to_string(i) +
                    "]: expected {\"key\": text, \"value\": text}";
            return false;
        }
    }
    return true;
}

}  // namespace

bool CollectorConfig::Knows(std::string_view app) const {
    return std::find(apps.begin(), apps.end(), app) != apps.end();
}

std::optional<CollectorConfig> CollectorConfig::Parse(std::string_view text, std::string& error) {
    rapidjson::Document document;
    if (!ParseJson(text, document, error))
        return std::nullopt;
    if (!document.IsObject()) {
        error = std::string("expected an object, got ") + JsonKindOf(document);
        return std::nullopt;
    }
    CollectorConfig config;
    bool haveApps = false;
    for (const auto& member : document.GetObject()) {
        const std::string name(member.name.GetString(), member.name.GetStringLength());
        const rapidjson::Value& value = member.value;
        if (name == "apps") {
            haveApps = true;
            if (!value.IsArray() || value.Empty()) {
                error = "apps: expected a list of app ids, at least one";
                return std::nullopt;
            }
            for (const auto& app : value.GetArray()) {
                if (!app.IsString() || app.GetStringLength() == 0) {
                    error = "apps: expected texts that are not empty, got " +
                            std::string(JsonKindOf(app));
                    return std::nullopt;
                }
                config.apps.emplace_back(app.GetString(), app.GetStringLength());
            }
        } else if (name == "ab_test_id") {
            if (!value.IsString()) {
                error = "ab_test_id: expected a text, got " + std::string(JsonKindOf(value));
                return std::nullopt;
            }
            config.abTestId.assign(value.GetString(), value.GetStringLength());
        } else if (name == "remote_config") {
            if (!ReadJsonMember(value, name, rapidjson::kArrayType, config.remoteConfig, error) ||
                !CheckRemoteConfig(config.remoteConfig, error))
                return std::nullopt;
        } else if (name == "ad_config") {
            if (!ReadJsonMember(value, name, rapidjson::kObjectType, config.adConfig, error))
                return std::nullopt;
        } else if (name == "gdpr_content") {
            config.gdprContent = value.IsString()
                                     ? std::string(value.GetString(), value.GetStringLength())
                                     : CompactJson(value);
        } else {
            error = "unknown member \"" + name +
                    "\" (known: apps, ab_test_id, remote_config, ad_config, gdpr_content)";
            return std::nullopt;
        }
    }
    if (!haveApps) {
        error = "no \"apps\": the list of app ids the collector accepts";
        return std::nullopt;
    }
    return config;
}

std::optional<CollectorConfig> CollectorConfig::Load(const std::filesystem::path& file,
                                                     std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "the configuration \"" + file.string() + "\" cannot be read";
        return std::nullopt;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto config = Parse(text, error);
    if (!config)
        error = "the configuration \"" + file.string() + "\": " + error;
    return config;
}

std::optional<std::filesystem::path> FindCollectorConfig(const std::filesystem::path& given,
                                                         std::string& error) {
    if (!given.empty()) {
        if (IsFile(given))
            return given;
        error = "the configuration \"" + given.string() + "\" (--config) does not exist";
        return std::nullopt;
    }
    std::error_code failed;
    const std::filesystem::path executable =
        std::filesystem::read_symlink("/proc/self/exe", failed);
    if (!failed) {
        const std::filesystem::path installed = executable.parent_path().parent_path() /
                                                BLUSH_INSTALL_DATADIR / "blush" / "collector" /
                                                kFileName;
        if (IsFile(installed))
            return installed;
    }
    std::string assetsError;
    if (const auto assets = FindAssetsFolder({}, assetsError)) {
        const std::filesystem::path shipped = *assets / "collector" / kFileName;
        if (IsFile(shipped))
            return shipped;
        assetsError = "the assets folder \"" + assets->string() + "\" has no collector/" +
                      std::string(kFileName);
    }
    error = "no configuration: give --config FILE (" + assetsError + ")";
    return std::nullopt;
}

}  // namespace blush::collector
