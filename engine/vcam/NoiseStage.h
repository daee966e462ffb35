#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/vcam/CameraPose.h"
#include "engine/vcam/NoiseProfile.h"

namespace blush {

// The noise stage of the VirtualCamera on the same object: smooth gradient noise, the same for
// the same seed and times, that shakes the camera's position along its own axes and turns it
// about them. Each of the six channels swings as its profile says, scaled by amplitudeGain
// (0 = still) and sped up by frequencyGain. The noise moves on in game time; changing the
// frequency gain changes its speed from now on, without a jump.
class NoiseStage final : public Component {
public:
    float amplitudeGain = 1.0f;
    float frequencyGain = 1.0f;
    NoiseProfile profile;
    // Picks the noise pattern; stages with the same seed shake alike.
    std::int32_t seed = 0;

    // Moves the noise on by `deltaTime` seconds at the current frequency gain.
    void Advance(float deltaTime);
    // The displacement now: position along the camera's own axes (units) and Euler angles
    // (degrees). Both are exactly zero when amplitudeGain is 0.
    void Sample(Vector3& position, Vector3& eulerDegrees) const;
    // Adds the displacement to a pose: the position along the pose's axes, the turn after it.
    void Apply(CameraPose& pose) const;
    // Seconds of noise played so far, scaled by the frequency gains in effect.
    double Phase() const { return _phase; }

    // "amplitudeGain", "frequencyGain", "profile" (a NoiseProfile record), "seed".
    void Reflect(Fields& fields) override;

private:
    // Gradient noise of one channel at `x`, in [-1, 1], 0 at whole numbers.
    float Channel(double x, std::uint32_t channel) const;

    double _phase = 0.0;
};

}  // namespace blush
