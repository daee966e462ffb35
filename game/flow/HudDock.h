#pragma once

#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/render/Mesh.h"

namespace blush {

class GameObject;
class RectTransform;

// Keeps the level's HUD (the caption, the task list, the restart button) out of the
// customer's face, whatever the camera station frames. The items share one horizontal band:
// every frame, after the other components' updates, the dock measures the face's footprint
// on screen through the main camera (ScreenFootprint of `_face`, grown by `_margin`) and puts
// every item in the first band of `_placements` where none of them covers it, or, when no band
// is clear, in the one that covers the least of the face. A band the items are not in already
// must be clear by twice the margin, so a face at a band's edge does not make them jump back
// and forth. Only the items' vertical anchors, pivots and positions change; their horizontal
// layout stays as authored.
//
// Without a face, or without a main camera, the items stay in the first band.
class HudDock final : public Component {
public:
    // One band: each item's vertical anchor (a fraction of its parent's height), its vertical
    // pivot and the pivot's vertical offset from the anchor (canvas units).
    struct Placement {
        float anchor = 1.0f;
        float pivot = 1.0f;
        float offset = 0.0f;

        // "anchor", "pivot", "offset".
        void Reflect(Fields& fields);
    };

    // The band in use (an index into the placements); -1 before the first frame.
    int CurrentPlacement() const { return _current; }
    // The items' rects on screen (pixels, origin bottom left), as they are now.
    std::vector<Rect> ItemRects() const;
    // The face's footprint on screen as measured in the last frame (without the margin).
    const std::optional<Rect>& FaceRect() const { return _faceRect; }

    void Start() override;
    void LateUpdate() override;
    // "_face" (an object path), "_items" (paths of RectTransforms), "_placements", "_margin"
    // (canvas units around the face).
    void Reflect(Fields& fields) override;

private:
    void Apply(int placement);
    // The screen area of the items that lies inside `face`.
    float Overlap(const Rect& face) const;
    float CanvasScale() const;

    Ref<GameObject> _face;
    std::vector<Ref<RectTransform>> _items;
    std::vector<Placement> _placements;
    float _margin = 8.0f;
    int _current = -1;
    std::optional<Rect> _faceRect;
    Mesh _posed;
};

}  // namespace blush
