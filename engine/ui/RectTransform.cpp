/*
 * Turns anchors, pivot, offset and size into a rect and a Transform position. The rect is not
 * stored: GetRect works it out on each call from the parent's rect, up the chain to a parent
 * object without a RectTransform. The position is pushed: each setter stores its value and runs
 * ApplyLayout, which writes local x and y here and in the rects below. While enabled, the
 * component is registered with UiRuntime.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRuntime.h"

namespace blush {

RectTransform& RectTransform::Create(std::string name, Transform* parent) {
    GameObject* object = GameObject::Create(std::move(name));
    auto* rect = object->AddComponent<RectTransform>();
    if (parent)
        object->transform().SetParent(parent, false);
    // Has to follow SetParent, because the position comes from the parent's rect and
    // ApplyOwnLayout does nothing without one.
    rect->ApplyLayout();
    return *rect;
}

RectTransform& RectTransform::Create(std::string name, RectTransform& parent) {
    return Create(std::move(name), &parent.transform());
}

void RectTransform::SetAnchorMin(const Vector2& anchor) {
    _anchorMin = anchor;
    Changed();
}

void RectTransform::SetAnchorMax(const Vector2& anchor) {
    _anchorMax = anchor;
    Changed();
}

void RectTransform::SetAnchors(const Vector2& min, const Vector2& max) {
    _anchorMin = min;
    _anchorMax = max;
    Changed();
}

void RectTransform::SetPivot(const Vector2& pivot) {
    _pivot = pivot;
    Changed();
}

void RectTransform::SetAnchoredPosition(const Vector2& position) {
    _anchoredPosition = position;
    Changed();
}

void RectTransform::SetSizeDelta(const Vector2& size) {
    _sizeDelta = size;
    Changed();
}

Vector2 RectTransform::OffsetMin() const {
    return _anchoredPosition - Vector2::Scale(_sizeDelta, _pivot);
}

// Moves the lower-left corner and leaves the upper-right one in place, so size and position change
// together. With pivot 0.5, position 0 and size 100 the offsets are -50 and 50; setting -30 gives
// a change of 20, size 80 and position 10, and the upper offset is still 10 + 40 = 50.
void RectTransform::SetOffsetMin(const Vector2& offset) {
    const Vector2 change = offset - OffsetMin();
    _sizeDelta -= change;
    _anchoredPosition += Vector2::Scale(change, Vector2::One - _pivot);
    Changed();
}

Vector2 RectTransform::OffsetMax() const {
    return _anchoredPosition + Vector2::Scale(_sizeDelta, Vector2::One - _pivot);
}

// The mirror of SetOffsetMin: the size grows by the change and the pivot moves by its share of it,
// which leaves OffsetMin as it was.
void RectTransform::SetOffsetMax(const Vector2& offset) {
    const Vector2 change = offset - OffsetMax();
    _sizeDelta += change;
    _anchoredPosition += Vector2::Scale(change, _pivot);
    Changed();
}

Vector2 RectTransform::ParentSize() const {
    const RectTransform* parent = ParentRect();
    // With no parent rect the anchors' span counts as zero, so the size is sizeDelta alone.
    return parent ? parent->GetRect().Size() : Vector2::Zero;
}

Rect RectTransform::GetRect() const {
    return RectForParentSize(ParentSize());
}

Rect RectTransform::RectForParentSize(const Vector2& parentSize) const {
    // A parent 800 wide with anchors 0.25 and 0.75 and sizeDelta -20 gives 400 - 20 = 380, and
    // pivot 0.5 puts the left edge at -190. Nothing clamps the result, so a sizeDelta below minus
    // the span gives a negative size.
    const Vector2 size = Vector2::Scale(parentSize, _anchorMax - _anchorMin) + _sizeDelta;
    return Rect{-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const Rect rect = GetRect();
    return {Vector3{rect.XMin(), rect.YMin(), 0.0f}, Vector3{rect.XMin(), rect.YMax(), 0.0f},
            Vector3{rect.XMax(), rect.YMax(), 0.0f}, Vector3{rect.XMax(), rect.YMin(), 0.0f}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    std::array<Vector3, 4> corners = GetLocalCorners();
    const Matrix4x4& toWorld = transform().LocalToWorldMatrix();
    for (Vector3& corner : corners)
        corner = toWorld.MultiplyPoint3x4(corner);
    return corners;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = axis == Axis::Horizontal ? 0 : 1;
    const Vector2 parentSize = ParentSize();
    // Solves the size formula for sizeDelta at the parent's present size. With a parent 800 wide
    // and anchors 0 and 1, a size of 300 stores -500; if the parent is resized later, the rect
    // stretches with it again.
    _sizeDelta[i] = size - parentSize[i] * (_anchorMax[i] - _anchorMin[i]);
    Changed();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int i = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool fromEnd = edge == Edge::Top || edge == Edge::Right;
    const float anchor = fromEnd ? 1.0f : 0.0f;
    _anchorMin[i] = anchor;
    _anchorMax[i] = anchor;
    _sizeDelta[i] = size;
    // The offset is measured to the pivot, so the part of the size between edge and pivot is added
    // to the inset. For the right edge, inset 10, size 100 and pivot 0.5 give -60, which puts the
    // rect's right side at -10.
    _anchoredPosition[i] = fromEnd ? -inset - size * (1.0f - _pivot[i]) : inset + size * _pivot[i];
    Changed();
}

RectTransform* RectTransform::ParentRect() const {
    const GameObject* parent = GetGameObject() ? GetGameObject()->Parent() : nullptr;
    if (!parent)
        return nullptr;
    // The lookup is repeated when the object has been moved to another parent or the cached
    // reference is empty. A parent without a RectTransform is therefore searched on each call.
    if (parent != _cachedParentObject || !_cachedParentRect) {
        _cachedParentObject = parent;
        _cachedParentRect = parent->GetComponent<RectTransform>();
    }
    return _cachedParentRect.Get();
}

Canvas* RectTransform::GetCanvas() const {
    for (const GameObject* object = GetGameObject(); object; object = object->Parent()) {
        if (Canvas* canvas = object->GetComponent<Canvas>(); canvas && canvas->Enabled())
            return canvas;
    }
    return nullptr;
}

bool RectTransform::ScreenPointToLocalPoint(const Vector2& screenPoint, Vector2& localPoint) const {
    const Canvas* canvas = GetCanvas();
    if (!canvas)
        return false;
    const std::optional<Ray> ray = canvas->ScreenPointToRay(screenPoint);
    if (!ray)
        return false;
    const Transform& own = transform();
    const Vector3 normal = own.Forward();
    // Intersects the ray with the plane through the object's origin. A facing near zero means the
    // ray runs along the plane, and dividing by it would give a useless distance; a negative
    // distance puts the plane behind the ray's start. In these cases localPoint is left untouched.
    const float facing = Vector3::Dot(ray->direction, normal);
    if (Mathf::Abs(facing) < 1e-8f)
        return false;
    const float distance = Vector3::Dot(own.Position() - ray->origin, normal) / facing;
    if (distance < 0.0f)
        return false;
    const Vector3 local = own.InverseTransformPoint(ray->GetPoint(distance));
    localPoint = Vector2{local.x, local.y};
    return true;
}

bool RectTransform::ContainsScreenPoint(const Vector2& screenPoint) const {
    Vector2 local;
    return ScreenPointToLocalPoint(screenPoint, local) && GetRect().Contains(local);
}

void RectTransform::ApplyOwnLayout() {
    const RectTransform* parent = ParentRect();
    if (!parent)
        return;
    const Rect parentRect = parent->GetRect();
    // The reference point lies between the anchors at the pivot's fraction. In a parent spanning
    // -400 to 400, with anchors 0 and 1, pivot 0.25 and no offset, it is -400 + 200 = -200; the
    // own rect then runs from -200 to 600 around it and fills the parent exactly.
    const Vector2 anchorPoint{Mathf::LerpUnclamped(_anchorMin.x, _anchorMax.x, _pivot.x),
                              Mathf::LerpUnclamped(_anchorMin.y, _anchorMax.y, _pivot.y)};
    const Vector2 position =
        parentRect.Position() + Vector2::Scale(parentRect.Size(), anchorPoint) + _anchoredPosition;
    Transform& own = transform();
    const Vector3 current = own.LocalPosition();
    // Writes only on a real change, so repeated passes over a settled layout leave the Transform
    // alone.
    if (current.x != position.x || current.y != position.y) {
        own.SetLocalPosition(Vector3{position.x, position.y, current.z});
    }
}

void RectTransform::ApplyLayout() {
    if (!GetGameObject())
        return;
    ApplyOwnLayout();
    const auto& children = gameObject().Children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        // A child without a RectTransform ends the walk on that branch. Rects below it have no
        // parent rect there, so their layout does not depend on this one.
        if (auto* child = children[i]->GetComponent<RectTransform>())
            child->ApplyLayout();
    }
}

void RectTransform::Changed() {
    ApplyLayout();
}

void RectTransform::Awake() {
    ApplyLayout();
}

void RectTransform::OnEnable() {
    // The runtime is remembered so that removal goes to the one the rect was added to.
    _runtime = &UiRuntime::Of(Engine::Current());
    _runtime->AddRect(this);
    ApplyLayout();
}

void RectTransform::OnDisable() {
    if (_runtime)
        _runtime->RemoveRect(this);
    _runtime = nullptr;
}

RectTransform::~RectTransform() {
    // Covers destruction while still registered; after OnDisable the pointer is null and nothing
    // is removed twice.
    if (_runtime)
        _runtime->RemoveRect(this);
}

void RectTransform::Reflect(Fields& fields) {
    fields.Field("anchorMin", _anchorMin);
    fields.Field("anchorMax", _anchorMax);
    fields.Field("pivot", _pivot);
    fields.Field("anchoredPosition", _anchoredPosition);
    fields.Field("sizeDelta", _sizeDelta);
    // Reading fills the fields directly, past the setters, so the layout is applied once after all
    // five are in.
    if (fields.Reading() && GetGameObject())
        ApplyLayout();
}

}  // namespace blush
