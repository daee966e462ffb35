#include "game/makeup/SuccessManager.h"

#include "engine/tween/Tween.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Text.h"
#include "framework/haptics/HapticManager.h"
#include "game/flow/EventManager.h"
#include "game/flow/GameEnvironment.h"
#include "game/flow/UIManager.h"

namespace blush {

void SuccessManager::Start() {
    _tmpText = GameEnvironment::Instance()->SuccessText();
    EventManager& hub = *EventManager::Instance();
    hub.EndGameEnd.Add([] {
        HapticManager::Haptic(HapticType::Success);
        UIManager::Instance()->SuccessGame();
    });
    hub.FailGame.Add([] {});
    if (_tmpText) DOColor(*_tmpText, Color{1.0f, 1.0f, 1.0f, 0.0f}, 0.0f);
}

}  // namespace blush
