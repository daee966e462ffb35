#pragma once

#include "engine/math/Vector3.h"

namespace blush {

class Transform;

// Placing UI objects by their world position. The layout writes a rect's local x and y from its
// anchored position every frame, so a world placement only lasts once the anchored position
// says the same; these helpers keep the two in step (the anchors stay as they are). An object
// without a rect, or whose parent has none, is placed through its transform alone.
class RectPlacement {
public:
    RectPlacement() = delete;

    // Makes the anchored position match where the transform sits now (after a re-parenting
    // that kept the world placement, say).
    static void KeepPlace(Transform& transform);
    // Moves the transform's origin to `worldPosition` and keeps it there.
    static void PlaceAt(Transform& transform, const Vector3& worldPosition);
    // Re-parents keeping the place on screen, with no rotation of its own in the world.
    static void MoveUnder(Transform& transform, Transform& parent);
};

}  // namespace blush
