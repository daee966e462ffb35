#include "app/host/SimHost.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/ScreenLocator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/platform/Application.h"

namespace blush {

namespace {

// Collects depth first, parents before children. A destroyed or inactive object ends the descent,
// so nothing below it is found either.
void CollectNamed(GameObject& object, const std::string& name, std::vector<GameObject*>& found) {
    if (object.IsDestroyed() || !object.ActiveInHierarchy())
        return;
    if (object.Name() == name)
        found.push_back(&object);
    for (const auto& child : object.Children())
        CollectNamed(*child, name, found);
}

// The first field called "name" decides: if it holds something other than a string, the record
// does not match.
bool IsEventNamed(const TraceRecord& record, const std::string& name) {
    if (record.type != "event")
        return false;
    for (const auto& [field, value] : record.fields) {
        if (field != "name")
            continue;
        const auto* text = std::get_if<std::string>(&value);
        return text && *text == name;
    }
    return false;
}

}  // namespace

// The default locator uses the engine's ScreenRectOf.
SimHost::SimHost(Engine& engine) : _engine(engine), _locator([](GameObject& object) { return ScreenRectOf(object); }) {}

SimHost::~SimHost() = default;

// Every path ends with Quit on the engine, so a host runs one script per engine. A state still at
// Running means that the commands ran out, which counts as finished, as do a `quit` line and a
// game that quits by itself.
SimOutcome SimHost::Run(const std::vector<ScriptCommand>& commands) {
    _state = State::Running;
    _outcome = {};
    for (const ScriptCommand& command : commands) {
        if (!Execute(command))
            break;
    }
    if (_state == State::Running)
        _state = State::Finished;
    _engine.Quit();
    return _outcome;
}

bool SimHost::Execute(const ScriptCommand& command) {
    Input& input = _engine.InputState();
    switch (command.kind) {
        case ScriptCommandKind::Wait:
            return RunSeconds(command.seconds);
        case ScriptCommandKind::Frames:
            return RunFrames(command.frames);
        case ScriptCommandKind::Press:
            PointerAt(ToPixels(command.position));
            input.SetPointerPressed(true);
            return Frame();
        case ScriptCommandKind::Move:
            PointerAt(ToPixels(command.position));
            return Frame();
        case ScriptCommandKind::Release:
            input.SetPointerPressed(false);
            return Frame();
        case ScriptCommandKind::Tap:
            return Tap(ToPixels(command.position));
        case ScriptCommandKind::TapObject:
        case ScriptCommandKind::HoldObject:
        case ScriptCommandKind::DragObject: {
            Rect rect;
            if (!Locate(command, rect))
                return false;
            if (command.kind == ScriptCommandKind::TapObject)
                return Tap(rect.Center());
            if (command.kind == ScriptCommandKind::HoldObject)
                return Hold(rect.Center(), command.seconds);
            return Drag(rect, command.seconds);
        }
        case ScriptCommandKind::Key:
            input.SetKey(command.target, true);
            if (!Frame())
                return false;
            input.SetKey(command.target, false);
            return Frame();
        case ScriptCommandKind::FocusLost:
        case ScriptCommandKind::FocusGained:
            _engine.App().PostFocus(command.kind == ScriptCommandKind::FocusGained);
            return Frame();
        case ScriptCommandKind::Until:
            return Until(command);
        case ScriptCommandKind::Quit:
            _engine.Quit();
            _state = State::Finished;
            return false;
        case ScriptCommandKind::Screenshot:
            return Screenshot(command);
    }
    return true;
}

bool SimHost::Screenshot(const ScriptCommand& command) {
    if (!_screenshooter) {
        if (!_screenshotSkipNoted)
            _engine.Log().Warning(fmt::format("line {}: screenshot needs a window (blush play --script); "
                                              "skipped here and for the rest of the run",
                                              command.line));
        _screenshotSkipNoted = true;
        return true;
    }
    std::string error;
    if (!_screenshooter(command.target, error))
        return ScriptError(command, error);
    return true;
}

bool SimHost::Frame() {
    _engine.Step();
    if (_engine.HasQuit()) {
        _state = State::Finished;
        return false;
    }
    // A frame that ends within half a step of the limit is still on time.
    const std::int64_t limitNs = Time::Later(Time::ToNanos(_maxSeconds), Time::ToNanos(_engine.Options().step) / 2);
    // A game that stops its clock (time scale 0) would never reach the limit in game time; ten
    // times the limit in real time ends it anyway.
    if (_engine.Clock().GameNanos() > limitNs || _engine.Clock().RealNanos() / 10 > limitNs) {
        _state = State::Failed;
        _outcome = {1, fmt::format("script did not finish within {} seconds", _maxSeconds)};
        return false;
    }
    return true;
}

bool SimHost::RunFrames(std::int64_t count) {
    for (std::int64_t i = 0; i < count; ++i) {
        if (!Frame())
            return false;
    }
    return true;
}

bool SimHost::RunSeconds(double seconds) {
    if (seconds <= 0.0)
        return true;
    const std::int64_t target = Time::Later(_engine.Clock().RealNanos(), Time::ToNanos(seconds));
    do {
        if (!Frame())
            return false;
    } while (!Time::Reached(_engine.Clock().RealNanos(), target));
    return true;
}

bool SimHost::Until(const ScriptCommand& command) {
    bool seen = false;
    // Only records that arrive from now on count.
    const Subscription sink = _engine.Tracing().AddSink([&](const TraceRecord& record) {
        if (IsEventNamed(record, command.target))
            seen = true;
    });
    const std::int64_t deadline = Time::Later(_engine.Clock().GameNanos(), Time::ToNanos(command.seconds));
    while (!seen) {
        if (_engine.Clock().GameNanos() >= deadline) {
            return ScriptError(command, fmt::format("{} did not happen within {} s", command.target,
                                                    command.seconds));
        }
        if (!Frame())
            return false;
    }
    return true;
}

// A '/' makes the text a path for the engine to look up. Without one it is a name, searched in all
// loaded scenes, that must match exactly one active object; picking one of several would make the
// script depend on their order.
GameObject* SimHost::Resolve(const std::string& path, std::string& error) const {
    if (path.find('/') != std::string::npos) {
        GameObject* found = _engine.Find(path);
        if (found && !found->IsDestroyed())
            return found;
        error = "no active object at \"" + path + "\"";
        return nullptr;
    }
    std::vector<GameObject*> found;
    for (Scene* scene : _engine.LoadedScenes()) {
        for (const auto& root : scene->Roots())
            CollectNamed(*root, path, found);
    }
    if (found.size() == 1)
        return found.front();
    if (found.empty()) {
        error = "no active object is named \"" + path + "\"";
    } else {
        // At least two objects were found at this point, so both paths exist. "..." is added from
        // the third on.
        error = fmt::format("{} active objects are named \"{}\" (\"{}\", \"{}\"{}); give its path",
                            found.size(), path, found[0]->Path(), found[1]->Path(),
                            found.size() > 2 ? ", ..." : "");
    }
    return nullptr;
}

// Turns the command's target into a screen rectangle, or ends the script with an error. The
// rectangle is taken once, so an object that moves during a hold or drag is not followed.
bool SimHost::Locate(const ScriptCommand& command, Rect& rect) {
    std::string error;
    GameObject* object = Resolve(command.target, error);
    if (!object)
        return ScriptError(command, error);
    std::optional<Rect> located;
    if (_locator) {
        try {
            located = _locator(*object);
        } catch (const std::exception& failure) {
            // A locator that throws is logged and then treated like one that found no rectangle.
            _engine.Log().Exception(failure, "the screen locator");
        }
    }
    if (!located)
        return ScriptError(command, "cannot tell where \"" + command.target + "\" is on screen");
    rect = *located;
    return true;
}

// Takes two frames: one with the pointer down, one with it up.
bool SimHost::Tap(Vector2 pixels) {
    PointerAt(pixels);
    _engine.InputState().SetPointerPressed(true);
    if (!Frame())
        return false;
    _engine.InputState().SetPointerPressed(false);
    return Frame();
}

// The time counts from the end of the press frame, so 1 s at 1/60 s keeps the pointer down for 61
// frames. With 0 seconds this equals Tap.
bool SimHost::Hold(Vector2 pixels, double seconds) {
    PointerAt(pixels);
    _engine.InputState().SetPointerPressed(true);
    if (!Frame() || !RunSeconds(seconds))
        return false;
    _engine.InputState().SetPointerPressed(false);
    return Frame();
}

bool SimHost::Drag(const Rect& rect, double seconds) {
    const Screen& screen = _engine.ScreenInfo();
    const float spacing =
        kDragRowSpacing * static_cast<float>(std::min(screen.Width(), screen.Height()));
    const std::vector<Vector2> path = SweepPath(rect, spacing);
    PointerAt(path.front());
    _engine.InputState().SetPointerPressed(true);
    if (!Frame())
        return false;
    // The sweep follows the real clock of the fixed step, so the last point is reached in the
    // frame where `seconds` have passed, as `wait` counts them.
    const std::int64_t startNs = _engine.Clock().RealNanos();
    const std::int64_t durationNs = Time::ToNanos(seconds);
    const std::int64_t stepNs = Time::ToNanos(_engine.Options().step);
    for (;;) {
        // Where the pointer is at the end of the frame about to run.
        const std::int64_t endNs = Time::Later(_engine.Clock().RealNanos(), stepNs) - startNs;
        const double fraction =
            durationNs > 0 && !Time::Reached(endNs, durationNs)
                ? std::min(1.0, static_cast<double>(endNs) / static_cast<double>(durationNs))
                : 1.0;
        PointerAt(PointAlong(path, fraction));
        if (!Frame())
            return false;
        if (fraction >= 1.0)
            break;
    }
    _engine.InputState().SetPointerPressed(false);
    return Frame();
}

// Builds a zigzag from the highest row down, two points per row. Alternate rows run the other way,
// so the link between rows is a short vertical move. The result holds at least two points, which
// lets Drag use front() unchecked.
std::vector<Vector2> SimHost::SweepPath(const Rect& rect, float rowSpacing) {
    const Vector2 centre = rect.Center();
    const float width = std::abs(rect.width) * kDragCoverage;
    const float height = std::abs(rect.height) * kDragCoverage;
    const float left = centre.x - width * 0.5f;
    const float right = centre.x + width * 0.5f;
    const float top = centre.y + height * 0.5f;
    int rows = 1;
    if (height > 0.0f) {
        const float spacing = rowSpacing > 0.0f ? rowSpacing : height;
        // Rounding up keeps the rows no further apart than `spacing`: a height of 100 with spacing
        // 30 gives 1 + 4 = 5 rows, 25 apart. The cap of 256 bounds the path and can widen the
        // gaps.
        rows = std::clamp(1 + static_cast<int>(std::ceil(height / spacing)), 2, 256);
    }
    std::vector<Vector2> path;
    path.reserve(static_cast<std::size_t>(rows) * 2);
    for (int row = 0; row < rows; ++row) {
        // A single row sits at the centre, which also avoids dividing by rows - 1 = 0.
        const float y = rows == 1
                            ? centre.y
                            : top - height * static_cast<float>(row) / static_cast<float>(rows - 1);
        const bool rightward = row % 2 == 0;
        path.push_back({rightward ? left : right, y});
        path.push_back({rightward ? right : left, y});
    }
    return path;
}

// Measures the fraction by length, not by point count, so the pointer moves at an even speed. With
// legs of 100, 25 and 100, fraction 0.5 is 112.5: past the first leg and halfway down the second.
Vector2 SimHost::PointAlong(const std::vector<Vector2>& path, double fraction) {
    if (path.empty())
        return {};
    double total = 0.0;
    for (std::size_t i = 1; i < path.size(); ++i)
        total += (path[i] - path[i - 1]).Magnitude();
    if (total <= 0.0 || fraction <= 0.0)
        return path.front();
    if (fraction >= 1.0)
        return path.back();
    double remaining = fraction * total;
    for (std::size_t i = 1; i < path.size(); ++i) {
        const double length = (path[i] - path[i - 1]).Magnitude();
        // Legs without length are passed over, which keeps the division valid. If rounding leaves
        // a remainder after the last leg, the end point is returned.
        if (remaining <= length && length > 0.0) {
            const auto t = static_cast<float>(remaining / length);
            return path[i - 1] + (path[i] - path[i - 1]) * t;
        }
        remaining -= length;
    }
    return path.back();
}

// Moves the pointer without stepping; the caller has to call Frame for the game to see it.
void SimHost::PointerAt(Vector2 pixels) {
    _engine.InputState().SetPointerPosition(pixels);
}

// On a 720x1280 screen, (0.5, 0.25) becomes (360, 320).
Vector2 SimHost::ToPixels(Vector2 normalised) const {
    const Screen& screen = _engine.ScreenInfo();
    return {normalised.x * static_cast<float>(screen.Width()),
            normalised.y * static_cast<float>(screen.Height())};
}

// Returns false so that callers can fail and stop in one statement. The 1 equals kSimScriptFailed,
// which RunSim passes on as the exit code.
bool SimHost::ScriptError(const ScriptCommand& command, const std::string& message) {
    _state = State::Failed;
    _outcome = {1, "line " + std::to_string(command.line) + ": " + message};
    return false;
}

}  // namespace blush
