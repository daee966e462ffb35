#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "engine/core/Reflection.h"

namespace blush {

void Keyframe::Reflect(Fields& fields) {
    fields.Field("time", time);
    fields.Field("value", value);
    // An infinite tangent holds the value until the next key (a stepped curve).
    fields.FieldAllowingInfinity("inTangent", inTangent);
    fields.FieldAllowingInfinity("outTangent", outTangent);
}

AnimationCurve::AnimationCurve() : _keys{{0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}} {}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : _keys(std::move(keys)) {
    Normalise();
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would make the slope below divide by zero. Times in falling order work:
    // Linear(2, 10, 0, 0) has slope -10 / -2 = 5, and the constructor sorts the keys to (0, 0),
    // (2, 10).
    if (t0 == t1) {
        return AnimationCurve({Keyframe{t0, v1, 0.0f, 0.0f}});
    }
    const float slope = (v1 - v0) / (t1 - t0);
    return AnimationCurve({Keyframe{t0, v0, slope, slope}, Keyframe{t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    if (t0 == t1) {
        return AnimationCurve({Keyframe{t0, v1, 0.0f, 0.0f}});
    }
    return AnimationCurve({Keyframe{t0, v0, 0.0f, 0.0f}, Keyframe{t1, v1, 0.0f, 0.0f}});
}

int AnimationCurve::AddKey(const Keyframe& key) {
    const auto at = std::lower_bound(_keys.begin(), _keys.end(), key.time,
                                     [](const Keyframe& k, float time) { return k.time < time; });
    if (at != _keys.end() && at->time == key.time) {
        return -1;
    }
    // Taken before the insert, which invalidates the iterator.
    const auto index = at - _keys.begin();
    _keys.insert(at, key);
    return static_cast<int>(index);
}

int AnimationCurve::AddKey(float time, float value) {
    return AddKey(Keyframe{time, value, 0.0f, 0.0f});
}

bool AnimationCurve::RemoveKey(std::size_t index) {
    if (index >= _keys.size()) {
        return false;
    }
    _keys.erase(_keys.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) {
        return 0.0f;
    }
    // The negated test also sends a NaN time to the first key.
    if (_keys.size() == 1 || !(time > _keys.front().time)) {
        return _keys.front().value;
    }
    if (time >= _keys.back().time) {
        return _keys.back().value;
    }
    // The first key later than time; the segment runs from the key before it.
    const auto right = std::upper_bound(_keys.begin(), _keys.end(), time,
                                        [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& p = *(right - 1);
    const Keyframe& q = *right;
    // Must come before the cubic, where an infinite slope would give infinity or NaN.
    if (std::isinf(p.outTangent) || std::isinf(q.inTangent)) {
        return p.value;
    }
    // The slopes are per unit of time while s runs from 0 to 1, hence their factor dt. On the
    // default curve at 0.25 the terms are 0 + 0.140625 + 0.15625 - 0.046875 = 0.25.
    const float dt = q.time - p.time;
    const float s = (time - p.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * p.value + h10 * dt * p.outTangent + h01 * q.value + h11 * dt * q.inTangent;
}

void AnimationCurve::Reflect(Fields& fields) {
    fields.Field("keys", _keys);
    if (fields.Reading()) {
        Normalise();
    }
}

void AnimationCurve::Normalise() {
    // unique drops only adjacent repeats and keeps the first of each run, so the sort has to come
    // first and be stable.
    std::stable_sort(_keys.begin(), _keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    _keys.erase(std::unique(_keys.begin(), _keys.end(),
                            [](const Keyframe& a, const Keyframe& b) { return a.time == b.time; }),
                _keys.end());
}

}  // namespace blush
