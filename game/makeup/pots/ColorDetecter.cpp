#include "game/makeup/pots/ColorDetecter.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "game/makeup/pots/DetectColorManager.h"

namespace blush {

void ColorDetecter::Update() {
    Ref<DetectColorManager> detector = DetectColorManager::Instance();
    const bool hasSwatch = _rend || _graphic;
    if (!hasSwatch || !detector) {
        if (!_reportedMissing) {
            _reportedMissing = true;
            Engine::Current().Log().Error("ColorDetecter on \"" + Name() + "\": " +
                                              (hasSwatch ? "no DetectColorManager in the scene" : "no swatch renderer or graphic is set") +
                                              "; the swatch keeps its colour",
                                          this);
        }
        return;
    }
    const Color detected = detector->DetectedColor();
    if (_rend) _rend->material()->SetColor(detected);
    if (_graphic) _graphic->color = detected;
}

void ColorDetecter::Reflect(Fields& fields) {
    fields.Field("_rend", _rend);
    fields.Field("_graphic", _graphic);
}

}  // namespace blush
