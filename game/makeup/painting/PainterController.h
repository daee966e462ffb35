#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "framework/Singleton.h"

namespace blush {

class SphereBrush;
class Texture;

// Keeps the mesh-painting brushes in step with the game: every frame the first brush's blend
// colour becomes the detected colour (the colour of the last blob); on ChangeCharPosition its
// blend texture becomes the new region's mask. It logs "Painting" for every paint command added
// to the first registered paintable texture. The brush radius is set by CharPositionManager on
// every brush of PaintSpheres.
class PainterController final : public Singleton<PainterController> {
public:
    std::vector<Ref<SphereBrush>>& PaintSpheres() { return _paintSpheres; }

    void Start() override;
    void Update() override;
    // "_paintSpheres" (paths to objects with a SphereBrush), "_masks" (textures by name, unused).
    void Reflect(Fields& fields) override;

private:
    SphereBrush* FirstBrush();

    std::vector<Ref<SphereBrush>> _paintSpheres;
    std::vector<Ref<Texture>> _masks;
    bool _reportedNoBrush = false;
};

}  // namespace blush
