#include "game/store/SalonCosmetic.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/Renderer.h"
#include "game/flow/UIManager.h"
#include "game/store/ContentColor.h"
#include "game/store/StoreSystem.h"
#include "game/store/UnlockableCluster.h"

namespace blush {

void SalonCosmetic::Start() {
    Ref<UIManager> ui = UIManager::Instance();
    _store = ui ? ui->StoreSystem() : Ref<StoreSystem>();
    if (_store) {
        const Ref<SalonCosmetic> self(this);
        for (const Ref<UnlockableCluster>& tab : _store->unlockableClusters) {
            if (!tab || tab->id != clusterId) continue;
            _tabs.push_back({tab, tab->onSelectionChanged.Add([self] {
                                 if (self) self->Apply();
                             })});
        }
    }
    Apply();
}

void SalonCosmetic::OnDestroy() {
    for (const Watched& watched : _tabs) {
        if (watched.tab) watched.tab->onSelectionChanged.Remove(watched.subscription);
    }
    _tabs.clear();
}

void SalonCosmetic::Apply() {
    if (!_store) return;
    GameObject* selected = _store->GetSelectedUnlockable(clusterId);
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
