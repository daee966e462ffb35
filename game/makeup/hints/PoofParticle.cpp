#include "game/makeup/hints/PoofParticle.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "game/makeup/pots/DetectColorManager.h"

namespace blush {

namespace {

// The systems on `object` and on its descendants that are switched on themselves: those that
// are active whenever the puff is, whether or not the puff is active at this moment.
void CollectSystems(const GameObject& object, std::vector<Ref<ParticleSystem>>& found) {
    for (ParticleSystem* system : object.GetComponents<ParticleSystem>()) found.emplace_back(system);
    for (const auto& child : object.Children()) {
        if (child->ActiveSelf() && !child->IsDestroyed()) CollectSystems(*child, found);
    }
}

}  // namespace

void PoofParticle::Awake() {
    _particleSystems.clear();
    CollectSystems(gameObject(), _particleSystems);
}

void PoofParticle::SetColor() {
    Ref<DetectColorManager> detector = DetectColorManager::Instance();
    if (!detector) {
        if (!_reportedNoDetector) {
            _reportedNoDetector = true;
            Engine::Current().Log().Error("PoofParticle: no DetectColorManager in the scene; the puff keeps its colours",
                                          this);
        }
        return;
    }
    Color color = detector->DetectedColor();
    color.a = kAlpha;
    for (const Ref<ParticleSystem>& system : _particleSystems) {
        if (system) system->main().startColor = color;
    }
}

void PoofParticle::OnEnable() {
    SetColor();
    for (const Ref<ParticleSystem>& system : _particleSystems) {
        if (system) system->Play();
    }
}

}  // namespace blush
