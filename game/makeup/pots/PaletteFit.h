#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace blush {

class Transform;

// Keeps the colour pots on screen on every portrait shape. The pots are children of the palette,
// which rides in front of the make-up camera; the camera's view is fixed in height, so a screen
// taller than the one the palette was laid out for (720x1280) shows less width, and the outer
// pots would be cut at the edges. Whenever the view's shape changes, the pots' sideways offsets
// are narrowed, by one factor, just enough that the outermost pot keeps `_edgeMargin` (world
// units at the pots' depth) inside the view; their height, depth and size stay as authored (a
// pot's shake returns to its own size), and a wide enough screen leaves them where they were.
class PaletteFit final : public Component {
public:
    float _edgeMargin = 0.0055f;

    // The factor the sideways offsets were last narrowed by (1: as authored).
    float Factor() const { return _factor; }

    void Start() override;
    void LateUpdate() override;
    // "_edgeMargin".
    void Reflect(Fields& fields) override;

private:
    struct Pot {
        Ref<Transform> transform;
        Vector3 authored;  // its local position as the scene holds it
    };

    std::vector<Pot> _pots;
    float _factor = 1.0f;
    // The view the factor was found for: its aspect and vertical field of view.
    float _fittedAspect = 0.0f;
    float _fittedFieldOfView = 0.0f;
};

}  // namespace blush
