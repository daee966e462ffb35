#pragma once

#include <cstdint>
#include <string>

#include "sdk/analytics/core/LevelEvent.h"

namespace blush {

// The SDK's own view of the player's progress: the stored player level and try counts, and the
// clock of the level being played. Its members are per engine run. Times are the engine's game
// time in seconds, read in single precision.
class ProgressionTracker {
public:
    ProgressionTracker() = delete;

    // Stored-settings key of the SDK player level.
    static constexpr const char* kPlayerLevelKey = "Vesk_Player_Game_Level";
    // The shortest game time between two raises of the player level, in seconds.
    static constexpr float kLevelIncrementInterval = 2.0f;

    // The SDK player level: the stored "Vesk_Player_Game_Level", 1 when absent. Independent of
    // the game's own level numbering.
    static std::int32_t GetPlayerLevel();
    // Stored-settings key of a level's try count: "Vesk_Player_Game_Level_<level>_Try_Count".
    static std::string LevelTryCountKey(std::int32_t level);
    // How often the current player level was started: its stored try count, 0 when absent.
    static std::int32_t CurrentLevelTryCount();

    // Seconds the last measured level lasted, rounded to one decimal.
    static double CurrentLevelDuration();
    static void SetCurrentLevelDuration(double seconds);
    // Seconds spent away from the level being played (between a quit and the return).
    static double PausedLevelDuration();
    static void SetPausedLevelDuration(double seconds);
    // Game time of the last quit; 0 before any.
    static double PausedTime();
    static void SetPausedTime(double seconds);
    // The last event the progression handler accepted; None at first.
    static LevelEvent LastPostedProgressionEvent();
    static void SetLastPostedProgressionEvent(LevelEvent event);
    // Game time of the last raise of the player level; -100 at first.
    static float LastLevelIncrementTime();
    static void SetLastLevelIncrementTime(float seconds);
    // Game time the level being played started at; 0 when none.
    static double LevelStartTime();
    static void SetLevelStartTime(double seconds);
    static bool IsLevelPlaying();
    // Marks a level as being played or not (the SDK's focus gain resumes a quit level with it).
    static void SetLevelPlaying(bool playing);

    // Starts the level clock now, with no paused time; nothing while a level is being played.
    static void StartLevelDurationRecord();
    // Ends the level being played: measures it (CalculateLevelDuration), then clears its start
    // and paused time.
    static void StopLevelDurationRecord();
    // CurrentLevelDuration = now - LevelStartTime - PausedLevelDuration, rounded to one decimal.
    static void CalculateLevelDuration();
    // Remembers now as the moment the player left the level.
    static void RecordPausedTime();
    // Adds the time since RecordPausedTime to the paused time; nothing before any quit.
    static void AddPausedDuration();
    // Stores the player level + 1, unless the last raise was less than kLevelIncrementInterval
    // of game time ago.
    static void IncrementPlayerLevel();
    // Stores the current player level's try count + 1.
    static void IncrementLevelTryCount();
};

}  // namespace blush
