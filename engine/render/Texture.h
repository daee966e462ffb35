#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Reflection.h"
#include "engine/math/Color.h"

namespace blush {

// What a sample outside 0..1 reads: the edge texel, or the texture tiled.
enum class TextureWrapMode { Repeat, Clamp };
// How samples between texel centres are made: the nearest texel, or a blend of the four nearest.
enum class FilterMode { Point, Bilinear };

template <>
struct EnumNames<TextureWrapMode> {
    static constexpr EnumName kNames[] = {{0, "Repeat"}, {1, "Clamp"}};
};
template <>
struct EnumNames<FilterMode> {
    static constexpr EnumName kNames[] = {{0, "Point"}, {1, "Bilinear"}};
};

// Base of the images that materials, sprites and cameras use: a size and RGBA8 texels kept on
// the CPU, rows from the bottom up (texel (0, 0) is the bottom-left one), plus the sampler
// state and a version that the window compares to know when to upload again.
class Texture : public Asset {
public:
    static constexpr int kMaxSize = 8192;

    int Width() const { return _width; }
    int Height() const { return _height; }
    TextureWrapMode WrapMode() const { return _wrapMode; }
    void SetWrapMode(TextureWrapMode mode) { _wrapMode = mode; }
    FilterMode Filter() const { return _filterMode; }
    void SetFilter(FilterMode mode) { _filterMode = mode; }

    // Counts uploads asked for (Texture2D::Apply, a blit into a render texture, a load).
    std::uint64_t Version() const { return _version; }

    // The texels, Width() * Height() of them, row by row from the bottom. For uploading and
    // copying; ignores the readable flag.
    const std::vector<Color32>& PixelData() const { return _pixels; }

    // Samples at normalised coordinates (0, 0 = bottom-left corner, 1, 1 = top-right) with the
    // texture's filter and wrap mode; texel (x, y) has its centre at ((x + 0.5) / Width(),
    // (y + 0.5) / Height()).
    Color Sample(float u, float v) const { return SampleWith(u, v, _filterMode); }

protected:
    // Sizes outside 1..kMaxSize are logged and clamped; every texel starts transparent black.
    Texture(int width, int height);
    // Makes the texture width x height of transparent black texels (sizes as above).
    void Reinitialize(int width, int height);
    void MarkUploaded() { ++_version; }
    // Index of a texel, with x and y clamped to the texture.
    std::size_t ClampedIndex(int x, int y) const;
    // Sample with a chosen filter.
    Color SampleWith(float u, float v, FilterMode filter) const;

    std::vector<Color32> _pixels;

private:
    int WrapTexel(int coordinate, int size) const;

    int _width = 1;
    int _height = 1;
    TextureWrapMode _wrapMode = TextureWrapMode::Repeat;
    FilterMode _filterMode = FilterMode::Bilinear;
    std::uint64_t _version = 1;
};

}  // namespace blush
