#include "game/makeup/pots/PaletteFit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "game/makeup/pots/ColorContainer.h"

namespace blush {

void PaletteFit::Start() {
    for (ColorContainer* pot : gameObject().GetComponentsInChildren<ColorContainer>(true))
        _pots.push_back({&pot->transform(), pot->transform().LocalPosition()});
}

void PaletteFit::LateUpdate() {
    const Camera* camera = Camera::Main();
    // Only a new shape of the view asks for another factor.
    if (!camera || _pots.empty() ||
        (camera->Aspect() == _fittedAspect && camera->FieldOfView() == _fittedFieldOfView))
        return;
    _fittedAspect = camera->Aspect();
    _fittedFieldOfView = camera->FieldOfView();
    const float halfHeightPerDepth = std::tan(camera->FieldOfView() * 0.5f * Mathf::kDeg2Rad);
    float factor = 1.0f;
    for (const Pot& pot : _pots) {
        const float sideways = std::fabs(pot.authored.x);
        const float halfWidth = pot.authored.z * halfHeightPerDepth * camera->Aspect();
        if (sideways > 0.0f && halfWidth > _edgeMargin)
            factor = std::min(factor, (halfWidth - _edgeMargin) / sideways);
    }
    factor = std::clamp(factor, 0.0f, 1.0f);
    if (factor == _factor) return;
    _factor = factor;
    for (const Pot& pot : _pots) {
        if (!pot.transform) continue;
        Vector3 position = pot.authored;
        position.x *= factor;
        pot.transform->SetLocalPosition(position);
    }
}

void PaletteFit::Reflect(Fields& fields) {
    fields.Field("_edgeMargin", _edgeMargin);
}

}  // namespace blush
