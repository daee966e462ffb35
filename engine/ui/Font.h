#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/math/Rect.h"

namespace blush {

class Logger;

// A coverage bitmap of one glyph: rows from the top, one byte per pixel (0 empty, 255 full).
// (left, top) is the offset of its upper-left corner from the pen position on the baseline,
// y up.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    std::vector<std::uint8_t> pixels;
};

// The metrics of a TrueType font, read with stb_truetype. Sizes are em sizes in pixels (a
// font size of 20 makes the em square 20 units high). A font whose file is missing or not a
// font has fixed-width fallback metrics (advance 0.6 em, ascent 0.8 em, descent 0.2 em) so
// text still lays out; IsFallback() tells.
class Font final : public Asset {
public:
    ~Font() override;

    // Reads a font file; on failure logs one error line naming the file and returns a
    // fallback font.
    static std::unique_ptr<Font> Load(const std::filesystem::path& file, Logger& log);
    static std::unique_ptr<Font> Fallback();

    bool IsFallback() const { return _face == nullptr; }

    // Above the baseline (positive) and below it (negative), for a font size.
    float Ascent(float size) const { return _ascent * size; }
    float Descent(float size) const { return _descent * size; }
    // Baseline to baseline: ascent - descent + line gap.
    float LineHeight(float size) const { return (_ascent - _descent + _lineGap) * size; }
    // How far the pen moves after the character.
    float Advance(char32_t codepoint, float size) const;
    // The extra advance between two characters (usually negative), from the kerning table.
    float Kerning(char32_t left, char32_t right, float size) const;
    // The ink box relative to the pen position on the baseline, y up; empty for blanks.
    Rect GlyphBox(char32_t codepoint, float size) const;
    bool HasGlyph(char32_t codepoint) const;

    // The glyph drawn at a font size (empty for blanks and for the fallback font).
    GlyphBitmap Rasterize(char32_t codepoint, float size) const;

private:
    struct Face;
    struct Glyph {
        int index;
        float advance;  // em units
        Rect box;       // em units
    };

    Font() = default;
    const Glyph& Find(char32_t codepoint) const;

    std::vector<std::uint8_t> _data;
    std::unique_ptr<Face> _face;
    float _emScale = 0.0f;  // em units per font unit
    float _ascent = 0.8f;
    float _descent = -0.2f;
    float _lineGap = 0.0f;
    mutable std::unordered_map<char32_t, Glyph> _glyphs;
};

}  // namespace blush
