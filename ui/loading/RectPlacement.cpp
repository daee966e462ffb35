#include "ui/loading/RectPlacement.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RectTransform.h"

namespace blush {

void RectPlacement::KeepPlace(Transform& transform) {
    RectTransform* rect = transform.GetComponent<RectTransform>();
    const RectTransform* parent = rect ? rect->ParentRect() : nullptr;
    if (!parent) return;
    // The inverse of the layout: local = parent rect corner + parent size x anchor point +
    // anchored position.
    const Rect parentRect = parent->GetRect();
    const Vector2 anchorMin = rect->AnchorMin();
    const Vector2 anchorMax = rect->AnchorMax();
    const Vector2 pivot = rect->Pivot();
    const Vector2 anchorPoint{Mathf::LerpUnclamped(anchorMin.x, anchorMax.x, pivot.x),
                              Mathf::LerpUnclamped(anchorMin.y, anchorMax.y, pivot.y)};
    const Vector3 local = transform.LocalPosition();
    rect->SetAnchoredPosition(Vector2{local.x, local.y} - parentRect.Position() -
                              Vector2::Scale(parentRect.Size(), anchorPoint));
}

void RectPlacement::PlaceAt(Transform& transform, const Vector3& worldPosition) {
    transform.SetPosition(worldPosition);
    KeepPlace(transform);
}

void RectPlacement::MoveUnder(Transform& transform, Transform& parent) {
    transform.SetParent(&parent, true);
    transform.SetRotation(Quaternion::Identity);
    KeepPlace(transform);
}

}  // namespace blush
