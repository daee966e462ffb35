#pragma once

#include <string>

#include "engine/core/Asset.h"

namespace blush {

class Engine;
class Fields;
class TypeRegistry;

// The SDK's settings: the data asset "VeskSettings" (type "VeskSettingsSO").
//  - AppID: the id the analytics service knows the game by (header "x-app-id").
//  - ServiceBaseUrl: the service's base address (see ServiceAddress); the environment variable
//    VESK_BASE_URL overrides it, and the host's --vesk-url (EngineOptions::analyticsUrl)
//    overrides both, when they hold an acceptable address. Empty (as shipped): no service, the
//    SDK's network is off.
//  - SecretKey: the key for Utilities::SignString; the environment variable VESK_SECRET_KEY
//    overrides it. It is never logged.
class VeskSettingsSO final : public DataAsset {
public:
    static constexpr const char* kAssetName = "VeskSettings";
    static constexpr const char* kBaseUrlVariable = "VESK_BASE_URL";
    static constexpr const char* kSecretKeyVariable = "VESK_SECRET_KEY";

    std::string AppID;
    std::string ServiceBaseUrl;
    std::string SecretKey;

    void Reflect(Fields& fields) override;

    static void Register(TypeRegistry& types);
    // The settings of the engine's run: the asset as loaded at the first ask, with the
    // environment's overrides applied and the base address checked. A missing asset gives the
    // engine's error line and an empty AppID; a refused override gives an error line and keeps
    // the address before it; a refused asset address gives an error line and none.
    static const VeskSettingsSO& Of(Engine& engine);
};

}  // namespace blush
