#include "game/makeup/outcome/SelfDestroy.h"

#include "engine/core/Engine.h"

namespace blush {

void SelfDestroy::Awake() {
    Engine::Current().Destroy(GetGameObject());
}

}  // namespace blush
