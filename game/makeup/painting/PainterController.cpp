#include "game/makeup/painting/PainterController.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/paint/PaintableTexture.h"
#include "engine/paint/SphereBrush.h"
#include "engine/render/Texture.h"
#include "framework/util/Helper.h"
#include "game/flow/EventManager.h"
#include "game/makeup/painting/CharPositionManager.h"
#include "game/makeup/pots/DetectColorManager.h"

namespace blush {

SphereBrush* PainterController::FirstBrush() {
    SphereBrush* brush = _paintSpheres.empty() ? nullptr : _paintSpheres.front().Get();
    if (!brush && !_reportedNoBrush) {
        _reportedNoBrush = true;
        Engine::Current().Log().Error("PainterController on \"" + Name() + "\": no first brush in _paintSpheres; the brush keeps its colour and mask",
                                      this);
    }
    return brush;
}

void PainterController::Start() {
    if (PaintableTexture* first = PaintableTexture::FirstRegistered()) {
        first->onCommandAdded.AddListener([] { Helper::Log("Painting"); });
    } else {
        Engine::Current().Log().Error("PainterController on \"" + Name() + "\": no paintable texture to report paint commands of", this);
    }

    EventManager::Instance()->ChangeCharPosition.Add([self = Ref<PainterController>(this)](CharPosition position) {
        if (!self) return;
        SphereBrush* brush = self->FirstBrush();
        if (!brush) return;
        const std::vector<PaintableObject>& regions = CharPositionManager::Instance()->PaintableObjects();
        const auto pos = static_cast<std::size_t>(position);
        if (static_cast<int>(position) < 0 || pos >= regions.size()) {
            Engine::Current().Log().Error("PainterController: no face region " + std::to_string(static_cast<int>(position)) +
                                          "; the brush keeps its mask");
            return;
        }
        brush->SetBlendTexture(regions[pos].Mask.Get());
    });
}

void PainterController::Update() {
    SphereBrush* brush = FirstBrush();
    Ref<DetectColorManager> detector = DetectColorManager::Instance();
    if (brush && detector) brush->SetBlendColor(detector->DetectedColor());
}

void PainterController::Reflect(Fields& fields) {
    fields.Field("_paintSpheres", _paintSpheres);
    fields.Field("_masks", _masks);
}

}  // namespace blush
