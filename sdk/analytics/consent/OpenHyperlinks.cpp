/*
 * Turns a click on a text into an opened web page: the text element says which link lies under the
 * pointer, and OpenUrl decides whether that link may be opened.
 */
#include "sdk/analytics/consent/OpenHyperlinks.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Printable.h"
#include "engine/ui/Text.h"
#include "sdk/analytics/consent/OpenUrl.h"

namespace blush {

Text* OpenHyperlinks::TextComponent() {
    if (Text* cached = _textComponent.Get())
        return cached;
    _textComponent = GetComponent<Text>();
    // While no Text is found the lookup runs again on each call, so this flag, which is not reset,
    // holds the error to one line per component.
    if (!_textComponent.Get() && !_toldMissing) {
        _toldMissing = true;
        Engine::Current().Log().Error("OpenHyperlinks on " + Printable(Name()) +
                                          ": expected a Text on the same object; clicks open nothing",
                                      this);
    }
    return _textComponent.Get();
}

void OpenHyperlinks::OnPointerClick(PointerEventData&) {
    Text* text = TextComponent();
    if (!text)
        return;
    const std::string link = text->LinkAt(Engine::Current().InputState().PointerPosition());
    if (link.empty())
        return;
    // Passing this component makes a rejected link's error line name it.
    OpenUrl::OpenWebLink(link, *this);
}

}  // namespace blush
