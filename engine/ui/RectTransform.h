#pragma once

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace blush {

class Canvas;
class Transform;

// The 2D layout of a UI object, beside its Transform. Anchors are fractions of the parent's
// rect (anchorMin = anchorMax: a fixed point; apart: the edges stretch with the parent), the
// pivot is the fraction of the own rect that the object's origin sits on, anchoredPosition
// is the pivot's offset from the anchor reference point, and sizeDelta is the size beyond the
// anchors' span. Under a parent with a RectTransform the layout writes the Transform's local x
// and y (z, rotation and scale stay the caller's); a RectTransform without such a parent keeps
// its Transform as set (a canvas places its own). Units are the parent's local units: canvas
// units, which are screen pixels divided by the canvas scale factor.
class RectTransform final : public Component {
public:
    enum class Axis { Horizontal, Vertical };
    enum class Edge { Left, Right, Top, Bottom };

    // A new object named `name` with a RectTransform, under `parent` (root when null), keeping
    // its local values.
    static RectTransform& Create(std::string name, Transform* parent = nullptr);
    static RectTransform& Create(std::string name, RectTransform& parent);

    Vector2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(const Vector2& anchor);
    Vector2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(const Vector2& anchor);
    void SetAnchors(const Vector2& min, const Vector2& max);
    Vector2 Pivot() const { return _pivot; }
    void SetPivot(const Vector2& pivot);
    Vector2 AnchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(const Vector2& position);
    Vector2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(const Vector2& size);

    // The lower-left and upper-right corners relative to the anchor corners.
    Vector2 OffsetMin() const;
    void SetOffsetMin(const Vector2& offset);
    Vector2 OffsetMax() const;
    void SetOffsetMax(const Vector2& offset);

    // The rect in local space: relative to the pivot, in the object's own units.
    Rect GetRect() const;
    // The rect this transform would have under a parent rect of that size (GetRect passes the
    // parent's size).
    Rect RectForParentSize(const Vector2& parentSize) const;
    // Corners in local space: bottom left, top left, top right, bottom right.
    std::array<Vector3, 4> GetLocalCorners() const;
    // The same corners in world space (through the Transform).
    std::array<Vector3, 4> GetWorldCorners() const;

    // Sets the size along an axis, keeping the anchors (sizeDelta absorbs the difference).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one edge of the parent and places the rect `inset` from it, `size` long.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // The parent's RectTransform, or none.
    RectTransform* ParentRect() const;
    // The nearest enabled canvas on this object or above, or none.
    Canvas* GetCanvas() const;

    // Where a screen point (pixels, origin bottom left) falls in local space, through the
    // canvas's ray; false when the object is under no canvas or the ray misses its plane.
    bool ScreenPointToLocalPoint(const Vector2& screenPoint, Vector2& localPoint) const;
    bool ContainsScreenPoint(const Vector2& screenPoint) const;

    // Writes the Transform's local x and y from the layout, for this object and its subtree.
    void ApplyLayout();
    // The same for this object only (the per-frame pass visits every rect).
    void ApplyOwnLayout();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    ~RectTransform() override;

    // "anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta".
    void Reflect(Fields& fields) override;

private:
    void Changed();
    Vector2 ParentSize() const;

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _anchoredPosition;
    Vector2 _sizeDelta{100.0f, 100.0f};

    mutable const GameObject* _cachedParentObject = nullptr;
    mutable Ref<RectTransform> _cachedParentRect;
    class UiRuntime* _runtime = nullptr;
};

}  // namespace blush
