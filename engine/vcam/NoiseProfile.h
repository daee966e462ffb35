#pragma once

#include "engine/math/Vector3.h"

namespace blush {

class Fields;

// The shape of a virtual camera's handheld noise: per axis of the camera's own frame, how far
// (units for position, degrees for rotation) and how fast (cycles per second) the noise swings
// at gains of 1. The defaults are a gentle shake that an amplitude gain of about 10 makes strong.
struct NoiseProfile {
    Vector3 positionAmplitude{0.02f, 0.02f, 0.01f};
    Vector3 positionFrequency{2.3f, 2.9f, 1.7f};
    Vector3 rotationAmplitude{0.25f, 0.25f, 0.1f};
    Vector3 rotationFrequency{2.7f, 3.1f, 1.9f};

    // "positionAmplitude", "positionFrequency", "rotationAmplitude", "rotationFrequency".
    void Reflect(Fields& fields);
};

}  // namespace blush
