#pragma once

#include "engine/core/Asset.h"

namespace blush {

class Engine;
class Fields;
class TypeRegistry;

// When the outside SDKs of the desktop build (the publisher analytics client and the
// social-network SDK) become ready: the data asset "OutsideSdkSettings" (type
// "OutsideSdkSettings"). A negative number of seconds means never.
class OutsideSdkSettings final : public DataAsset {
public:
    static constexpr const char* kAssetName = "OutsideSdkSettings";

    // Real seconds since start-up after which the publisher client reports ready.
    float publisherReadySeconds = 0.5f;
    // Real seconds from the social SDK's Init to its completion callback.
    float socialInitSeconds = 0.25f;
    // Whether the social SDK's initialisation succeeds when it completes.
    bool socialInitSucceeds = true;

    void Reflect(Fields& fields) override;

    // Registers the data-asset type (under the name "OutsideSdkSettings").
    static void Register(TypeRegistry& types);
    // The settings of the engine's run, loaded once by name; when the asset is missing or
    // unusable, a warning and the defaults above.
    static const OutsideSdkSettings& Of(Engine& engine);
};

}  // namespace blush
