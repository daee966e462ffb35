#include "game/store/StoreHud.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "game/flow/EventManager.h"

namespace blush {

void StoreHud::Start() {
    const Ref<StoreHud> self(this);
    EventManager::Instance()->StartMakeUp.Add([self] {
        if (!self) return;
        for (const Ref<GameObject>& object : self->objects) {
            if (object) object->SetActive(false);
        }
    });
}

void StoreHud::Reflect(Fields& fields) {
    fields.Field("objects", objects);
}

}  // namespace blush
