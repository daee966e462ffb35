#include "game/makeup/customer/PreserveRotation.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace blush {

void PreserveRotation::Start() {
    startRot = transform().EulerAngles();
}

void PreserveRotation::LateUpdate() {
    transform().SetEulerAngles(startRot);
}

void PreserveRotation::Reflect(Fields& fields) {
    fields.Field("startRot", startRot);
}

}  // namespace blush
