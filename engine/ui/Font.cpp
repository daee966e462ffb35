/*
 * Loads TrueType metrics and glyph bitmaps through stb_truetype, with fixed-width metrics when no
 * face is available. Measurements are kept in em units, so one cached glyph serves every font size
 * and callers' sizes are multiplied in at the end. Load builds a fallback font first and attaches
 * the face only once parsing has succeeded, so a failed load still returns a usable font.
 */
#include "engine/ui/Font.h"

#include <fstream>

#include "engine/core/Log.h"

#include <stb/stb_truetype.h>

namespace blush {

namespace {

constexpr float kFallbackAdvance = 0.6f;

}  // namespace

struct Font::Face {
    stbtt_fontinfo info;
};

// Defined here because destroying the face pointer needs the complete Face type.
Font::~Font() = default;

std::unique_ptr<Font> Font::Fallback() {
    // The constructor is private, which rules out make_unique.
    return std::unique_ptr<Font>(new Font());
}

std::unique_ptr<Font> Font::Load(const std::filesystem::path& file, Logger& log) {
    std::unique_ptr<Font> font = Fallback();
    font->SetName(file.stem().string());
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        log.Error("Font file \"" + file.string() + "\" cannot be read; using fixed-width metrics");
        return font;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff length = in.tellg();
    in.seekg(0, std::ios::beg);
    if (length > 0) {
        font->_data.resize(static_cast<std::size_t>(length));
        in.read(reinterpret_cast<char*>(font->_data.data()), length);
        // A partial read is discarded whole, so the font ends up as a fallback.
        if (!in)
            font->_data.clear();
    }
    auto face = std::make_unique<Face>();
    const int offset = stbtt_GetFontOffsetForIndex(font->_data.data(), 0);
    if (font->_data.size() < 12 || offset < 0 ||
        !stbtt_InitFont(&face->info, font->_data.data(), offset)) {
        log.Error("Font file \"" + file.string() +
                  "\" is not a TrueType font; using fixed-width metrics");
        font->_data.clear();
        return font;
    }
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&face->info, &ascent, &descent, &lineGap);
    // For a font with 1000 units per em the scale is 0.001, so an ascent of 800 units is stored as
    // 0.8.
    font->_emScale = stbtt_ScaleForMappingEmToPixels(&face->info, 1.0f);
    font->_ascent = static_cast<float>(ascent) * font->_emScale;
    font->_descent = static_cast<float>(descent) * font->_emScale;
    font->_lineGap = static_cast<float>(lineGap) * font->_emScale;
    // The stb info points into the font's data buffer, so that buffer must not be resized or
    // cleared while the face exists.
    font->_face = std::move(face);
    return font;
}

// Fills the cache on first use, even from const methods, so concurrent calls on one font need
// outside locking. The returned reference survives later insertions, as unordered_map does not
// move its elements.
const Font::Glyph& Font::Find(char32_t codepoint) const {
    const auto found = _glyphs.find(codepoint);
    if (found != _glyphs.end())
        return found->second;
    // These defaults are the fallback font's metrics; with a face, index, advance and box are all
    // replaced.
    Glyph glyph{0, kFallbackAdvance, Rect{0.05f, 0.0f, 0.5f, 0.7f}};
    if (codepoint == U' ' || codepoint == U'\t' || codepoint == U'\n')
        glyph.box = Rect{};
    if (_face) {
        const stbtt_fontinfo& info = _face->info;
        glyph.index = stbtt_FindGlyphIndex(&info, static_cast<int>(codepoint));
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&info, glyph.index, &advance, &bearing);
        glyph.advance = static_cast<float>(advance) * _emScale;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        if (stbtt_IsGlyphEmpty(&info, glyph.index) ||
            !stbtt_GetGlyphBox(&info, glyph.index, &x0, &y0, &x1, &y1)) {
            glyph.box = Rect{};
        } else {
            glyph.box = Rect::MinMaxRect(
                static_cast<float>(x0) * _emScale, static_cast<float>(y0) * _emScale,
                static_cast<float>(x1) * _emScale, static_cast<float>(y1) * _emScale);
        }
    }
    return _glyphs.emplace(codepoint, glyph).first->second;
}

float Font::Advance(char32_t codepoint, float size) const {
    return Find(codepoint).advance * size;
}

float Font::Kerning(char32_t left, char32_t right, float size) const {
    if (!_face)
        return 0.0f;
    // Kerning comes in font units: -80 at scale 0.001 and size 20 gives -1.6 pixels.
    const int kern = stbtt_GetGlyphKernAdvance(&_face->info, Find(left).index, Find(right).index);
    return static_cast<float>(kern) * _emScale * size;
}

Rect Font::GlyphBox(char32_t codepoint, float size) const {
    const Rect box = Find(codepoint).box;
    return Rect{box.x * size, box.y * size, box.width * size, box.height * size};
}

bool Font::HasGlyph(char32_t codepoint) const {
    if (!_face)
        return codepoint >= 32 && codepoint < 127;
    return Find(codepoint).index != 0;
}

GlyphBitmap Font::Rasterize(char32_t codepoint, float size) const {
    GlyphBitmap bitmap;
    if (!_face || size <= 0.0f)
        return bitmap;
    const Glyph& glyph = Find(codepoint);
    if (glyph.box.width <= 0.0f)
        return bitmap;
    const float scale = _emScale * size;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&_face->info, glyph.index, scale, scale, &x0, &y0, &x1, &y1);
    bitmap.width = x1 - x0;
    bitmap.height = y1 - y0;
    // Returns a fresh bitmap because width and height have already been written to this one.
    if (bitmap.width <= 0 || bitmap.height <= 0)
        return GlyphBitmap{};
    bitmap.left = x0;
    // stb's bitmap box has y pointing down, so a top edge at -14 becomes 14 above the baseline.
    bitmap.top = -y0;
    bitmap.pixels.assign(
        static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height), 0);
    // The stride equals the width: rows are packed without padding.
    stbtt_MakeGlyphBitmap(&_face->info, bitmap.pixels.data(), bitmap.width, bitmap.height,
                          bitmap.width, scale, scale, glyph.index);
    return bitmap;
}

}  // namespace blush
