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
//    VESK_BASE_URL overrides it when it holds an acceptable address.
//  - SecretKey: the key for Utilities::SignString; the environment variable VESK_SECRET_KEY
//    overrides it. It is never logged.
class VeskSettingsSO final : public DataAsset {
public:
    static constexpr const char* kAssetName = "VeskSettings";
    static constexpr const char* kDefaultServiceBaseUrl = "https://api.vesk.pelluce.example";
    static constexpr const char* kBaseUrlVariable = "VESK_BASE_URL";
    static constexpr const char* kSecretKeyVariable = "VESK_SECRET_KEY";

    std::string AppID;
    std::string ServiceBaseUrl = kDefaultServiceBaseUrl;
    std::string SecretKey;

    void Reflect(Fields& fields) override;

    static void Register(TypeRegistry& types);
    // The settings of the engine's run: the asset as loaded at the first ask, with the
    // environment's overrides applied and the base address checked. A missing asset gives the
    // engine's error line and an empty AppID; a refused address gives an error line and the
    // asset's address (or, when that is refused too, kDefaultServiceBaseUrl).
    static const VeskSettingsSO& Of(Engine& engine);
};

}  // namespace blush
