#pragma once

namespace blush {

// The player's stored level progress. Every write logs its line first and is committed at once.
class PlayerPrefKeys {
public:
    // Levels run from 1 to this (so that the next level's number never wraps); a stored level
    // outside is logged and stored back clamped, and a level written outside is clamped.
    static constexpr int kMostLevel = 2147483646;

    // The highest level unlocked; 1 when absent.
    static int ReachedLevel();
    static void SetReachedLevel(int value);
    // The level the next level-scene load plays; 1 when absent.
    static int CurrentLevel();
    static void SetCurrentLevel(int value);
    // The player's league index; 0 when absent.
    static int CurrentLeague();
    static void SetCurrentLeague(int value);
};

}  // namespace blush
