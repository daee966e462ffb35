/*
 * Reflects its sprites and image under fixed names, and in Start adds a handler to
 * ChangeCharPosition that ignores the position it receives.
 */
#include "game/flow/ButtonController.h"

#include "engine/core/Reflection.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/flow/EventManager.h"

namespace blush {

void ButtonController::Start() {
    EventManager::Instance()->ChangeCharPosition.Add([](CharPosition) {});
}

void ButtonController::Reflect(Fields& fields) {
    fields.Field("_sprites", _sprites);
    fields.Field("_button", _button);
}

}  // namespace blush
