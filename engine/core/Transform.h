#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace blush {

// Placement of an object: local position, rotation and scale relative to the parent, and the
// world placement derived from them. Also the way into the object's hierarchy.
class Transform final : public Component {
public:
    Vector3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const Vector3& position);
    Quaternion LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const Quaternion& rotation);
    // Degrees.
    Vector3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& degrees);
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(const Vector3& scale);

    Vector3 Position() const;
    void SetPosition(const Vector3& position);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& rotation);
    Vector3 EulerAngles() const;
    void SetEulerAngles(const Vector3& degrees);
    // The world scale, approximated when the hierarchy rotates and scales non-uniformly.
    Vector3 LossyScale() const;
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);

    const Matrix4x4& LocalToWorldMatrix() const;
    // Goes up whenever the world placement may change: this transform or an ancestor moved, or
    // it was re-parented. A cache of something derived from the placement reads it after
    // LocalToWorldMatrix (which settles what is pending) and is stale once it differs.
    std::uint64_t PlacementVersion() const { return _placementVersion; }
    Matrix4x4 WorldToLocalMatrix() const;
    Vector3 Forward() const;
    Vector3 Right() const;
    Vector3 Up() const;

    Vector3 TransformPoint(const Vector3& point) const;
    Vector3 InverseTransformPoint(const Vector3& point) const;
    Vector3 TransformDirection(const Vector3& direction) const;
    Vector3 InverseTransformDirection(const Vector3& direction) const;
    Vector3 TransformVector(const Vector3& vector) const;
    Vector3 InverseTransformVector(const Vector3& vector) const;

    void Translate(const Vector3& offset, bool worldSpace = false);
    // Rotates by Euler degrees, about local axes unless worldSpace.
    void Rotate(const Vector3& degrees, bool worldSpace = false);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& worldTarget, const Vector3& worldUp = Vector3{0.0f, 1.0f, 0.0f});

    // Hierarchy.
    Transform* Parent() const;
    // Moves the object under `parent` (nullptr: to the root of its scene). With
    // worldPositionStays the world placement is kept, else the local values are.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const;
    // Throws std::out_of_range naming "index" when out of range.
    Transform* GetChild(int index) const;
    // A direct child by name, or a descendant by a path "a/b/c"; nullptr when none.
    Transform* Find(std::string_view nameOrPath) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* ancestor) const;
    Transform* Root() const;
    void DetachChildren();

    // The local placement: "position", "rotation", "scale".
    void Reflect(Fields& fields) override;

private:
    friend class GameObject;
    Transform() = default;

    void MarkDirty();
    void MarkSubtreeDirty();

    Vector3 _localPosition{0.0f, 0.0f, 0.0f};
    Quaternion _localRotation{0.0f, 0.0f, 0.0f, 1.0f};
    Vector3 _localScale{1.0f, 1.0f, 1.0f};
    mutable Matrix4x4 _localToWorld;
    mutable bool _dirty = true;
    std::uint64_t _placementVersion = 0;
};

}  // namespace blush
