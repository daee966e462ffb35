#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/host/Script.h"
#include "engine/core/Subscription.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace blush {

class Engine;
class GameObject;

// How a scripted run ended: the process exit code and, unless it succeeded, what went wrong.
struct SimOutcome {
    int exitCode = 0;
    std::string message;
};

// Drives one engine headless from a parsed script: every command feeds input or platform
// notifications and runs frames with Engine::Step. The engine (its scene already built) must
// outlive the host.
//
// Exit codes: 0 when the script runs to its end, reaches `quit` or the game quits by itself;
// 1 for a script error (an object that cannot be found or located, an `until` that timed out)
// or when game time passes the time limit.
class SimHost {
public:
    // Where an object is on screen, in pixels (origin bottom left); nothing when it is not shown.
    using Locator = std::function<std::optional<Rect>(GameObject&)>;

    explicit SimHost(Engine& engine);
    ~SimHost();
    SimHost(const SimHost&) = delete;
    SimHost& operator=(const SimHost&) = delete;

    // Answers the object commands (by default ScreenRectOf: UI rects, collider or renderer
    // bounds through the main camera); without one they are script errors.
    void SetLocator(Locator locator) { _locator = std::move(locator); }
    // Writes the last drawn frame to a PNG file for `screenshot FILE`; false with the reason in
    // `error`. Without one (headless) the command is skipped, with one warning per run.
    using Screenshooter = std::function<bool(const std::string& file, std::string& error)>;
    void SetScreenshooter(Screenshooter screenshooter) { _screenshooter = std::move(screenshooter); }
    // Game seconds the script may take (default 600); past them the run stops with exit code 1.
    void SetMaxSeconds(double seconds) { _maxSeconds = seconds; }

    // Runs the commands in order, then quits the engine (focus loss, quit notifications) however
    // the run ended.
    SimOutcome Run(const std::vector<ScriptCommand>& commands);

    // The object a script PATH names: "/Root/Child" (or "Root/Child") by path, otherwise the
    // one live active object with that name; nothing, with `error` set, when there is none or
    // more than one.
    GameObject* Resolve(const std::string& path, std::string& error) const;

    // Row spacing of drag-object sweeps, as a share of the screen's shorter side.
    static constexpr float kDragRowSpacing = 0.04f;
    // Share of the object's screen rect (centred) that drag-object sweeps.
    static constexpr float kDragCoverage = 0.8f;

    // The points of a drag-object sweep over a rect: rows from the top down, alternating
    // direction, across the centred 80% of the rect, `rowSpacing` pixels apart at most.
    static std::vector<Vector2> SweepPath(const Rect& rect, float rowSpacing);
    // The point `fraction` (0..1) of the way along a polyline, by length.
    static Vector2 PointAlong(const std::vector<Vector2>& path, double fraction);

private:
    enum class State { Running, Finished, Failed };

    bool Execute(const ScriptCommand& command);
    // Runs one frame; false when the run must stop (the engine quit or time ran out).
    bool Frame();
    bool RunFrames(std::int64_t count);
    // Frames until `seconds` of real time have passed (at least one when seconds > 0).
    bool RunSeconds(double seconds);
    bool Until(const ScriptCommand& command);
    bool Screenshot(const ScriptCommand& command);
    bool Locate(const ScriptCommand& command, Rect& rect);
    bool Tap(Vector2 pixels);
    bool Hold(Vector2 pixels, double seconds);
    bool Drag(const Rect& rect, double seconds);
    void PointerAt(Vector2 pixels);
    Vector2 ToPixels(Vector2 normalised) const;
    bool ScriptError(const ScriptCommand& command, const std::string& message);

    Engine& _engine;
    Locator _locator;
    Screenshooter _screenshooter;
    bool _screenshotSkipNoted = false;
    double _maxSeconds = 600.0;
    State _state = State::Running;
    SimOutcome _outcome;
    std::string _awaitedEvent;
    bool _awaitedSeen = false;
    Subscription _traceSink;
};

}  // namespace blush
