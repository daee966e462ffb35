#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace blush {

class Button;
class Toggle;

// The consent panel: its play button is interactable exactly when every toggle of the list is
// checked. The button starts non-interactable when the panel is created and is decided again
// at each change of any toggle; a toggle that is unset or destroyed counts as unchecked (and
// an unset one is logged when the panel is created), an empty list as all checked.
class MainPanel final : public Component {
public:
    std::vector<Ref<Toggle>> toggleList;
    Ref<Button> playBtn;

    // Sets the play button's interactable flag from the toggles.
    void OnAnyToggleChanged();

    void Awake() override;
    // "toggleList", "playBtn".
    void Reflect(Fields& fields) override;
};

}  // namespace blush
