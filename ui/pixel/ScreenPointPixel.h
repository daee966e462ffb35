#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/RawImage.h"

namespace blush {

class Routine;

// Shows the colour of the rendered screen under the first touch on a raw image. The reading is
// done by the native plug-in "ScreenPointPixel-lib" (see ScreenPointPixelPlugin) on the
// renderer's graphics context, through the engine's plug-in render events; the component hands
// it `screenData` and reads the bytes it wrote. A read is one or more frames behind the touch:
// the event issued in a frame runs when that frame is drawn, after the component looked.
//
// The buffer keeps its address from Awake until the component is destroyed, deactivated or not:
// the plug-in may write into it at any time while it holds the address. Destruction first
// points the plug-in at no buffer and a zero size, then releases the buffer. One sampler at a
// time: the plug-in holds the buffer of the last one created.
class ScreenPointPixel final : public Component {
public:
    // The plug-in's render event that reads the rectangle.
    static constexpr int kReadPixelEvent = 1;

    // The buffer's size in pixels; replaced in Awake by the screen's current resolution.
    int width = 500;
    int height = 500;
    // width x height x 4 bytes, RGBA, shared with the plug-in; sized once in Awake and never
    // resized while the plug-in holds it.
    std::vector<std::uint8_t> screenData;
    // Shows the sampled colour; editor-set. None: the colour is only logged.
    Ref<RawImage> rawImageColor;

    // Sizes and zeroes the buffer from the screen's resolution and hands it to the plug-in with
    // the rectangle (0, 0, width, height).
    void Awake() override;
    // Starts the sampling routine: in every frame with a touch, touch 0's position (floored,
    // pixels) and a 1x1 size go to the plug-in, its read event is issued, and bytes 0 to 3 of
    // the buffer become rawImageColor's colour and a log line. Frames without a touch do nothing.
    void OnEnable() override;
    // The routine stops with the object; the buffer stays pinned.
    void OnDisable() override;
    // Points the plug-in at no buffer and a zero size, then releases the buffer.
    void OnDestroy() override;
    // "width", "height", "rawImageColor".
    void Reflect(Fields& fields) override;

    // Whether the plug-in holds screenData's address.
    bool BufferPinned() const { return _pinned; }

private:
    Routine Sample();
    void SampleOnce();

    bool _pinned = false;
};

}  // namespace blush
