#include "app/host/AutoplayFinger.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace blush {

AutoplayFinger::AutoplayFinger(Engine& engine, double maxSeconds) : _engine(engine), _maxSeconds(maxSeconds) {}

void AutoplayFinger::Fail(const std::string& message) {
    // The first message stays, so a failure that follows from an earlier one cannot hide the
    // cause.
    if (_failure.empty()) _failure = message;
}

bool AutoplayFinger::Frame() {
    if (Stopped()) return false;
    _engine.Step();
    if (_engine.HasQuit() || _engine.QuitRequested()) {
        _quit = true;
        return false;
    }
    // A frame that ends within half a step of the limit is still on time.
    const std::int64_t limitNs = Time::Later(Time::ToNanos(_maxSeconds), Time::ToNanos(_engine.Options().step) / 2);
    if (_engine.Clock().GameNanos() > limitNs || _engine.Clock().RealNanos() / 10 > limitNs) {
        Fail(fmt::format("the run did not finish within {} seconds", _maxSeconds));
        return false;
    }
    return true;
}

bool AutoplayFinger::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        if (!Frame()) return false;
    }
    return !Stopped();
}

bool AutoplayFinger::Wait(double seconds) {
    const std::int64_t until = Time::Later(_engine.Clock().GameNanos(), Time::ToNanos(seconds));
    while (!Time::Reached(_engine.Clock().GameNanos(), until)) {
        if (!Frame()) return false;
    }
    return !Stopped();
}

bool AutoplayFinger::Await(const std::function<bool()>& done, double seconds) {
    const std::int64_t deadline = Time::Later(_engine.Clock().GameNanos(), Time::ToNanos(seconds));
    while (!Stopped()) {
        if (done()) return true;
        if (_engine.Clock().GameNanos() >= deadline) return false;
        if (!Frame()) return false;
    }
    return false;
}

bool AutoplayFinger::WaitUntil(const std::function<bool()>& done, double seconds, const std::string& what) {
    if (Await(done, seconds)) return true;
    Fail(fmt::format("{} within {} s", what, seconds));
    return false;
}

bool AutoplayFinger::Tap(Vector2 pixels) {
    return Press(pixels) && Release();
}

bool AutoplayFinger::Press(Vector2 pixels) {
    // Position and press are set before the one frame, so the game sees the press at the new
    // place.
    _engine.InputState().SetPointerPosition(pixels);
    _engine.InputState().SetPointerPressed(true);
    return Frame();
}

bool AutoplayFinger::Follow(const std::vector<Vector2>& points) {
    for (const Vector2& point : points) {
        _engine.InputState().SetPointerPosition(point);
        if (!Frame()) return false;
    }
    return !Stopped();
}

bool AutoplayFinger::Release() {
    _engine.InputState().SetPointerPressed(false);
    return Frame();
}

}  // namespace blush
