#pragma once

#include <cstdint>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace blush {

// A seedable xorshift128 generator. Raw draws use integer arithmetic only and every float draw
// is derived from raw draws by IEEE operations (no library transcendentals), so one seed gives
// one sequence on every machine.
class Random {
public:
    // The four words of xorshift128; never all zero.
    struct State {
        std::uint32_t s0 = 0;
        std::uint32_t s1 = 0;
        std::uint32_t s2 = 0;
        std::uint32_t s3 = 0;

        bool operator==(const State& other) const = default;
    };

    // Seeded with 0.
    Random() { InitState(0); }
    explicit Random(int seed) { InitState(seed); }

    // Restarts the sequence: the seed's 32 bits start a splitmix64 generator whose first two
    // outputs, low word first, fill s0 to s3.
    void InitState(int seed);
    State GetState() const { return _state; }
    // Throws std::invalid_argument naming "state" when all four words are zero.
    void SetState(const State& state);

    // The next raw 32-bit draw.
    std::uint32_t NextUInt();
    // A draw in [minInclusive, maxExclusive); in [maxExclusive + 1, minInclusive] when
    // maxExclusive < minInclusive; minInclusive, without a draw, when the two are equal. One raw
    // draw r gives the offset (r * span) >> 32 from minInclusive (towards maxExclusive).
    int Range(int minInclusive, int maxExclusive);
    // A draw in [min, max], both ends reachable, in either order of the arguments: one Value()
    // t gives minInclusive * (1 - t) + maxInclusive * t.
    float Range(float minInclusive, float maxInclusive);
    // A draw in [0, 1], both ends reachable: the top 23 bits of one raw draw divided by 2^23 - 1.
    float Value();

    // Uniform in the unit disc (by rejection from the square).
    Vector2 InsideUnitCircle();
    // Uniform in the unit ball (by rejection from the cube).
    Vector3 InsideUnitSphere();
    // Uniform on the unit sphere (a point of the ball pushed to its surface).
    Vector3 OnUnitSphere();
    // Uniform over all rotations (a point of the 4D ball pushed to its surface).
    Quaternion RotationUniform();
    // A colour from hue, saturation, value and alpha drawn in that order in the given ranges
    // (each 0..1; opaque by default).
    Color ColorHSV(float hueMin = 0.0f, float hueMax = 1.0f, float saturationMin = 0.0f,
                   float saturationMax = 1.0f, float valueMin = 0.0f, float valueMax = 1.0f,
                   float alphaMin = 1.0f, float alphaMax = 1.0f);

private:
    State _state;
};

}  // namespace blush
