#include "engine/vcam/CameraKeepOut.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/vcam/VirtualCameraRegistry.h"

namespace blush {

KeepOutCapsule CameraKeepOut::WorldVolume() const {
    const Transform& own = transform();
    return {own.TransformPoint(start), own.TransformPoint(end), radius};
}

void CameraKeepOut::OnEnable() {
    VirtualCameraRegistry::Current().AddKeepOut(*this);
}

void CameraKeepOut::OnDisable() {
    VirtualCameraRegistry::Current().RemoveKeepOut(*this);
}

void CameraKeepOut::Reflect(Fields& fields) {
    fields.Field("start", start);
    fields.Field("end", end);
    fields.Field("radius", radius);
}

}  // namespace blush
