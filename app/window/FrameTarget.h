#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace blush {

// An offscreen frame of a fixed size: what a scripted run draws into, so its screenshot has
// exactly the size asked for whatever the window's, and keeps the last frame after the window
// swapped its buffers. The window shows it scaled to fit.
//
// The frame is drawn multisampled and resolved into a plain frame, which is what the window shows and Read returns; a driver that
// cannot multisample gets the plain frame alone, drawn into directly.
//
// Needs a current GL context from Create to Destroy.
class FrameTarget {
public:
    FrameTarget() = default;
    ~FrameTarget();
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;

    // A frame of width x height pixels drawn with `samples` per pixel (fewer when the driver
    // allows fewer; below 2: not multisampled). False, with the reason in `error`, when the
    // driver refuses even the plain framebuffer.
    bool Create(int width, int height, int samples, std::string& error);
    void Destroy();

    // The framebuffer to draw into.
    std::uint32_t Framebuffer() const { return _multisampled != 0 ? _multisampled : _resolved; }
    // The plain framebuffer that holds the frame once resolved (what Read and PresentTo copy).
    std::uint32_t ResolvedFramebuffer() const { return _resolved; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    // Samples per pixel of the drawn frame; 0 when it is drawn without multisampling.
    int Samples() const { return _samples; }

    // Resolves what was drawn into the plain frame; call once the frame is drawn, before
    // PresentTo and Read.
    void Resolve() const;
    // Copies the resolved frame onto the window's framebuffer (width x height pixels), as large
    // as fits and centred, with black bars.
    void PresentTo(int width, int height) const;
    // The resolved frame's pixels, rows from the bottom, opaque.
    std::vector<Color32> Read() const;

private:
    bool CreateMultisampled(int samples);
    void DestroyMultisampled();

    std::uint32_t _resolved = 0;
    std::uint32_t _color = 0;
    std::uint32_t _depth = 0;
    std::uint32_t _multisampled = 0;
    std::uint32_t _multisampledColor = 0;
    std::uint32_t _multisampledDepth = 0;
    int _samples = 0;
    int _width = 0;
    int _height = 0;
};

}  // namespace blush
