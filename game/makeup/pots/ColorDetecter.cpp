#include "game/makeup/pots/ColorDetecter.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/render/Renderer.h"
#include "game/makeup/pots/DetectColorManager.h"

namespace blush {

void ColorDetecter::Update() {
    Ref<DetectColorManager> detector = DetectColorManager::Instance();
    if (!_rend || !detector) {
        if (!_reportedMissing) {
            _reportedMissing = true;
            Engine::Current().Log().Error("ColorDetecter on \"" + Name() + "\": " +
                                              (_rend ? "no DetectColorManager in the scene" : "no swatch renderer is set") +
                                              "; the swatch keeps its colour",
                                          this);
        }
        return;
    }
    _rend->material()->SetColor(detector->DetectedColor());
}

void ColorDetecter::Reflect(Fields& fields) {
    fields.Field("_rend", _rend);
}

}  // namespace blush
