#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace blush {

class Transform;

// Keeps its object where it was relative to the face region being painted, so that the paint
// blobs below it (the model holder's) stay where they were put on a face that moves, such as a
// seated customer who nods as she breathes. From StartMakeUp to EndGameStart or FailGame, after
// each frame's animation, its world placement follows the current region's renderer
// (CharPositionManager::CurrentRegion); when the region changes, the new one is followed from
// where things are then. Without a region or a renderer it stays put.
class RegionFollower final : public Component {
public:
    bool Following() const { return _following; }

    void Start() override;
    void LateUpdate() override;

private:
    void Begin();

    bool _following = false;
    Ref<Transform> _target;
    Vector3 _offset;
    Quaternion _turn = Quaternion::Identity;
};

}  // namespace blush
