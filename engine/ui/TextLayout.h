#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextMarkup.h"

namespace blush {

class Font;

// Whether lines wider than the rect wrap at spaces (or within a word too long for a line).
enum class HorizontalWrapMode { Wrap, Overflow };
// Whether lines that do not fully fit under the rect are dropped.
enum class VerticalWrapMode { Truncate, Overflow };

template <>
struct EnumNames<HorizontalWrapMode> {
    static constexpr EnumName kNames[] = {{0, "Wrap"}, {1, "Overflow"}};
};
template <>
struct EnumNames<VerticalWrapMode> {
    static constexpr EnumName kNames[] = {{0, "Truncate"}, {1, "Overflow"}};
};

// How a text is set: its size (em size in rect units), baseline-to-baseline multiplier,
// placement in the rect and wrapping.
struct TextSettings {
    float fontSize = 14.0f;
    float lineSpacing = 1.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;

    bool operator==(const TextSettings&) const = default;
};

// One laid-out character, in the local space of the text's rect (y up). The window draws the
// glyph's bitmap (Font::Rasterize at the layout's font size) into `quad`.
struct GlyphQuad {
    char32_t codepoint = 0;
    // The ink box; empty for blanks.
    Rect quad;
    // The character's cell: its advance wide, from its line's descent to its ascent.
    Rect cell;
    int line = 0;
    // Index into the text's links, or -1.
    int link = -1;
    // Index of the character in the shown text.
    int index = 0;
    Color color;
};

// Lines, line breaks and glyph positions of a text with a font's real metrics. A block of n
// lines is ascent - descent + (n - 1) x line height x line spacing high; the first baseline
// lies one ascent below its top.
class TextLayout {
public:
    // Lays out `text` in `rect`; glyphs take `color` unless a colour span says otherwise.
    static TextLayout Build(const Font& font, const TextMarkup::Parsed& text,
                            const TextSettings& settings, const Rect& rect, const Color& color);

    // The width of the widest line when only explicit line breaks count.
    static float MeasureWidth(const Font& font, std::u32string_view text, float fontSize);
    // The height of the whole text wrapped to `width` (not wrapped when the settings overflow).
    static float MeasureHeight(const Font& font, std::u32string_view text,
                               const TextSettings& settings, float width);

    const std::vector<GlyphQuad>& Glyphs() const { return _glyphs; }
    int LineCount() const { return _lineCount; }
    float FontSize() const { return _fontSize; }
    // Width of the widest shown line and height of the shown block.
    Vector2 Size() const { return _size; }
    // Whether everything fits the rect: no line dropped or wider than the rect, no word split.
    bool Fits() const { return _fits; }

private:
    struct Line {
        int begin;
        int end;
        float width;
    };
    static std::vector<Line> BreakLines(const Font& font, std::u32string_view text, float fontSize,
                                        bool wrap, float maxWidth, bool& splitWord);
    static float BlockHeight(const Font& font, const TextSettings& settings, int lines);

    std::vector<GlyphQuad> _glyphs;
    int _lineCount = 0;
    float _fontSize = 0.0f;
    Vector2 _size;
    bool _fits = true;
};

}  // namespace blush
