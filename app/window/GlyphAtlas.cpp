/*
 * Packs glyphs into a CPU copy of the atlas with a pen that moves along rows, and sends the
 * changed rows to the texture in one upload. Find looks a glyph up by font, character and
 * quarter-pixel size; on a miss it rasterises the glyph, copies it in and widens the dirty range.
 * Flush has to run between Find and the draw that samples the texture. When the height runs out,
 * packing stops until BeginFrame clears the atlas, so coordinates handed out earlier in the frame
 * stay valid.
 */
#include "app/window/GlyphAtlas.h"

#include <GL/glcorearb.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "app/window/RenderStats.h"
#include "engine/ui/Font.h"

namespace blush {

namespace {

// Empty texels kept around each glyph so bilinear samples never reach a neighbour.
constexpr int kPadding = 1;

}  // namespace

std::size_t GlyphAtlas::KeyHash::operator()(const Key& key) const {
    std::size_t hash = std::hash<std::uint64_t>{}(key.font);
    hash = hash * 1'000'003u ^ std::hash<std::uint32_t>{}(key.codepoint);
    return hash * 1'000'003u ^ std::hash<int>{}(key.quarterPixels);
}

int GlyphAtlas::Quantise(float pixelSize) {
    if (!(pixelSize > 0.0f))
        return 0;
    return static_cast<int>(std::lround(std::min(pixelSize, 2048.0f) * 4.0f));
}

void GlyphAtlas::Init() {
    _pixels.assign(static_cast<std::size_t>(kSize) * kSize, 0);
    glGenTextures(1, &_texture);
    glBindTexture(GL_TEXTURE_2D, _texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kSize, kSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 _pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    Clear();
    // The texture was made from the empty texels just now.
    _dirtyBegin = kSize;
    _dirtyEnd = 0;
}

void GlyphAtlas::Shutdown() {
    if (_texture != 0)
        glDeleteTextures(1, &_texture);
    _texture = 0;
    _glyphs.clear();
    _pixels.clear();
}

void GlyphAtlas::Clear() {
    std::fill(_pixels.begin(), _pixels.end(), std::uint8_t{0});
    _glyphs.clear();
    _penX = _penY = kPadding;
    _rowHeight = 0;
    // Marks the whole texture for upload, so the old glyphs' texels disappear from the GPU as
    // well.
    _dirtyBegin = 0;
    _dirtyEnd = kSize;
    _full = false;
}

void GlyphAtlas::BeginFrame() {
    if (_full)
        Clear();
}

GlyphAtlas::Glyph GlyphAtlas::Find(const Font& font, char32_t codepoint, float pixelSize,
                                   RenderStats& stats) {
    const int quarters = Quantise(pixelSize);
    const Key key{font.InstanceId(), static_cast<std::uint32_t>(codepoint), quarters};
    if (auto found = _glyphs.find(key); found != _glyphs.end())
        return found->second;
    // Nothing is stored for a refused glyph, so it is tried again once the atlas has been cleared.
    if (_full || quarters == 0 || _pixels.empty())
        return {};

    // Rasterises at the rounded size, so the result does not depend on which of the sizes sharing
    // the key came first.
    const GlyphBitmap bitmap = font.Rasterize(codepoint, static_cast<float>(quarters) / 4.0f);
    ++stats.glyphsRasterised;
    Glyph glyph;
    if (bitmap.width > 0 && bitmap.height > 0) {
        if (bitmap.width + 2 * kPadding > kSize || bitmap.height + 2 * kPadding > kSize)
            return {};
        // With the pen at 1000, a glyph 30 wide needs 1000 + 30 + 1 = 1031 texels, more than 1024,
        // and opens a new row above the tallest glyph of this one.
        if (_penX + bitmap.width + kPadding > kSize) {
            _penX = kPadding;
            _penY += _rowHeight + kPadding;
            _rowHeight = 0;
        }
        if (_penY + bitmap.height + kPadding > kSize) {
            _full = true;
            return {};
        }
        for (int row = 0; row < bitmap.height; ++row) {
            // Bitmap rows run from the top; atlas rows from the bottom, as GL reads them.
            const int atlasRow = _penY + bitmap.height - 1 - row;
            std::copy_n(&bitmap.pixels[static_cast<std::size_t>(row) * bitmap.width], bitmap.width,
                        &_pixels[static_cast<std::size_t>(atlasRow) * kSize + _penX]);
        }
        const float size = static_cast<float>(kSize);
        glyph.uv = Rect{static_cast<float>(_penX) / size, static_cast<float>(_penY) / size,
                        static_cast<float>(bitmap.width) / size,
                        static_cast<float>(bitmap.height) / size};
        glyph.left = static_cast<float>(bitmap.left);
        // A bitmap with top 10 and height 13 ends at -3, three pixels below the baseline.
        glyph.bottom = static_cast<float>(bitmap.top - bitmap.height);
        glyph.width = static_cast<float>(bitmap.width);
        glyph.height = static_cast<float>(bitmap.height);
        _dirtyBegin = std::min(_dirtyBegin, _penY);
        _dirtyEnd = std::max(_dirtyEnd, _penY + bitmap.height);
        _penX += bitmap.width + kPadding;
        _rowHeight = std::max(_rowHeight, bitmap.height);
    }
    // Glyphs without ink are stored too, so a space is not rasterised again.
    _glyphs.emplace(key, glyph);
    return glyph;
}

void GlyphAtlas::Flush() {
    if (_dirtyEnd <= _dirtyBegin || _texture == 0)
        return;
    glBindTexture(GL_TEXTURE_2D, _texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, _dirtyBegin, kSize, _dirtyEnd - _dirtyBegin, GL_RED,
                    GL_UNSIGNED_BYTE, &_pixels[static_cast<std::size_t>(_dirtyBegin) * kSize]);
    // An inverted range means nothing to upload and lets min and max in Find start afresh.
    _dirtyBegin = kSize;
    _dirtyEnd = 0;
}

}  // namespace blush
