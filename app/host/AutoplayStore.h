#pragma once

#include <iosfwd>
#include <string>

#include "app/host/AutoplayLevel.h"

namespace blush {

class AutoplayFinger;
class Engine;
class GameObject;

// The bot's visit to the store after a won level: it taps the shop button, takes the rewarded
// money, buys random unlocks in every tab it can pay for while it can pay, and goes back. It
// prints the balance after the reward and each unlock with the balance after it, one line each:
//   level 3 store balance 1000
//   level 3 store unlocked 1_4 in Cluster_1, balance 500
class AutoplayStore {
public:
    // Seconds of game time each step may take.
    static constexpr double kLoadLimit = 10.0;    // the next level's start screen
    static constexpr double kOpenLimit = 2.0;     // the store opening after the tap
    static constexpr double kRewardLimit = 5.0;   // the reward's count
    static constexpr double kUnlockLimit = 10.0;  // a random unlock's sweep

    AutoplayStore(Engine& engine, AutoplayFinger& finger, std::ostream& out);

    // Shops once, from the start screen of the level after a won one (waiting for its shop
    // button); false when a step did not happen (the finger's Failure says which). A level whose
    // start screen has a shop button but no store is left alone.
    bool Visit(int level);

private:
    bool Tap(GameObject& object, const std::string& what);

    Engine& _engine;
    AutoplayFinger& _finger;
    std::ostream& _out;
    AutoplayLevel _level;
};

}  // namespace blush
