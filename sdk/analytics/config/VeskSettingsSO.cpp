#include "sdk/analytics/config/VeskSettingsSO.h"

#include <cstdlib>
#include <memory>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Printable.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "sdk/analytics/config/ServiceAddress.h"

namespace blush {

namespace {

struct VeskSettingsCache {
    std::unique_ptr<VeskSettingsSO> settings;
};

}  // namespace

void VeskSettingsSO::Reflect(Fields& fields) {
    fields.Field("AppID", AppID);
    fields.Field("ServiceBaseUrl", ServiceBaseUrl);
    fields.Field("SecretKey", SecretKey);
}

void VeskSettingsSO::Register(TypeRegistry& types) { types.RegisterDataAsset<VeskSettingsSO>("VeskSettingsSO"); }

const VeskSettingsSO& VeskSettingsSO::Of(Engine& engine) {
    VeskSettingsCache& cache = engine.Statics<VeskSettingsCache>();
    if (cache.settings) return *cache.settings;
    if (!engine.Types().FindDataAsset(typeid(VeskSettingsSO))) Register(engine.Types());
    cache.settings = std::make_unique<VeskSettingsSO>();
    VeskSettingsSO& settings = *cache.settings;
    Logger& log = engine.Log();
    if (const VeskSettingsSO* loaded = engine.Loaded().Load<VeskSettingsSO>(kAssetName).Get()) {
        settings.AppID = loaded->AppID;
        settings.ServiceBaseUrl = loaded->ServiceBaseUrl;
        settings.SecretKey = loaded->SecretKey;
    }

    std::string problem;
    if (settings.ServiceBaseUrl.empty()) {
        // No service configured: the network stays off unless an override names one.
    } else if (std::optional<std::string> address = ServiceAddress::Check(settings.ServiceBaseUrl, problem)) {
        settings.ServiceBaseUrl = std::move(*address);
    } else {
        log.Error(std::string("(Vesk) ") + kAssetName + ": ServiceBaseUrl " + Printable(settings.ServiceBaseUrl) +
                  " refused (" + problem + "); no service address");
        settings.ServiceBaseUrl.clear();
    }
    const auto override = [&](std::string_view source, std::string_view value) {
        if (value.empty()) return;
        if (std::optional<std::string> address = ServiceAddress::Check(value, problem)) {
            settings.ServiceBaseUrl = std::move(*address);
        } else {
            log.Error(std::string("(Vesk) ") + std::string(source) + " " + Printable(value) + " refused (" + problem +
                      "); keeping " + (settings.ServiceBaseUrl.empty() ? "no address" : settings.ServiceBaseUrl));
        }
    };
    if (const char* variable = std::getenv(kBaseUrlVariable)) override(kBaseUrlVariable, variable);
    override("--vesk-url", engine.Options().analyticsUrl);
    if (const char* variable = std::getenv(kSecretKeyVariable); variable != nullptr && variable[0] != '\0') {
        settings.SecretKey = variable;
    }
    log.Info("(Vesk) service base address: " + (settings.ServiceBaseUrl.empty() ? "none" : settings.ServiceBaseUrl));
    return settings;
}

}  // namespace blush
