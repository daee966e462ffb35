#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace blush {

class Texture2D;

// An on-screen colour picker: while picking is switched on, each GUI pass draws a repeat button
// at (10, 10) of ImageWidth x ImageHeight pixels (GUI coordinates: origin top left) showing
// colorPicker; while it is held, the texel of colorPickerFlipped at the pointer's GUI
// position (rounded to the nearest, halves to even, not relative to the button) is handed to
// the colour handlers. A release in that frame switches picking off. Nothing in the level flow
// switches it on.
class ColorPicker final : public Component {
public:
    using Handler = std::function<void(const Color&)>;
    // Identifies a handler for adding and removing it (the subscriber's address, say).
    using HandlerKey = const void*;

    Ref<Texture2D> colorPicker;
    Ref<Texture2D> colorPickerFlipped;
    int ImageWidth = 256;
    int ImageHeight = 256;

    ColorPicker();

    // The one picker; creates an object "ColorPicker" carrying one when there is none.
    static ColorPicker& Instance();
    // Adds a handler under `key`, replacing one added under the same key, so a handler is
    // registered once however often it is added.
    static void AddOnColorPickedEvent(HandlerKey key, Handler handler);
    static void RemoveOnColorPickedEvent(HandlerKey key);
    // Whether picking is switched on.
    static bool PickColor();
    static void SetPickColor(bool pick);

    // Calls every colour handler with `color`.
    void OnColorPicked(const Color& color);

    void Start() override;
    void OnGUI() override;
    void OnApplicationQuit() override;
    // "colorPicker", "colorPickerFlipped" (textures by name), "ImageWidth", "ImageHeight".
    void Reflect(Fields& fields) override;

private:
    struct Entry {
        HandlerKey key;
        Handler handler;
    };

    // The picker of this run, per engine.
    struct Statics {
        Ref<ColorPicker> instance;
    };

    std::vector<Entry> m_onColorPickedEvent;
    bool m_pickColor = false;
    bool _reportedNoImage = false;
};

}  // namespace blush
