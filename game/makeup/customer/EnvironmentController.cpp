#include "game/makeup/customer/EnvironmentController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "game/flow/EventManager.h"

namespace blush {

void EnvironmentController::Start() {
    Ref<EnvironmentController> self(this);
    EventManager& hub = *EventManager::Instance();
    hub.EndGameStart.Add([self] {
        if (self) self->SwapSets();
    });
    hub.SuccessGame.Add([self] {
        if (self) self->ShowParticles();
    });
}

void EnvironmentController::SwapSets() {
    GameObject* makeUpSet = !_envs.empty() ? _envs[0].Get() : nullptr;
    GameObject* endSet = _envs.size() > 1 ? _envs[1].Get() : nullptr;
    if (!makeUpSet || !endSet) {
        Engine::Current().Log().Error("EnvironmentController on \"" + Name() + "\": _envs needs the make-up set (0) " +
                                          "and the end set (1); only the ones present are switched",
                                      this);
    }
    if (makeUpSet) makeUpSet->SetActive(false);
    if (endSet) endSet->SetActive(true);
}

void EnvironmentController::ShowParticles() {
    for (const Ref<GameObject>& particle : _particles) {
        if (particle) particle->SetActive(true);
    }
}

void EnvironmentController::Reflect(Fields& fields) {
    fields.Field("_particles", _particles);
    fields.Field("_envs", _envs);
}

}  // namespace blush
