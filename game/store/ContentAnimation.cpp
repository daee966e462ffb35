#include "game/store/ContentAnimation.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace blush {

void ContentAnimation::Update() {
    Vector3 angles = transform().LocalEulerAngles();
    angles.y += rotateSpeed * static_cast<float>(Engine::Current().Clock().DeltaTime());
    transform().SetLocalEulerAngles(angles);
}

void ContentAnimation::Reflect(Fields& fields) {
    fields.Field("rotateSpeed", rotateSpeed);
}

}  // namespace blush
