#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace blush {

// Keeps its object's world orientation whatever its parents do: records the world Euler angles
// when it starts and puts them back after all per-frame work of every frame.
class PreserveRotation final : public Component {
public:
    // World Euler angles in degrees, recorded at Start.
    Vector3 startRot;

    void Start() override;
    void LateUpdate() override;
    // "startRot".
    void Reflect(Fields& fields) override;
};

}  // namespace blush
