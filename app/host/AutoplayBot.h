#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/host/AutoplayEvents.h"
#include "app/host/AutoplayLevel.h"
#include "engine/core/Ref.h"
#include "engine/math/Random.h"
#include "engine/math/Vector2.h"
#include "game/makeup/CharPosition.h"

namespace blush {

class AutoplayFinger;
class ColorContainer;
class Engine;
class GameObject;
struct AutoplayRecipe;
struct PaintableObject;

// How the bot plays.
struct AutoplaySettings {
    int levels = 1;           // levels to play, won or failed
    float skill = 1.0f;       // 0..1: 1 picks the best colours and covers each region fully
    std::uint32_t seed = 0;   // the bot's own draws (colour mistakes, where it misses)
    bool store = false;       // after each won level, shop (see AutoplayStore)
};

// One region the bot confirmed: its type and the percentage the scan showed.
struct AutoplayRegionResult {
    CharPosition type = CharPosition::Lips;
    int accuracy = 0;
};

// What the bot saw of one level.
struct AutoplayLevelResult {
    int level = 0;  // the stored current level when it started
    std::vector<AutoplayRegionResult> regions;
    bool won = false;
    int storedLevel = 0;  // the stored current level after the outcome
};

// A player bot on the headless host. It plays from the level scene on screen through the
// pointer only: taps the tap-to-start area, waits for the make-up to start, and for each face
// region waits for the confirm button and the camera to come to rest, reads the target colour
// from the region's blinking hint overlay (or, when the overlay stays hidden, takes the
// region's target colour that the overlay would show), picks a pot or a pair of pots, sets the
// finger down on the region, sweeps it, taps confirm and waits for the scan; at the end it
// taps continue or retry for the next level. It prints one line per region and one per level.
// Every wait has a limit in game time; when one passes, or the finger's run stops, Play
// returns false and the finger's Failure() tells why.
class AutoplayBot {
public:
    // Seconds of game time the bot waits at most for each step.
    static constexpr double kLevelShownLimit = 30.0;    // a level's screen waiting for its first tap
    static constexpr double kLevelStartLimit = 2.0;     // the first tap starting the level
    static constexpr double kMakeUpLimit = 15.0;        // the make-up starting after the first tap
    static constexpr double kConfirmShownLimit = 10.0;  // the confirm button showing for a region
    static constexpr double kCameraRestLimit = 5.0;     // the camera coming to rest (then it goes on)
    static constexpr double kHintLimit = 4.0;           // the hint overlay blinking (then the target)
    static constexpr double kScanStartLimit = 2.0;      // the scan starting after confirm
    static constexpr double kScanLimit = 10.0;          // the scan ending
    static constexpr double kOutcomeLimit = 30.0;       // the success or fail panel after the last scan
    // How long the finger stays down: on the first pot's colour before the second is picked,
    // and on the region after each pick until the pick's 30 blobs are down.
    static constexpr double kFirstCoatSeconds = 0.1;
    static constexpr double kDwellSeconds = 0.8;

    AutoplayBot(Engine& engine, AutoplayFinger& finger, AutoplaySettings settings, std::ostream& out);

    // Plays the levels asked for; false when it could not go on.
    bool Play();

    const std::vector<AutoplayLevelResult>& Results() const { return _results; }

private:
    enum class Decision { NextRegion, LevelEnds, LevelFails };

    bool PlayLevel(bool last);
    bool StartLevel();
    std::optional<Decision> PlayRegion(int index, AutoplayLevelResult& result);
    // The target colour the region shows; the finger stays up meanwhile.
    Color ReadTarget(const PaintableObject& region);
    bool Paint(const PaintableObject& region, const AutoplayRecipe& recipe);
    bool CameraAtRest();
    // Where the newest paint blob shows on screen; nothing when there is none or it is off screen.
    std::optional<Vector2> LastBlobOnScreen() const;
    bool TapPot(int index);
    // Taps the centre of an object's screen rect; `what` names it in the failure.
    bool TapObject(GameObject& object, const std::string& what);
    bool Finish(AutoplayLevelResult& result, bool last);

    Engine& _engine;
    AutoplayFinger& _finger;
    AutoplaySettings _settings;
    std::ostream& _out;
    AutoplayLevel _level;
    AutoplayEvents _events;
    Random _random;
    std::vector<AutoplayLevelResult> _results;
    // The pots of the region being painted, in the palette's order.
    std::vector<Ref<ColorContainer>> _pots;
};

}  // namespace blush
