#include "game/makeup/hints/ParticleManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "framework/pool/ObjectPooler.h"
#include "game/flow/EventManager.h"
#include "game/makeup/hints/PoofParticle.h"

namespace blush {

void ParticleManager::Start() {
    Ref<EventManager> hub = EventManager::Instance();
    if (!hub) {
        Engine::Current().Log().Error("ParticleManager: no EventManager in the scene", this);
        return;
    }
    Ref<ParticleManager> self(this);
    hub->StartMakeUp.Add([self] {
        if (self) self->StartCoroutine(self->PuffLoop());
    });
}

Routine ParticleManager::PuffLoop() {
    for (;;) {
        co_await WaitForSeconds{kPuffInterval};
        Puff();
    }
}

void ParticleManager::Puff() {
    Engine& engine = Engine::Current();
    Camera* camera = Camera::Main();
    if (!camera) {
        ReportOnce(_reportedNoCamera, "ParticleManager: no main camera; no paint puffs");
        return;
    }
    RaycastHit hit;
    const Input& input = engine.InputState();
    if (!Physics::Raycast(camera->ScreenPointToRay(input.MousePosition()), hit, kRayLength)) return;
    if (!input.GetMouseButton(0)) return;
    const int body = LayerMask::NameToLayer("Body");
    if (body < 0) {
        ReportOnce(_reportedNoBodyLayer, "ParticleManager: no layer is named \"Body\"; no paint puffs");
        return;
    }
    GameObject* touched = hit.gameObject.Get();
    if (!touched || touched->Layer() != body) return;

    Ref<ObjectPooler> pooler = ObjectPooler::Instance();
    GameObject* poof = pooler ? pooler->Spawn("Poof", hit.point, Quaternion::Identity) : nullptr;
    if (!poof) {
        ReportOnce(_reportedNoPool, "ParticleManager: the object pool hands out no \"Poof\" copy; no paint puffs");
        return;
    }
    if (PoofParticle* particle = poof->GetComponent<PoofParticle>()) {
        particle->SetColor();
    } else {
        ReportOnce(_reportedNoPoof, "ParticleManager: the \"Poof\" copies carry no PoofParticle; puffs keep their colours");
    }
    // Off and on again, so a copy that is still playing restarts its effect.
    poof->SetActive(false);
    poof->SetActive(true);
    engine.Log().Info("instantiate");
}

void ParticleManager::ReportOnce(bool& reported, const char* text) {
    if (reported) return;
    reported = true;
    Engine::Current().Log().Error(text, this);
}

}  // namespace blush
