#pragma once

#include <cfloat>
#include <cmath>
#include <limits>

namespace blush {

// Scalar helpers for 32-bit floats. Angles are in degrees unless the name says radians.
struct Mathf {
    static constexpr float kPi = 3.14159265358979323846f;
    static constexpr float kDeg2Rad = kPi / 180.0f;
    static constexpr float kRad2Deg = 180.0f / kPi;
    // The smallest positive float: a value greater than kEpsilon is not zero.
    static constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static constexpr float Abs(float value) { return value < 0.0f ? -value : value; }
    static constexpr int Abs(int value) { return value < 0 ? -value : value; }
    static constexpr float Min(float a, float b) { return a < b ? a : b; }
    static constexpr int Min(int a, int b) { return a < b ? a : b; }
    static constexpr float Max(float a, float b) { return a > b ? a : b; }
    static constexpr int Max(int a, int b) { return a > b ? a : b; }

    // When min > max the bounds are swapped, so the result always lies between them.
    static constexpr float Clamp(float value, float min, float max) {
        if (min > max) {
            return Clamp(value, max, min);
        }
        return value < min ? min : (value > max ? max : value);
    }
    // When min > max the bounds are swapped, so the result always lies between them.
    static constexpr int Clamp(int value, int min, int max) {
        if (min > max) {
            return Clamp(value, max, min);
        }
        return value < min ? min : (value > max ? max : value);
    }
    static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

    // a at t = 0, b at t = 1; t is clamped to [0, 1].
    static constexpr float Lerp(float a, float b, float t) {
        return LerpUnclamped(a, b, Clamp01(t));
    }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
    static constexpr float InverseLerp(float a, float b, float value) {
        return a == b ? 0.0f : Clamp01((value - a) / (b - a));
    }
    // a at t = 0, b at t = 1, eased in and out by 3t^2 - 2t^3; t is clamped to [0, 1].
    static constexpr float SmoothStep(float a, float b, float t) {
        t = Clamp01(t);
        return LerpUnclamped(a, b, t * t * (3.0f - 2.0f * t));
    }

    // 1 for zero and positive values, -1 for negative ones.
    static constexpr float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }
    // Moves current towards target by at most maxDelta, never past it.
    static constexpr float MoveTowards(float current, float target, float maxDelta) {
        if (Abs(target - current) <= maxDelta) {
            return target;
        }
        return current + Sign(target - current) * maxDelta;
    }

    static float Sqrt(float value) { return std::sqrt(value); }
    static float Pow(float base, float exponent) { return std::pow(base, exponent); }
    static float Exp(float power) { return std::exp(power); }
    // Natural logarithm.
    static float Log(float value) { return std::log(value); }
    static float Log(float value, float base) { return std::log(value) / std::log(base); }
    static float Log10(float value) { return std::log10(value); }
    static float Sin(float radians) { return std::sin(radians); }
    static float Cos(float radians) { return std::cos(radians); }
    static float Tan(float radians) { return std::tan(radians); }
    // Result in radians.
    static float Asin(float value) { return std::asin(value); }
    static float Acos(float value) { return std::acos(value); }
    static float Atan(float value) { return std::atan(value); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }
    static float Floor(float value) { return std::floor(value); }
    static float Ceil(float value) { return std::ceil(value); }

    // Nearest whole number; exact halves go to the even neighbour (0.5 -> 0, 1.5 -> 2, -2.5 -> -2).
    static float Round(float value);
    // Round, then converted to int; NaN gives 0 and values beyond the int range saturate.
    static int RoundToInt(float value);
    // Floor, converted to int; NaN gives 0 and values beyond the int range saturate.
    static int FloorToInt(float value);
    // Ceil, converted to int; NaN gives 0 and values beyond the int range saturate.
    static int CeilToInt(float value);

    // True when a and b differ by less than a millionth of the larger magnitude (or 8 float
    // epsilons near zero).
    static bool Approximately(float a, float b);

    // Wraps t into [0, length); 0 when length <= 0. Repeat(-1, 3) = 2.
    static float Repeat(float t, float length);
    // Bounces t between 0 and length: 0 at t = 0, length at t = length, 0 again at 2 * length;
    // symmetric for negative t; 0 when length <= 0.
    static float PingPong(float t, float length);

    // Shortest difference target - current in degrees, in [-180, 180].
    static float DeltaAngle(float current, float target);
    // Lerp between angles in degrees along the shortest way round; t is clamped to [0, 1].
    static float LerpAngle(float a, float b, float t);
    // MoveTowards for angles in degrees, along the shortest way round; lands exactly on target.
    static float MoveTowardsAngle(float current, float target, float maxDelta);

    // Critically damped approach of current to target, taking about smoothTime seconds; velocity
    // is carried between calls. Never overshoots target; speed is capped at maxSpeed. Returns
    // current unchanged when deltaTime <= 0.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                            float deltaTime, float maxSpeed = kInfinity);
};

}  // namespace blush
