#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace blush {

class Camera;

// A diagnostic: every frame it logs the colour of the main texture under the pointer, sampled
// bilinearly at the hit's second uv set (rays up to 10000 units, default ray-cast layers).
class TextureColor final : public Component {
public:
    static constexpr float kRayLength = 10000.0f;

    Ref<Camera> cam;

    void Start() override;
    void Update() override;
};

}  // namespace blush
