#pragma once

#include <cstdint>

namespace blush {

// The SDK's own view of the player's progress, kept in the stored settings.
class ProgressionTracker {
public:
    ProgressionTracker() = delete;

    // Stored-settings key of the SDK player level.
    static constexpr const char* kPlayerLevelKey = "Vesk_Player_Game_Level";

    // The SDK player level: the stored "Vesk_Player_Game_Level", 1 when absent. Independent of
    // the game's own level numbering.
    static std::int32_t GetPlayerLevel();
};

}  // namespace blush
