/*
 * Edits, clones and clears transforms by reading engine state, changing it and writing it back,
 * with no state of its own. Both CloneTransform forms end in the one that takes a parent, and both
 * DestroyChildren forms walk a list gathered beforehand by ChildObjects. SetAllChildrenLayer walks
 * the live hierarchy instead, since setting a layer removes nothing.
 */
#include "framework/util/TransformExtensions.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/Transform.h"

namespace blush {

namespace {

// The children's objects first: destroying one must not disturb the walk over the others.
std::vector<GameObject*> ChildObjects(const Transform& parent) {
    std::vector<GameObject*> children;
    for (int i = 0; i < parent.ChildCount(); ++i)
        children.push_back(parent.GetChild(i)->GetGameObject());
    return children;
}

}  // namespace

Vector3 TransformExtensions::ChangeX(Transform& trans, float x) {
    // Position() is edited as a local copy, so the transform changes only at SetPosition; y and z
    // are written back as they were read.
    Vector3 position = trans.Position();
    position.x = x;
    trans.SetPosition(position);
    return position;
}

Vector3 TransformExtensions::ChangeY(Transform& trans, float y) {
    Vector3 position = trans.Position();
    position.y = y;
    trans.SetPosition(position);
    return position;
}

Vector3 TransformExtensions::ChangeZ(Transform& trans, float z) {
    Vector3 position = trans.Position();
    position.z = z;
    trans.SetPosition(position);
    return position;
}

Transform* TransformExtensions::CloneTransform(Transform& transform,
                                               std::optional<Vector3> newPosition,
                                               std::optional<std::string> name) {
    // The Transform* second argument selects the other overload. A root has no parent, so its
    // clone becomes a root of the active scene.
    return CloneTransform(transform, transform.Parent(), newPosition, std::move(name));
}

Transform* TransformExtensions::CloneTransform(Transform& transform, Transform* newParent,
                                               std::optional<Vector3> newPosition,
                                               std::optional<std::string> name) {
    GameObject* clone = Instantiate(transform.gameObject(), newParent, false);
    if (!clone)
        return nullptr;
    // Set after parenting, because SetPosition takes a world position: the clone lands there
    // wherever newParent is.
    clone->transform().SetPosition(newPosition.value_or(Vector3::Zero));
    // The name is set in both cases, so whatever name the clone had from Instantiate does not
    // remain.
    clone->SetName(name ? std::move(*name) : transform.gameObject().Name());
    return &clone->transform();
}

void TransformExtensions::DestroyChildren(Transform& parent) {
    for (GameObject* child : ChildObjects(parent))
        Destroy(child);
}

void TransformExtensions::DestroyChildren(Transform& parent,
                                          std::span<const std::string> ignoreArr) {
    for (GameObject* child : ChildObjects(parent)) {
        // Names are compared on direct children only; a kept child keeps its whole subtree, and an
        // empty ignoreArr destroys them all.
        if (std::find(ignoreArr.begin(), ignoreArr.end(), child->Name()) == ignoreArr.end())
            Destroy(child);
    }
}

void TransformExtensions::SetAllChildrenLayer(Transform& parent, int layer) {
    parent.gameObject().SetLayer(layer);
    // Each call sets its own object first and then recurses; a transform without children ends the
    // recursion.
    for (int i = 0; i < parent.ChildCount(); ++i)
        SetAllChildrenLayer(*parent.GetChild(i), layer);
}

}  // namespace blush
