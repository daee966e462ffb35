#include "game/makeup/outcome/StageEndController.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/flow/EventManager.h"
#include "game/makeup/painting/CharPositionManager.h"
#include "game/makeup/scoring/PrintChange.h"

namespace blush {

void StageEndController::Start() {
    Ref<StageEndController> self(this);
    EventManager& hub = *EventManager::Instance();
    hub.ChangeCharPosition.Add([self](CharPosition pos) {
        if (self) self->TintIfHair(static_cast<int>(pos) - 1);
    });
    hub.EndGameStart.Add([self] {
        if (self) self->TintIfLastIsHair();
    });
}

void StageEndController::TintIfHair(int index) {
    Ref<CharPositionManager> regions = CharPositionManager::Instance();
    if (!regions) {
        Engine::Current().Log().Error("StageEndController on \"" + Name() + "\": no CharPositionManager in the scene",
                                      this);
        return;
    }
    const std::vector<PaintableObject>& list = regions->PaintableObjects();
    if (index < 0 || index >= static_cast<int>(list.size())) return;
    if (list[static_cast<std::size_t>(index)].Type == CharPosition::Hair) Tint();
}

void StageEndController::TintIfLastIsHair() {
    Ref<CharPositionManager> regions = CharPositionManager::Instance();
    const int count = regions ? static_cast<int>(regions->PaintableObjects().size()) : 0;
    TintIfHair(count - 1);
}

void StageEndController::Tint() {
    Ref<PrintChange> measure = PrintChange::Instance();
    if (!measure) {
        Engine::Current().Log().Error(
            "StageEndController on \"" + Name() + "\": no PrintChange in the scene; the hair colour is not carried over",
            this);
        return;
    }
    Color32 measured = measure->Color();
    measured.a = 255;
    const Color color = measured.ToColor();

    const std::size_t count = std::min(_renderers.size(), _matIndexs.size());
    if (_renderers.size() != _matIndexs.size() && !_reportedMismatch) {
        _reportedMismatch = true;
        Engine::Current().Log().Error("StageEndController on \"" + Name() + "\": _renderers has " +
                                          std::to_string(_renderers.size()) + " entries but _matIndexs has " +
                                          std::to_string(_matIndexs.size()) + "; only the first " +
                                          std::to_string(count) + " renderers are tinted",
                                      this);
    }
    for (std::size_t i = 0; i < count; ++i) {
        Renderer* renderer = _renderers[i].Get();
        const int slot = _matIndexs[i];
        if (!renderer) {
            Engine::Current().Log().Error("StageEndController on \"" + Name() + "\": renderer " + std::to_string(i) +
                                              " is missing; skipped",
                                          this);
            continue;
        }
        if (slot < 0 || slot >= static_cast<int>(renderer->sharedMaterials().size())) {
            Engine::Current().Log().Error("StageEndController on \"" + Name() + "\": renderer \"" + renderer->Name() +
                                              "\" has no material " + std::to_string(slot) + "; skipped",
                                          this);
            continue;
        }
        renderer->materials()[static_cast<std::size_t>(slot)]->SetColor(color);
    }
}

void StageEndController::Reflect(Fields& fields) {
    fields.Field("_renderers", _renderers);
    fields.Field("_matIndexs", _matIndexs);
    fields.Field("_charPos", _charPos);
}

}  // namespace blush
