#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "tests/support/Recorder.h"

namespace blush::test {

// Frames of the default 1/60 s step in `seconds`.
constexpr int FramesIn(double seconds) {
    return static_cast<int>(seconds * 60.0 + 0.5);
}

// A quiet engine, a float that tweens write to, and a record of the callbacks that ran.
class TweenFixture {
public:
    TweenFixture() : engine(QuietOptions()), logs(engine) {}

    // A tween of `value` to `end`, linear so that expected values are easy to state.
    Tween Value(float end, float duration) {
        return Tween::To([this] { return value; }, [this](float v) { value = v; }, end, duration)
            .SetEase(Ease::Linear);
    }
    // Records "label.Callback" for each callback of the tween.
    Tween& Record(Tween& tween, const std::string& label) {
        return tween.OnStart([this, label] { calls.push_back(label + ".Start"); })
            .OnStepComplete([this, label] { calls.push_back(label + ".Step"); })
            .OnComplete([this, label] { calls.push_back(label + ".Complete"); })
            .OnKill([this, label] { calls.push_back(label + ".Kill"); });
    }
    void Frames(int count) { engine.RunFrames(count); }
    TweenManager& Manager() { return TweenManager::Current(); }

    Engine engine;
    LogCapture logs;
    float value = 0.0f;
    std::vector<std::string> calls;
};

}  // namespace blush::test
