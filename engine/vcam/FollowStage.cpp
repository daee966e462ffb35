/*
 * Computes a follow position from the target's current transform and the offset, keeping no state
 * between calls.
 */
#include "engine/vcam/FollowStage.h"

#include "engine/core/Transform.h"

namespace blush {

Vector3 FollowStage::PositionFor(const Transform& target) const {
    // Rotating the offset first makes it turn with the target.
    if (offsetSpace == FollowSpace::Target)
        return target.Position() + target.Rotation() * followOffset;
    return target.Position() + followOffset;
}

void FollowStage::Reflect(Fields& fields) {
    fields.Field("followOffset", followOffset);
    fields.Field("offsetSpace", offsetSpace);
}

}  // namespace blush
