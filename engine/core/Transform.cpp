#include "engine/core/Transform.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"

namespace blush {

namespace {

// A divisor near zero leaves the value as it is: 6 by 2 gives 3, but 6 by 0 gives 6.
float SafeDivide(float value, float by) { return std::fabs(by) < 1e-12f ? value : value / by; }

}  // namespace

void Transform::MarkDirty() {
    if (_dirty) return;  // a dirty transform's descendants are dirty already
    _dirty = true;
    ++_placementVersion;
    for (const auto& child : GetGameObject()->_children) child->_transform->MarkDirty();
}

void Transform::MarkSubtreeDirty() {
    _dirty = true;
    ++_placementVersion;
    for (const auto& child : GetGameObject()->_children) child->_transform->MarkSubtreeDirty();
}

void Transform::SetLocalPosition(const Vector3& position) {
    _localPosition = position;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& rotation) {
    // Rotation() multiplies these values up the chain, so normalizing here keeps length errors
    // from building up over repeated turns.
    _localRotation = rotation.Normalized();
    MarkDirty();
}

Vector3 Transform::LocalEulerAngles() const { return _localRotation.EulerAngles(); }

void Transform::SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

void Transform::SetLocalScale(const Vector3& scale) {
    _localScale = scale;
    MarkDirty();
}

const Matrix4x4& Transform::LocalToWorldMatrix() const {
    if (_dirty) {
        const Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
        const Transform* parent = Parent();
        // The recursion refreshes dirty ancestors first. With the parent on the left, a point
        // takes the local placement first and the parent's after it.
        _localToWorld = parent ? parent->LocalToWorldMatrix() * local : local;
        _dirty = false;
    }
    return _localToWorld;
}

Matrix4x4 Transform::WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }

Vector3 Transform::Position() const {
    const Transform* parent = Parent();
    // The local position is already in the parent's space, so the parent's matrix is enough and
    // this object's own cache stays untouched.
    return parent ? parent->LocalToWorldMatrix().MultiplyPoint3x4(_localPosition) : _localPosition;
}

void Transform::SetPosition(const Vector3& position) {
    const Transform* parent = Parent();
    SetLocalPosition(parent ? parent->WorldToLocalMatrix().MultiplyPoint3x4(position) : position);
}

Quaternion Transform::Rotation() const {
    const Transform* parent = Parent();
    return parent ? parent->Rotation() * _localRotation : _localRotation;
}

void Transform::SetRotation(const Quaternion& rotation) {
    const Transform* parent = Parent();
    // World rotation is parent * local, so the inverse of the parent must stand on the left to
    // give local back.
    SetLocalRotation(parent ? Quaternion::Inverse(parent->Rotation()) * rotation : rotation);
}

Vector3 Transform::EulerAngles() const { return Rotation().EulerAngles(); }

void Transform::SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }

Vector3 Transform::LossyScale() const {
    const Transform* parent = Parent();
    // Multiplies per axis and ignores rotation: a parent of (2, 1, 1) and a child of (1, 3, 1)
    // give (2, 3, 1) however the child is turned.
    return parent ? Vector3::Scale(parent->LossyScale(), _localScale) : _localScale;
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Vector3 Transform::Forward() const { return Rotation() * Vector3::Forward; }
Vector3 Transform::Right() const { return Rotation() * Vector3::Right; }
Vector3 Transform::Up() const { return Rotation() * Vector3::Up; }

Vector3 Transform::TransformPoint(const Vector3& point) const {
    return LocalToWorldMatrix().MultiplyPoint3x4(point);
}

Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
    return WorldToLocalMatrix().MultiplyPoint3x4(point);
}

// Applies rotation only, so length is kept; TransformVector also applies scale, and doubles a
// vector under a uniform scale of 2.
Vector3 Transform::TransformDirection(const Vector3& direction) const { return Rotation() * direction; }

Vector3 Transform::InverseTransformDirection(const Vector3& direction) const {
    return Quaternion::Inverse(Rotation()) * direction;
}

Vector3 Transform::TransformVector(const Vector3& vector) const {
    return LocalToWorldMatrix().MultiplyVector(vector);
}

Vector3 Transform::InverseTransformVector(const Vector3& vector) const {
    return WorldToLocalMatrix().MultiplyVector(vector);
}

void Transform::Translate(const Vector3& offset, bool worldSpace) {
    SetPosition(Position() + (worldSpace ? offset : TransformDirection(offset)));
}

void Transform::Rotate(const Vector3& degrees, bool worldSpace) {
    const Quaternion turn = Quaternion::Euler(degrees);
    if (worldSpace) {
        // A turn on the left acts about world axes; on the right, as below, it acts about the
        // object's own axes.
        SetRotation(turn * Rotation());
    } else {
        SetLocalRotation(_localRotation * turn);
    }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    const Quaternion turn = Quaternion::AngleAxis(degrees, axis);
    // Swings the offset from the pivot: an object at (7, 0, 0) turned 180 degrees about the y axis
    // through (5, 0, 0) lands at (3, 0, 0).
    SetPosition(point + turn * (Position() - point));
    SetRotation(turn * Rotation());
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& worldUp) {
    const Vector3 forward = worldTarget - Position();
    // A target at the object's own position gives no direction, so the rotation is kept.
    if (forward.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(forward, worldUp));
}

Transform* Transform::Parent() const {
    return GetGameObject()->_parent ? GetGameObject()->_parent->_transform : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    GameObject& self = *GetGameObject();
    GameObject* newParent = parent ? parent->GetGameObject() : nullptr;
    // A root being destroyed stays where it is until its list lets it go.
    if (newParent == self._parent || self._detached) return;
    Engine& engine = Engine::Current();
    if (newParent && parent->IsChildOf(this)) {
        engine.Log().Error("Cannot move \"" + self.Name() + "\" under its own descendant \"" +
                               newParent->Name() + "\"",
                           &self);
        return;
    }
    Scene* scene = newParent ? newParent->_scene : self._scene;
    if (!scene) return;

    const Vector3 worldPosition = Position();
    const Quaternion worldRotation = Rotation();
    const Vector3 worldScale = LossyScale();

    std::unique_ptr<GameObject> owned = self.ReleaseFromOwner();
    if (!owned) return;
    self._parent = newParent;
    if (newParent) {
        newParent->_children.push_back(std::move(owned));
    } else {
        scene->_roots.push_back(std::move(owned));
    }
    if (self._scene != scene) self.SetSceneRecursive(scene);

    if (worldPositionStays && newParent) {
        const Transform& p = *newParent->_transform;
        _localPosition = p.WorldToLocalMatrix().MultiplyPoint3x4(worldPosition);
        _localRotation = (Quaternion::Inverse(p.Rotation()) * worldRotation).Normalized();
        const Vector3 parentScale = p.LossyScale();
        _localScale = Vector3{SafeDivide(worldScale.x, parentScale.x), SafeDivide(worldScale.y, parentScale.y),
                              SafeDivide(worldScale.z, parentScale.z)};
    } else if (worldPositionStays) {
        _localPosition = worldPosition;
        _localRotation = worldRotation;
        _localScale = worldScale;
    }
    MarkSubtreeDirty();
    engine.ListsChanged();
    self.RefreshActiveInHierarchy(newParent ? newParent->_activeInHierarchy : scene->IsLoaded());
}

int Transform::ChildCount() const { return static_cast<int>(GetGameObject()->_children.size()); }

Transform* Transform::GetChild(int index) const {
    const auto& children = GetGameObject()->_children;
    if (index < 0 || index >= static_cast<int>(children.size())) throw std::out_of_range("index");
    return children[static_cast<std::size_t>(index)]->_transform;
}

// Takes one path segment per pass, so "a/b" finds child "a" and then its child "b". Among equal
// names the first sibling that is not destroyed wins, with no backtracking if the rest of the path
// fails below it. An empty path gives nullptr, not this transform.
Transform* Transform::Find(std::string_view nameOrPath) const {
    const Transform* current = this;
    while (!nameOrPath.empty()) {
        const std::size_t slash = nameOrPath.find('/');
        const std::string_view name = nameOrPath.substr(0, slash);
        nameOrPath = slash == std::string_view::npos ? std::string_view{} : nameOrPath.substr(slash + 1);
        const Transform* next = nullptr;
        for (const auto& child : current->GetGameObject()->_children) {
            if (!child->IsDestroyed() && child->Name() == name) {
                next = child->_transform;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
    }
    return current == this ? nullptr : const_cast<Transform*>(current);
}

int Transform::GetSiblingIndex() const {
    const auto& siblings = GetGameObject()->Siblings();
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == GetGameObject()) return static_cast<int>(i);
    }
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto& siblings = GetGameObject()->Siblings();
    const int count = static_cast<int>(siblings.size());
    if (count == 0) return;
    // Out-of-range values are clamped: among four siblings, 99 becomes 3 and -1 becomes 0.
    index = index < 0 ? 0 : (index >= count ? count - 1 : index);
    const int current = GetSiblingIndex();
    if (current == index) return;
    std::unique_ptr<GameObject> owned = std::move(siblings[static_cast<std::size_t>(current)]);
    siblings.erase(siblings.begin() + current);
    // The index counts after the removal: moving A to 2 in A B C D leaves B C D, then gives B C A
    // D.
    siblings.insert(siblings.begin() + index, std::move(owned));
    Engine::Current().ListsChanged();
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(GetGameObject()->Siblings().size()) - 1); }

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform* ancestor) const {
    if (!ancestor) return false;
    for (const Transform* t = this; t; t = t->Parent()) {
        if (t == ancestor) return true;
    }
    return false;
}

Transform* Transform::Root() const {
    const Transform* t = this;
    while (const Transform* parent = t->Parent()) t = parent;
    return const_cast<Transform*>(t);
}

void Transform::Reflect(Fields& fields) {
    // Fields work on copies, so values read in pass through the setters, which normalize the
    // rotation and mark the caches dirty.
    Vector3 position = _localPosition;
    Quaternion rotation = _localRotation;
    Vector3 scale = _localScale;
    fields.Field("position", position);
    fields.Field("rotation", rotation);
    fields.Field("scale", scale);
    if (fields.Reading()) {
        SetLocalPosition(position);
        SetLocalRotation(rotation);
        SetLocalScale(scale);
    }
}

// SetParent edits the child list, so the last child is looked up afresh each pass. World placement
// is kept, and children A, B, C join the roots as C, B, A.
void Transform::DetachChildren() {
    while (!GetGameObject()->_children.empty()) GetGameObject()->_children.back()->_transform->SetParent(nullptr);
}

}  // namespace blush
