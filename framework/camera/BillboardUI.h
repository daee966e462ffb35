#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace blush {

class Transform;

// Keeps its object (a world-space canvas) facing the way the main camera faces: each LateUpdate
// it looks along the camera's forward direction with the camera's up. When created it takes the
// main camera and gives it to the canvas on its object if that canvas has no camera; with no
// main camera it logs the error "Main Camera is empty!" and does nothing.
class BillboardUI final : public Component {
public:
    void Awake() override;
    void LateUpdate() override;

private:
    Ref<Transform> _camTransform;
};

}  // namespace blush
