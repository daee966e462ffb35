#include "game/makeup/pots/DetectColor.h"

#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"

namespace blush {

void DetectColor::Awake() {
    if (_button) _button->onClick.AddListener([] {});
}

void DetectColor::Reflect(Fields& fields) {
    fields.Field("_button", _button);
}

}  // namespace blush
