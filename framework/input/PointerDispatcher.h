#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Ref.h"

namespace blush {

class GameObject;

// Turns the primary pointer into named messages to the 3D object under it, once per frame:
// "MouseHoldUp" to the remembered object when the ray meets another one, "MouseOver" to the
// object under the pointer, "MouseDown" when the button goes down over an object, "MouseDrag"
// while it is held and "MouseUp" when it goes up, both to the remembered object. Rays come from
// the main camera through the pointer, up to 500 units, against `_mask`. Objects without a
// handler ignore the messages.
class PointerDispatcher : public Component {
public:
    static constexpr float kRayLength = 500.0f;

    void Update() override;
    void Reflect(Fields& fields) override;

    GameObject* Remembered() const { return dokunulanObje.Get(); }
    void SetMask(std::uint32_t mask) { _mask = static_cast<std::int32_t>(mask); }

private:
    std::int32_t _mask = static_cast<std::int32_t>(LayerMask::kDefaultRaycastLayers);
    // The object last under the pointer.
    Ref<GameObject> dokunulanObje;
};

}  // namespace blush
