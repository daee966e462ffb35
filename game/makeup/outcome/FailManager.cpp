#include "game/makeup/outcome/FailManager.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "framework/haptics/HapticManager.h"
#include "game/flow/EventManager.h"
#include "game/flow/UIManager.h"
#include "game/makeup/outcome/SuccessManager.h"

namespace blush {

void FailManager::Start() {
    Ref<FailManager> self(this);
    EventManager::Instance()->FailGame.Add([self] {
        if (self) self->OnFailGame();
    });
}

void FailManager::OnFailGame() {
    if (isFail) return;
    Ref<SuccessManager> success = SuccessManager::Instance();
    if (success && success->IsSuccess()) return;
    isFail = true;
    UIManager::Instance()->FailGame();
    HapticManager::Haptic(HapticType::Failure);
}

void FailManager::Reflect(Fields& fields) {
    fields.Field("follower", follower);
    fields.Field("_human", _human);
}

}  // namespace blush
