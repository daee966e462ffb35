/*
 * Ties node collection to a haptic pulse through a handler that captures nothing from the
 * component.
 */
#include "game/flow/HapticController.h"

#include "framework/haptics/HapticManager.h"
#include "game/flow/EventManager.h"

namespace blush {

void HapticController::Start() {
    EventManager::Instance()->NodeCollected.Add([] { HapticManager::Haptic(HapticType::MediumImpact); });
}

}  // namespace blush
