/*
 * Turns one 128-bit state into integers, floats, points, rotations and colours. Every draw ends in
 * NextUInt, which advances _state: floats reach it through Value, and shapes and colours through
 * the float Range. The rejection loops use a varying number of draws, so adding, removing or
 * reordering calls changes all later results for a seed. InitState and SetState both keep the
 * state from being all zero, which NextUInt depends on.
 */
#include "engine/math/Random.h"

#include <stdexcept>

namespace blush {

namespace {

// One step of splitmix64: a counter passed through a bijective mixer.
std::uint64_t SplitMix64(std::uint64_t& counter) {
    // Advancing before mixing matters for seed 0, because the mixing steps map 0 to 0. The counter
    // is a reference, so the next call continues from here.
    counter += 0x9E3779B97F4A7C15ull;
    std::uint64_t mixed = counter;
    mixed = (mixed ^ (mixed >> 30)) * 0xBF58476D1CE4E5B9ull;
    mixed = (mixed ^ (mixed >> 27)) * 0x94D049BB133111EBull;
    return mixed ^ (mixed >> 31);
}

std::uint32_t OffsetInSpan(std::uint32_t raw, std::uint32_t span) {
    // Keeps the high half of a 64-bit product, which is below span for every raw value. A raw draw
    // of 0x80000000 with span 10 gives 5; the largest raw draw gives 9.
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(raw) * span) >> 32);
}

}  // namespace

void Random::InitState(int seed) {
    // The mixer is a bijection, so two consecutive outputs are never both zero: the state is
    // never all zero.
    std::uint64_t counter = static_cast<std::uint32_t>(seed);
    const std::uint64_t first = SplitMix64(counter);
    const std::uint64_t second = SplitMix64(counter);
    _state.s0 = static_cast<std::uint32_t>(first);
    _state.s1 = static_cast<std::uint32_t>(first >> 32);
    _state.s2 = static_cast<std::uint32_t>(second);
    _state.s3 = static_cast<std::uint32_t>(second >> 32);
}

void Random::SetState(const State& state) {
    // From an all-zero state every later draw would be 0. The test precedes the assignment, so a
    // rejected state leaves the current one in place.
    if (state.s0 == 0 && state.s1 == 0 && state.s2 == 0 && state.s3 == 0) {
        throw std::invalid_argument("Random state must not be all zero");
    }
    _state = state;
}

std::uint32_t Random::NextUInt() {
    // Mixes the oldest word before the shift discards it. From state (1, 0, 0, 0), t is 2049 and
    // the new s3 is 2049 ^ 8 = 2057.
    const std::uint32_t t = _state.s0 ^ (_state.s0 << 11);
    _state.s0 = _state.s1;
    _state.s1 = _state.s2;
    _state.s2 = _state.s3;
    _state.s3 = _state.s3 ^ (_state.s3 >> 19) ^ t ^ (t >> 8);
    return _state.s3;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive == minInclusive) {
        return minInclusive;
    }
    // Widened because the difference may not fit an int: the full int range has a span of
    // 4294967295, which still fits the unsigned 32-bit span.
    const std::int64_t min = minInclusive;
    const std::int64_t max = maxExclusive;
    if (max > min) {
        const auto span = static_cast<std::uint32_t>(max - min);
        return static_cast<int>(min + OffsetInSpan(NextUInt(), span));
    }
    const auto span = static_cast<std::uint32_t>(min - max);
    // Counts downwards: Range(5, 2) has span 3 and yields 5, 4 or 3.
    return static_cast<int>(min - OffsetInSpan(NextUInt(), span));
}

float Random::Range(float minInclusive, float maxInclusive) {
    // Takes a draw even when both ends are equal, unlike the int overload.
    const float t = Value();
    const float mixed = minInclusive * (1.0f - t) + maxInclusive * t;
    // Rounding must not step outside the ends.
    return Mathf::Clamp(mixed, minInclusive, maxInclusive);
}

float Random::Value() {
    // A float holds 23 bits exactly, so the largest draw divides to exactly 1.
    return static_cast<float>(NextUInt() >> 9) / 8388607.0f;
}

Vector2 Random::InsideUnitCircle() {
    while (true) {
        // Braces evaluate left to right, so x is drawn before y on every compiler. About 79% of
        // points are accepted.
        const Vector2 point{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (point.SqrMagnitude() <= 1.0f) {
            return point;
        }
    }
}

Vector3 Random::InsideUnitSphere() {
    while (true) {
        const Vector3 point{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (point.SqrMagnitude() <= 1.0f) {
            return point;
        }
    }
}

Vector3 Random::OnUnitSphere() {
    while (true) {
        const Vector3 point = InsideUnitSphere();
        // Points too near the centre have no reliable direction.
        const float sqrMagnitude = point.SqrMagnitude();
        if (sqrMagnitude > 1e-6f) {
            return point / Mathf::Sqrt(sqrMagnitude);
        }
    }
}

Quaternion Random::RotationUniform() {
    while (true) {
        const Quaternion q{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f),
                           Range(-1.0f, 1.0f)};
        const float sqrNorm = Quaternion::Dot(q, q);
        // Dropping points outside the ball keeps the corners of the cube from favouring some
        // rotations; the lower bound avoids dividing by a norm near zero.
        if (sqrNorm > 1e-6f && sqrNorm <= 1.0f) {
            const float norm = Mathf::Sqrt(sqrNorm);
            return {q.x / norm, q.y / norm, q.z / norm, q.w / norm};
        }
    }
}

Color Random::ColorHSV(float hueMin, float hueMax, float saturationMin, float saturationMax,
                       float valueMin, float valueMax, float alphaMin, float alphaMax) {
    const float hue = Range(hueMin, hueMax);
    const float saturation = Range(saturationMin, saturationMax);
    const float value = Range(valueMin, valueMax);
    Color color = Color::HSVToRGB(hue, saturation, value, true);
    // Drawn even for the default opaque range, so each colour uses four raw draws.
    color.a = Range(alphaMin, alphaMax);
    return color;
}

}  // namespace blush
