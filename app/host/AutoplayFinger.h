#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"

namespace blush {

class Engine;

// The bot's finger on the headless host: it moves and presses the pointer as a player would
// and runs the frames in between. Every wait has a limit in game time; the whole run has one
// too (game time past the limit, or real time past ten times it for a game that stopped its
// clock, as in `blush sim`). Once a limit passes or the game quits, every call returns false
// and Failure() says why. The engine must outlive the finger.
class AutoplayFinger {
public:
    AutoplayFinger(Engine& engine, double maxSeconds);

    // Runs one frame.
    bool Frame();
    bool Frames(int count);
    // Frames until `seconds` of game time have passed (none for 0).
    bool Wait(double seconds);
    // Frames until `done` holds, checked before each frame (so no frame runs when it already
    // holds); false when `seconds` of game time pass first (the run goes on) or the run stops.
    bool Await(const std::function<bool()>& done, double seconds);
    // Await, but a time-out stops the run with Failure() "<what> within S s".
    bool WaitUntil(const std::function<bool()>& done, double seconds, const std::string& what);

    // A press at a pixel for one frame, then a release for one.
    bool Tap(Vector2 pixels);
    // The pointer goes down at a pixel; one frame.
    bool Press(Vector2 pixels);
    // The pointer moves through the points, held or not, one point per frame.
    bool Follow(const std::vector<Vector2>& points);
    // The pointer goes up where it is; one frame.
    bool Release();

    // Whether the run has stopped (a limit passed, the game quit, or Fail was called).
    bool Stopped() const { return !_failure.empty() || _quit; }
    // Whether the game quit by itself.
    bool GameQuit() const { return _quit; }
    const std::string& Failure() const { return _failure; }
    // Stops the run with a message (the first message is kept).
    void Fail(const std::string& message);

private:
    Engine& _engine;
    double _maxSeconds;
    std::string _failure;
    bool _quit = false;
};

}  // namespace blush
