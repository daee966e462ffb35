/*
 * Rounds, compares, wraps and damps 32-bit floats. The int conversions round first and then share
 * SaturateToInt. Repeat is the base of the periodic helpers: PingPong folds its result, DeltaAngle
 * shifts it, and the two angle movers build on DeltaAngle. SmoothDamp alone carries state between
 * calls, in the velocity its caller keeps.
 */
#include "engine/math/Mathf.h"

#include <climits>

namespace blush {

namespace {

int SaturateToInt(float whole) {
    if (std::isnan(whole)) {
        return 0;
    }
    // The bound is 2^31, because INT_MAX has no exact float. The next float below is 2147483520,
    // which fits, so the cast is defined.
    if (whole >= 2147483648.0f) {
        return INT_MAX;
    }
    if (whole <= -2147483648.0f) {
        return INT_MIN;
    }
    return static_cast<int>(whole);
}

}  // namespace

float Mathf::Round(float value) {
    // Infinity minus itself would make the fraction NaN.
    if (!std::isfinite(value)) {
        return value;
    }
    // Works on the exact fractional part, so the result does not depend on the FPU rounding mode.
    const float whole = std::trunc(value);
    const float fraction = Abs(value - whole);
    const float away = whole + (value < 0.0f ? -1.0f : 1.0f);
    if (fraction > 0.5f) {
        return away;
    }
    if (fraction < 0.5f) {
        return whole;
    }
    // An exact half: 2.5 has the even whole 2 and stays, while -3.5 has whole -3 and goes to -4.
    return std::fmod(whole, 2.0f) == 0.0f ? whole : away;
}

int Mathf::RoundToInt(float value) {
    return SaturateToInt(Round(value));
}

int Mathf::FloorToInt(float value) {
    return SaturateToInt(std::floor(value));
}

int Mathf::CeilToInt(float value) {
    return SaturateToInt(std::ceil(value));
}

bool Mathf::Approximately(float a, float b) {
    // Needed for equal infinities, whose difference is NaN.
    if (a == b) {
        return true;
    }
    return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), 8.0f * FLT_EPSILON);
}

float Mathf::Repeat(float t, float length) {
    if (!(length > 0.0f)) {
        return 0.0f;
    }
    // fmod keeps the sign of t: for -7 and 3 it gives -1, which becomes 2.
    float wrapped = std::fmod(t, length);
    if (wrapped < 0.0f) {
        wrapped += length;
    }
    // A tiny negative remainder plus length can round up to length itself; -0 becomes 0.
    return wrapped >= length || wrapped == 0.0f ? 0.0f : wrapped;
}

float Mathf::PingPong(float t, float length) {
    if (!(length > 0.0f)) {
        return 0.0f;
    }
    // For t = 5 and length 3: 3 - |5 - 3| = 1.
    return length - Abs(Repeat(t, 2.0f * length) - length);
}

float Mathf::DeltaAngle(float current, float target) {
    // From 10 to 350 this is 340, then -20. An exact half turn stays at +180.
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) {
        delta -= 360.0f;
    }
    return delta;
}

float Mathf::LerpAngle(float a, float b, float t) {
    // The result is not wrapped: halfway from 350 to 10 is 360.
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (Abs(delta) <= maxDelta) {
        return target;
    }
    // Aims at the equivalent of target nearest to current, so 350 towards 10 by 5 gives 355.
    return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime,
                        float deltaTime, float maxSpeed) {
    if (!(deltaTime > 0.0f)) {
        return current;
    }
    // A critically damped spring, integrated with a rational approximation of exp(-omega * dt).
    smoothTime = Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float maxChange = maxSpeed * smoothTime;
    // Limiting the distance limits the speed; goal then stands in for a target that is too far
    // away.
    const float change = Clamp(current - target, -maxChange, maxChange);
    const float goal = current - change;
    // Uses the old velocity, so it has to be computed before the update below.
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = goal + (change + temp) * decay;
    // True when output has reached or passed target from either side; clearing the velocity stops
    // the next call from carrying on past it.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = 0.0f;
    }
    return output;
}

}  // namespace blush
