#pragma once

#include <optional>
#include <span>
#include <string>

#include "engine/math/Vector3.h"

namespace blush {

class Transform;

// Position edits, cloning and child clean-up of transforms.
class TransformExtensions {
public:
    TransformExtensions() = delete;

    // Replace one coordinate of the world position; return the new world position.
    static Vector3 ChangeX(Transform& trans, float x);
    static Vector3 ChangeY(Transform& trans, float y);
    static Vector3 ChangeZ(Transform& trans, float z);

    // A clone of the object and its subtree under the same parent, keeping its local rotation
    // and scale, at world position newPosition or (0, 0, 0) (not the original's position), named
    // name or the original's name. nullptr (with an error line) when the object cannot be cloned.
    static Transform* CloneTransform(Transform& transform,
                                     std::optional<Vector3> newPosition = std::nullopt,
                                     std::optional<std::string> name = std::nullopt);
    // The same under newParent (nullptr: a root of the active scene).
    static Transform* CloneTransform(Transform& transform, Transform* newParent,
                                     std::optional<Vector3> newPosition = std::nullopt,
                                     std::optional<std::string> name = std::nullopt);

    // Destroys the object of every direct child (removed at the end of the frame).
    static void DestroyChildren(Transform& parent);
    // Destroys every direct child whose name is not one of ignoreArr (exact names).
    static void DestroyChildren(Transform& parent, std::span<const std::string> ignoreArr);
    // Sets layer (0..31) on parent's object and, depth first, on every descendant.
    static void SetAllChildrenLayer(Transform& parent, int layer);
};

}  // namespace blush
