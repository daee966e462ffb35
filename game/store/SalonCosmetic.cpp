#include "game/store/SalonCosmetic.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/Renderer.h"
#include "game/flow/UIManager.h"
#include "game/store/ContentColor.h"
#include "game/store/StoreSystem.h"

namespace blush {

void SalonCosmetic::Start() {
    Ref<UIManager> ui = UIManager::Instance();
    _store = ui ? ui->StoreSystem() : Ref<StoreSystem>();
    Apply();
}

void SalonCosmetic::Update() {
    if (!_store) return;
    if (_store->GetSelectedUnlockable(clusterId) != _applied.Get() || !_appliedOnce) Apply();
}

void SalonCosmetic::Apply() {
    if (!_store) return;
    GameObject* selected = _store->GetSelectedUnlockable(clusterId);
    _applied = selected;
    _appliedOnce = true;
    const ContentColor* look = selected ? selected->GetComponent<ContentColor>() : nullptr;
    if (!look) return;
    for (const std::string& path : targets) {
        GameObject* target = GameObject::Find(path);
        Renderer* renderer = target ? target->GetComponent<Renderer>() : nullptr;
        if (!renderer) {
            Engine::Current().Log().Info("SalonCosmetic: no renderer at \"" + path + "\"");
            continue;
        }
        ContentColor::Tint(*renderer, materialIndex, look->color);
    }
}

void SalonCosmetic::Reflect(Fields& fields) {
    fields.Field("clusterId", clusterId);
    fields.Field("targets", targets);
    fields.Field("materialIndex", materialIndex);
}

}  // namespace blush
