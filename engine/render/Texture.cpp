/*
 * Holds a CPU grid of texels and turns coordinates into reads of it. Sizes are bounded before the
 * texel list is allocated, so width and height are at least 1 and the index arithmetic has an edge
 * to clamp to and a non-zero divisor. A sample is first brought into a small range, then scaled to
 * texel units, and finally each texel index is wrapped or clamped on its own.
 */
#include "engine/render/Texture.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"

namespace blush {

namespace {

int CheckedSize(int size, const char* what) {
    if (size >= 1 && size <= Texture::kMaxSize)
        return size;
    const int clamped = size < 1 ? 1 : Texture::kMaxSize;
    Engine::Current().Log().Error("A texture " + std::string(what) + " must be 1 to " +
                                  std::to_string(Texture::kMaxSize) + " texels, got " +
                                  std::to_string(size) + "; using " + std::to_string(clamped));
    return clamped;
}

Color Lerp(const Color& a, const Color& b, float t) {
    return Color::LerpUnclamped(a, b, t);
}

}  // namespace

Texture::Texture(int width, int height) {
    Reinitialize(width, height);
}

void Texture::Reinitialize(int width, int height) {
    _width = CheckedSize(width, "width");
    _height = CheckedSize(height, "height");
    _pixels.assign(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height), Color32{});
}

std::size_t Texture::ClampedIndex(int x, int y) const {
    const int cx = x < 0 ? 0 : (x >= _width ? _width - 1 : x);
    const int cy = y < 0 ? 0 : (y >= _height ? _height - 1 : y);
    return static_cast<std::size_t>(cy) * static_cast<std::size_t>(_width) +
           static_cast<std::size_t>(cx);
}

int Texture::WrapTexel(int coordinate, int size) const {
    if (_wrapMode == TextureWrapMode::Clamp) {
        return coordinate < 0 ? 0 : (coordinate >= size ? size - 1 : coordinate);
    }
    // The remainder keeps the sign of the coordinate, so -1 % 4 is -1 and needs the size added to
    // become 3.
    const int wrapped = coordinate % size;
    return wrapped < 0 ? wrapped + size : wrapped;
}

Color Texture::SampleWith(float u, float v, FilterMode filter) const {
    if (!std::isfinite(u) || !std::isfinite(v))
        return Color::Clear;
    // Far outside 0..1 the texel index would overflow an int; tiling makes only the fraction
    // matter and clamping only the side.
    const auto bring = [this](float t) {
        if (_wrapMode == TextureWrapMode::Repeat)
            return t - std::floor(t);
        // One whole texture of slack on either side still reads the edge texel after WrapTexel.
        return t < -1.0f ? -1.0f : (t > 2.0f ? 2.0f : t);
    };
    // The half texel puts centres on whole numbers: with width 4, u = 0.375 gives exactly 1.
    const float x = bring(u) * static_cast<float>(_width) - 0.5f;
    const float y = bring(v) * static_cast<float>(_height) - 0.5f;
    const auto texel = [this](int tx, int ty) {
        const std::size_t index =
            static_cast<std::size_t>(WrapTexel(ty, _height)) * static_cast<std::size_t>(_width) +
            static_cast<std::size_t>(WrapTexel(tx, _width));
        return _pixels[index].ToColor();
    };
    if (filter == FilterMode::Point) {
        return texel(static_cast<int>(std::floor(x + 0.5f)),
                     static_cast<int>(std::floor(y + 0.5f)));
    }
    const float fx = std::floor(x), fy = std::floor(y);
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    // These are the blend weights. With width 4, u = 0.5 gives x = 1.5, an even mix of texels 1
    // and 2.
    const float tx = x - fx, ty = y - fy;
    const Color bottom = Lerp(texel(x0, y0), texel(x0 + 1, y0), tx);
    const Color top = Lerp(texel(x0, y0 + 1), texel(x0 + 1, y0 + 1), tx);
    return Lerp(bottom, top, ty);
}

}  // namespace blush
