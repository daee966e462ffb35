#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/makeup/CharPosition.h"

namespace blush {

class Renderer;

// Carries the measured colour of a finished hair region over to further renderers (the
// customer's other hair meshes): when the region after a Hair region is entered
// (ChangeCharPosition), and at EndGameStart when the last region is Hair, the material at
// _matIndexs[i] of each _renderers[i] takes PrintChange's colour, made opaque.
//
// Only the indices that both lists have are tinted; lists of different lengths are logged
// once as an error. A missing renderer or a material index the renderer has not is logged and
// skipped.
class StageEndController final : public Component {
public:
    void Start() override;
    // "_renderers" (object paths), "_matIndexs" (numbers), "_charPos" (region types, unused).
    void Reflect(Fields& fields) override;

private:
    // Tints when region `index` of the painting order is a Hair region.
    void TintIfHair(int index);
    void TintIfLastIsHair();
    void Tint();

    std::vector<Ref<Renderer>> _renderers;
    std::vector<int> _matIndexs;
    std::vector<CharPosition> _charPos;
    bool _reportedMismatch = false;
};

}  // namespace blush
