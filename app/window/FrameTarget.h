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
// Needs a current GL context from Create to Destroy.
class FrameTarget {
public:
    FrameTarget() = default;
    ~FrameTarget();
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;

    // False, with the reason in `error`, when the driver refuses the framebuffer.
    bool Create(int width, int height, std::string& error);
    void Destroy();

    std::uint32_t Framebuffer() const { return _framebuffer; }
    int Width() const { return _width; }
    int Height() const { return _height; }

    // Copies the frame onto the window's framebuffer (width x height pixels), as large as fits
    // and centred, with black bars.
    void PresentTo(int width, int height) const;
    // The frame's pixels, rows from the bottom, opaque.
    std::vector<Color32> Read() const;

private:
    std::uint32_t _framebuffer = 0;
    std::uint32_t _color = 0;
    std::uint32_t _depth = 0;
    int _width = 0;
    int _height = 0;
};

}  // namespace blush
