#include "game/flow/HudDock.h"

#include <algorithm>
#include <cstddef>
#include <limits>

#include "engine/ScreenLocator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/ScreenFootprint.h"

namespace blush {

namespace {

float IntersectionArea(const Rect& a, const Rect& b) {
    const float width = std::min(a.XMax(), b.XMax()) - std::max(a.XMin(), b.XMin());
    const float height = std::min(a.YMax(), b.YMax()) - std::max(a.YMin(), b.YMin());
    return width > 0.0f && height > 0.0f ? width * height : 0.0f;
}

}  // namespace

void HudDock::Placement::Reflect(Fields& fields) {
    fields.Field("anchor", anchor);
    fields.Field("pivot", pivot);
    fields.Field("offset", offset);
}

void HudDock::Start() {
    if (_placements.empty() || _items.empty()) {
        Engine::Current().Log().Error("HudDock on \"" + Name() + "\": " +
                                          (_placements.empty() ? "no placements" : "no items") +
                                          "; the HUD stays where it is",
                                      this);
    }
    if (!_face) Engine::Current().Log().Error("HudDock on \"" + Name() + "\": no face to keep clear of", this);
}

std::vector<Rect> HudDock::ItemRects() const {
    std::vector<Rect> rects;
    for (const Ref<RectTransform>& item : _items) {
        if (!item || !item->gameObject().ActiveInHierarchy()) continue;
        if (const std::optional<Rect> rect = ScreenRectOf(item->gameObject())) rects.push_back(*rect);
    }
    return rects;
}

void HudDock::LateUpdate() {
    if (_placements.empty()) return;
    const Camera* camera = Camera::Main();
    _faceRect = _face && camera ? ScreenFootprint(*_face, *camera, _posed) : std::nullopt;
    if (!_faceRect) {
        if (_current != 0) Apply(0);
        return;
    }
    const float margin = _margin * CanvasScale();
    // A band the HUD is not in must be clear by twice the margin, so that a face moving by a
    // pixel at a band's edge does not make the HUD jump back and forth.
    const auto grown = [this](float by) {
        return Rect{_faceRect->x - by, _faceRect->y - by, _faceRect->width + 2.0f * by, _faceRect->height + 2.0f * by};
    };
    const int previous = _current;
    int best = 0;
    float bestOverlap = std::numeric_limits<float>::infinity();
    for (int placement = 0; placement < static_cast<int>(_placements.size()); ++placement) {
        // A HUD that stays where it is writes nothing to its layout.
        if (placement != _current) Apply(placement);
        if (Overlap(grown(placement == previous ? margin : 2.0f * margin)) <= 0.0f) {
            best = placement;
            bestOverlap = 0.0f;
            break;
        }
        const float overlap = Overlap(grown(margin));
        if (overlap < bestOverlap) {
            best = placement;
            bestOverlap = overlap;
        }
    }
    if (_current != best) Apply(best);
}

void HudDock::Apply(int placement) {
    const Placement& band = _placements[static_cast<std::size_t>(placement)];
    for (const Ref<RectTransform>& item : _items) {
        if (!item) continue;
        const Vector2 anchorMin = item->AnchorMin();
        const Vector2 anchorMax = item->AnchorMax();
        item->SetAnchors(Vector2{anchorMin.x, band.anchor}, Vector2{anchorMax.x, band.anchor});
        item->SetPivot(Vector2{item->Pivot().x, band.pivot});
        item->SetAnchoredPosition(Vector2{item->AnchoredPosition().x, band.offset});
    }
    _current = placement;
}

float HudDock::Overlap(const Rect& face) const {
    float area = 0.0f;
    for (const Rect& rect : ItemRects()) area += IntersectionArea(rect, face);
    return area;
}

float HudDock::CanvasScale() const {
    for (const Ref<RectTransform>& item : _items) {
        if (const Canvas* canvas = item ? item->GetCanvas() : nullptr) return canvas->RootCanvas()->scaleFactor;
    }
    return 1.0f;
}

void HudDock::Reflect(Fields& fields) {
    fields.Field("_face", _face);
    fields.Field("_items", _items);
    fields.Field("_placements", _placements);
    fields.Field("_margin", _margin);
}

}  // namespace blush
