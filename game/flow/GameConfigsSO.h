#pragma once

#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Ref.h"

namespace blush {

class Texture2D;

// The product's identity, the asset "GameConfigs": shown by the splash screen.
class GameConfigsSO final : public DataAsset {
public:
    static constexpr const char* CONFIGSFILEPATH = "GameConfigs";

    GameConfigsSO() = default;
    // Copies every field but the icon.
    explicit GameConfigsSO(const GameConfigsSO& other);
    GameConfigsSO& operator=(const GameConfigsSO&) = delete;

    // The asset, or none (with the loader's error line) when it is absent.
    static Ref<GameConfigsSO> GetGameConfigsSO();

    std::string companyName = "Pelluce Games";
    std::string teamID = "PLC7Q2K9XW";
    std::string productName;
    std::string bundleID;
    std::string version;
    int buildNo = 0;
    Ref<Texture2D> icon;

    void Reflect(Fields& fields) override;
};

}  // namespace blush
