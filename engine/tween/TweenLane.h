#pragma once

#include <cstdint>
#include <functional>

#include "engine/tween/Ease.h"

namespace blush {

// The state a frame reads and writes for a running float tween on the manager's fast lane, one
// cache line each, kept beside the manager's list of top-level tweens in the same order. A tween
// rides the lane while nothing but its ease and its write happens in a step: one loop, started,
// past its delay, no custom ease and no OnUpdate. Its elapsed time then lives here (the tween's
// state is brought up to date whenever it is reached through a handle or by id or target), and
// the step of its last frame, like every other step, goes through the general path.
struct alignas(64) TweenLane {
    // The float driver's setter, inside the tween's state (whose storage never moves).
    const std::function<void(float)>* setter = nullptr;
    double elapsed = 0.0;
    float duration = 0.0f;
    float inverseDuration = 0.0f;
    float start = 0.0f;
    float change = 0.0f;
    float timeScale = 1.0f;
    float overshoot = 0.0f;
    Ease ease = kDefaultEase;
    bool onLane = false;
    bool realTime = false;
    bool snapping = false;
    bool watched = false;  // has a target or a written object, whose loss the step checks
};

static_assert(sizeof(TweenLane) == 64, "one lane entry is one cache line");

}  // namespace blush
