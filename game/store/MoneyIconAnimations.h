#pragma once

#include "engine/core/Component.h"
#include "engine/core/EngineEvent.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace blush {

class Transform;

// One pre-placed money icon: each activation flies it from where it stands to `target` over
// `duration` (in-back) and raises onComplete; deactivation puts it back where it started.
class MoneyIconAnimations final : public Component {
public:
    Ref<Transform> target;
    float duration = 2.0f;
    EngineEvent<> onComplete;
    // The world position at the last activation.
    Vector3 startPos;

    void OnEnable() override;
    void OnDisable() override;
    // "target", "duration", "onComplete".
    void Reflect(Fields& fields) override;

private:
    Tween _flight;
};

}  // namespace blush
