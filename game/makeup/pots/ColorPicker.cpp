#include "game/makeup/pots/ColorPicker.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Gui.h"
#include "engine/ui/GuiEvent.h"

namespace blush {

namespace {

// Rounds to the nearest whole number, halves to even (the default rounding mode).
int RoundHalfToEven(float value) {
    return static_cast<int>(std::nearbyint(value));
}

}  // namespace

ColorPicker::ColorPicker() {
    m_onColorPickedEvent.push_back({nullptr, [](const Color&) {}});
}

ColorPicker& ColorPicker::Instance() {
    Statics& statics = Engine::Current().Statics<Statics>();
    if (!statics.instance) {
        GameObject* object = GameObject::Create("ColorPicker");
        statics.instance = object->AddComponent<ColorPicker>();
    }
    return *statics.instance;
}

void ColorPicker::AddOnColorPickedEvent(HandlerKey key, Handler handler) {
    RemoveOnColorPickedEvent(key);
    Instance().m_onColorPickedEvent.push_back({key, std::move(handler)});
}

void ColorPicker::RemoveOnColorPickedEvent(HandlerKey key) {
    if (!key) return;
    std::erase_if(Instance().m_onColorPickedEvent, [key](const Entry& entry) { return entry.key == key; });
}

bool ColorPicker::PickColor() {
    return Instance().m_pickColor;
}

void ColorPicker::SetPickColor(bool pick) {
    Instance().m_pickColor = pick;
}

void ColorPicker::OnColorPicked(const Color& color) {
    const std::vector<Entry> handlers = m_onColorPickedEvent;
    for (const Entry& entry : handlers) {
        Engine::Current().Guard([&] { entry.handler(color); }, "ColorPicker colour handler", this);
    }
}

void ColorPicker::Start() {
    Engine::Current().Statics<Statics>().instance = this;
}

void ColorPicker::OnApplicationQuit() {
    Engine::Current().Statics<Statics>().instance = nullptr;
}

void ColorPicker::OnGUI() {
    if (!m_pickColor) return;
    const Rect area{10.0f, 10.0f, static_cast<float>(ImageWidth), static_cast<float>(ImageHeight)};
    if (!Gui::RepeatButton(area, colorPicker.Get())) return;
    const Vector2 pointer = GuiEvent::Current().mousePosition;
    if (Texture2D* flipped = colorPickerFlipped.Get()) {
        // The pointer's GUI position addresses the image as it is, not from the button's corner,
        // so the button's right and bottom edges lie past the image: the read stays on its last
        // texel there.
        const int x = std::clamp(RoundHalfToEven(pointer.x), 0, std::max(flipped->Width() - 1, 0));
        const int y = std::clamp(RoundHalfToEven(pointer.y), 0, std::max(flipped->Height() - 1, 0));
        OnColorPicked(flipped->GetPixel(x, y));
    } else if (!_reportedNoImage) {
        _reportedNoImage = true;
        Engine::Current().Log().Error("ColorPicker on \"" + Name() + "\": colorPickerFlipped is not set; no colour is picked", this);
    }
    if (Engine::Current().InputState().GetMouseButtonUp(0)) m_pickColor = false;
}

void ColorPicker::Reflect(Fields& fields) {
    fields.Field("colorPicker", colorPicker);
    fields.Field("colorPickerFlipped", colorPickerFlipped);
    fields.Field("ImageWidth", ImageWidth);
    fields.Field("ImageHeight", ImageHeight);
}

}  // namespace blush
