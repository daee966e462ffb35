#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/math/Vector3.h"

namespace blush {

class Transform;

// The axes a follow offset is measured along.
enum class FollowSpace {
    World,   // the world's axes: the camera keeps its direction from the target as it turns
    Target,  // the follow target's own axes: the camera turns with the target
};

template <>
struct EnumNames<FollowSpace> {
    static constexpr EnumName kNames[] = {{0, "World"}, {1, "Target"}};
};

// The follow stage of the VirtualCamera on the same object: while that camera has a follow
// target and this stage is enabled, the camera sits at the target's position plus followOffset.
// A tween of the offset (TweenExtension::DOCameraOffSet) targets this component.
class FollowStage final : public Component {
public:
    // World units, along the axes offsetSpace names.
    Vector3 followOffset{0.0f, 0.0f, -10.0f};
    FollowSpace offsetSpace = FollowSpace::World;

    // Where the camera sits for this target now.
    Vector3 PositionFor(const Transform& target) const;

    // "followOffset", "offsetSpace" ("World" or "Target").
    void Reflect(Fields& fields) override;
};

}  // namespace blush
