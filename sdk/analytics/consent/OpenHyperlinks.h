#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerClickHandler.h"

namespace blush {

class Text;

// Opens the link of a rich text (<link="https://...">) that the player clicks: on a pointer
// click on its element it takes the link under the current pointer position, seen through the
// text's canvas camera, and opens it when it is an http:// or https:// address; any other
// link is logged and ignored, and a click beside every link does nothing.
class OpenHyperlinks final : public Component, public PointerClickHandler {
public:
    // The text element on the same object, looked up on first use and cached (looked up again
    // once it is destroyed); nullptr, with one error line, when the object has none.
    Text* TextComponent();

    void OnPointerClick(PointerEventData& eventData) override;

private:
    Ref<Text> _textComponent;
    bool _toldMissing = false;
};

}  // namespace blush
