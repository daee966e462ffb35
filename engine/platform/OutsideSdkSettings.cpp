/*
 * Loads the readiness settings once per engine and hands out the same copy from then on. The first
 * ask registers the asset type if the engine does not know it, loads the asset by name and copies
 * its values into a cache among the engine's statics. A later ask returns that cache without
 * another load.
 */
#include "engine/platform/OutsideSdkSettings.h"

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/math/TextForm.h"

namespace blush {

namespace {

// The run's copy of the settings, taken at the first ask.
struct OutsideSdkSettingsCache {
    std::unique_ptr<OutsideSdkSettings> settings;
};

}  // namespace

void OutsideSdkSettings::Reflect(Fields& fields) {
    fields.Field("publisherReadySeconds", publisherReadySeconds);
    fields.Field("socialInitSeconds", socialInitSeconds);
    fields.Field("socialInitSucceeds", socialInitSucceeds);
}

void OutsideSdkSettings::Register(TypeRegistry& types) {
    types.RegisterDataAsset<OutsideSdkSettings>("OutsideSdkSettings");
}

const OutsideSdkSettings& OutsideSdkSettings::Of(Engine& engine) {
    OutsideSdkSettingsCache& cache = engine.Statics<OutsideSdkSettingsCache>();
    if (cache.settings) return *cache.settings;
    // The type has to be known before the load below; the check lets Of work whether or not
    // Register ran earlier.
    if (!engine.Types().FindDataAsset(typeid(OutsideSdkSettings))) Register(engine.Types());
    // The cache is filled with the defaults before the load, so a missing asset needs no
    // assignments. It also means that a failed load is not tried again and its warning appears
    // once per engine.
    cache.settings = std::make_unique<OutsideSdkSettings>();
    const Ref<OutsideSdkSettings> loaded = engine.Loaded().Load<OutsideSdkSettings>(kAssetName);
    if (const OutsideSdkSettings* found = loaded.Get()) {
        // The values are copied one by one, so a new setting has to be added here as well as in
        // Reflect.
        cache.settings->publisherReadySeconds = found->publisherReadySeconds;
        cache.settings->socialInitSeconds = found->socialInitSeconds;
        cache.settings->socialInitSucceeds = found->socialInitSucceeds;
    } else {
        const OutsideSdkSettings& defaults = *cache.settings;
        engine.Log().Warning(std::string("No usable data asset \"") + kAssetName +
                             "\": the publisher client is ready after " + ToText(defaults.publisherReadySeconds) +
                             " s and the social SDK initialises in " + ToText(defaults.socialInitSeconds) + " s");
    }
    return *cache.settings;
}

}  // namespace blush
