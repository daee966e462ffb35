/*
 * Builds the SDK settings once per engine and hands out the same object afterwards. Of starts from
 * the member defaults, copies the loaded asset over them, checks the address, and then applies the
 * environment. Changes to the asset or the environment after the first call have no effect on that
 * engine.
 */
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
    // The early return keeps references from earlier calls valid, because the object is not
    // rebuilt.
    if (cache.settings) return *cache.settings;
    if (!engine.Types().FindDataAsset(typeid(VeskSettingsSO))) Register(engine.Types());
    cache.settings = std::make_unique<VeskSettingsSO>();
    VeskSettingsSO& settings = *cache.settings;
    Logger& log = engine.Log();
    // The values are copied, so the corrections and overrides below don't alter the loaded asset.
    // Without an asset the member defaults stay.
    if (const VeskSettingsSO* loaded = engine.Loaded().Load<VeskSettingsSO>(kAssetName).Get()) {
        settings.AppID = loaded->AppID;
        settings.ServiceBaseUrl = loaded->ServiceBaseUrl;
        settings.SecretKey = loaded->SecretKey;
    }

    std::string problem;
    // Done before the environment is read, so the address that a refused override falls back to is
    // already checked and canonical.
    if (std::optional<std::string> address = ServiceAddress::Check(settings.ServiceBaseUrl, problem)) {
        settings.ServiceBaseUrl = std::move(*address);
    } else {
        log.Error(std::string("(Vesk) ") + kAssetName + ": ServiceBaseUrl " + Printable(settings.ServiceBaseUrl) +
                  " refused (" + problem + "); using " + kDefaultServiceBaseUrl);
        settings.ServiceBaseUrl = kDefaultServiceBaseUrl;
    }
    // A variable that is set but empty counts as not set.
    if (const char* variable = std::getenv(kBaseUrlVariable); variable != nullptr && variable[0] != '\0') {
        if (std::optional<std::string> address = ServiceAddress::Check(variable, problem)) {
            settings.ServiceBaseUrl = std::move(*address);
        } else {
            log.Error(std::string("(Vesk) ") + kBaseUrlVariable + " " + Printable(variable) + " refused (" + problem +
                      "); keeping " + settings.ServiceBaseUrl);
        }
    }
    if (const char* variable = std::getenv(kSecretKeyVariable); variable != nullptr && variable[0] != '\0') {
        // Taken as it is, with no check of its form.
        settings.SecretKey = variable;
    }
    log.Info("(Vesk) service base address: " + settings.ServiceBaseUrl);
    return settings;
}

}  // namespace blush
