#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace blush {

class Button;

// A button that does nothing when clicked: its click listener, added when it is created, is empty.
class DetectColor final : public Component {
public:
    void Awake() override;
    // "_button".
    void Reflect(Fields& fields) override;

private:
    Ref<Button> _button;
};

}  // namespace blush
