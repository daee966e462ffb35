#include "ui/pixel/ScreenPointPixel.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/math/TextForm.h"
#include "engine/render/NativePluginEvents.h"
#include "ui/pixel/ScreenPointPixelPlugin.h"

namespace blush {

void ScreenPointPixel::Awake() {
    Engine& engine = Engine::Current();
    width = engine.ScreenInfo().Width();
    height = engine.ScreenInfo().Height();
    screenData.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    ScreenPointPixelPlugin::Current().InitScreenPointPixel(screenData.data(), 0, 0, width, height);
    _pinned = true;
    if (!rawImageColor)
        engine.Log().Warning("ScreenPointPixel: no rawImageColor; the sampled colour is only logged", this);
}

void ScreenPointPixel::OnEnable() {
    if (_pinned) StartCoroutine(Sample());
}

void ScreenPointPixel::OnDisable() {
    // The plug-in may still write into screenData (an event issued this frame runs when the
    // frame is drawn), so the buffer stays where it is until OnDestroy.
}

void ScreenPointPixel::OnDestroy() {
    if (!_pinned) return;
    ScreenPointPixelPlugin& plugin = ScreenPointPixelPlugin::Current();
    plugin.UpdateScreenPointPixelBufferPointer(nullptr);
    plugin.UpdateScreenPointPixelSize(0, 0);
    _pinned = false;
    screenData.clear();
    screenData.shrink_to_fit();
}

Routine ScreenPointPixel::Sample() {
    for (;;) {
        SampleOnce();
        co_await NextFrame{};
    }
}

void ScreenPointPixel::SampleOnce() {
    Engine& engine = Engine::Current();
    const Input& input = engine.InputState();
    if (input.TouchCount() < 1 || screenData.size() < 4) return;
    const Touch touch = input.GetTouch(0);
    ScreenPointPixelPlugin& plugin = ScreenPointPixelPlugin::Current();
    plugin.UpdateScreenPointPixelCoordinate(static_cast<int>(std::floor(touch.position.x)),
                                            static_cast<int>(std::floor(touch.position.y)));
    plugin.UpdateScreenPointPixelSize(1, 1);
    NativePluginEvents::Of(engine).Issue(plugin.GetRenderEventScreenPointPixelFunc(), kReadPixelEvent);
    // No lock: the plug-in may be writing these bytes on the render thread; a pixel that mixes
    // two reads is shown for one frame at worst.
    const Color32 sampled{screenData[0], screenData[1], screenData[2], screenData[3]};
    if (rawImageColor) rawImageColor->color = sampled.ToColor();
    engine.Log().Info(ToText(sampled), this);
}

void ScreenPointPixel::Reflect(Fields& fields) {
    fields.Field("width", width);
    fields.Field("height", height);
    fields.Field("rawImageColor", rawImageColor);
}

}  // namespace blush
