#pragma once

namespace blush {

// The size of the screen the game draws to, in pixels. The headless host is portrait 720x1280
// unless told otherwise; the window reports its own size.
class Screen {
public:
    int Width() const { return _width; }
    int Height() const { return _height; }
    float Dpi() const { return _dpi; }
    // Sizes below 1 are taken as 1.
    void SetSize(int width, int height) {
        _width = width < 1 ? 1 : width;
        _height = height < 1 ? 1 : height;
    }
    void SetDpi(float dpi) { _dpi = dpi > 0.0f ? dpi : 96.0f; }

private:
    int _width = 720;
    int _height = 1280;
    float _dpi = 326.0f;
};

}  // namespace blush
