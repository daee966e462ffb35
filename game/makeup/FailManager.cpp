#include "game/makeup/FailManager.h"

#include "framework/haptics/HapticManager.h"
#include "game/flow/EventManager.h"
#include "game/flow/UIManager.h"

namespace blush {

void FailManager::Start() {
    EventManager::Instance()->FailGame.Add([this] {
        isFail = true;
        UIManager::Instance()->FailGame();
        HapticManager::Haptic(HapticType::Failure);
    });
}

}  // namespace blush
