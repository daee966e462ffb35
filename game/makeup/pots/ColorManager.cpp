#include "game/makeup/pots/ColorManager.h"

#include "engine/core/GameObject.h"
#include "game/flow/EventManager.h"
#include "game/makeup/pots/ColorContainer.h"

namespace blush {

GameObject* ColorManager::CurrentSplash() const {
    return _currentSplash.Get();
}

void ColorManager::SetColor(const ::blush::Color& color) {
    _currentColor = ::blush::Color::Lerp(_currentColor, color, 0.5f);
}

void ColorManager::Start() {
    EventManager::Instance()->ColorPicked.Add([self = Ref<ColorManager>(this)](ColorContainer* pot) {
        if (!self || !pot) return;
        self->_currentColor = pot->Color();
        self->_currentSplash = pot->Splash();
        self->_currentMatchColor = pot->MatchColor();
    });
}

}  // namespace blush
