#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace blush {

class IntEvent;
class Transform;
class TransformEvent;
class VoidEvent;

// A sample that raises event assets from the keyboard, once per frame: space raises
// onPressedSpace, E raises onPressedE with intEventValue, T raises onPressedT with
// transformValue. A key whose event is not set logs a warning and raises nothing.
class SampleEventRaiser final : public Component {
public:
    Ref<VoidEvent> onPressedSpace;
    Ref<IntEvent> onPressedE;
    int intEventValue = 0;
    Ref<TransformEvent> onPressedT;
    Ref<Transform> transformValue;

    void Update() override;
    // "onPressedSpace", "onPressedE", "intEventValue", "onPressedT", "transformValue".
    void Reflect(Fields& fields) override;
};

}  // namespace blush
