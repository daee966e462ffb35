#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/math/Rect.h"

namespace blush {

class Font;
struct RenderStats;

// Glyph bitmaps of the engine's fonts (Font::Rasterize), packed in rows into one
// single-channel texture. A glyph is rasterised the first time it is drawn at a size (sizes
// are kept to a quarter pixel), and the rows added since the last draw are uploaded in one
// piece before the next draw (Flush). When the atlas is full it starts afresh at the next
// frame; glyphs that do not fit until then are not drawn.
//
// Needs a current GL context from Init to Shutdown.
class GlyphAtlas {
public:
    static constexpr int kSize = 1024;

    // Where a glyph's bitmap lies: its texture coordinates and its box relative to the pen
    // position on the baseline, in pixels, y up. `width` 0 for glyphs without ink.
    struct Glyph {
        Rect uv;
        float left = 0.0f;
        float bottom = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
    };

    GlyphAtlas() = default;
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    void Init();
    void Shutdown();
    // Starts a new frame: empties the atlas when it ran full.
    void BeginFrame();

    // The glyph of `font` at an em size of `pixelSize`, rasterised first when it is new.
    Glyph Find(const Font& font, char32_t codepoint, float pixelSize, RenderStats& stats);
    // Uploads what was rasterised since the last flush.
    void Flush();

    std::uint32_t Texture() const { return _texture; }
    // Glyphs currently kept.
    std::size_t Size() const { return _glyphs.size(); }

    // Quarter pixels of an em size, the unit glyphs are kept by.
    static int Quantise(float pixelSize);

private:
    struct Key {
        std::uint64_t font;
        std::uint32_t codepoint;
        int quarterPixels;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };

    void Clear();

    std::uint32_t _texture = 0;
    std::vector<std::uint8_t> _pixels;
    std::unordered_map<Key, Glyph, KeyHash> _glyphs;
    int _penX = 1;
    int _penY = 1;
    int _rowHeight = 0;
    int _dirtyBegin = kSize;  // rows [begin, end) to upload
    int _dirtyEnd = 0;
    bool _full = false;
};

}  // namespace blush
