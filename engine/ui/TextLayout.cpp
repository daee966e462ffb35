/*
 * Breaks text into lines, measures them and places a quad for each character. Build calls
 * BreakLines, drops lines that do not fit when truncating, records the size and whether everything
 * fitted, then walks the remaining lines with a pen. Lines are half-open index ranges into the
 * text without tags, the same indices that colour spans and links use. The measuring functions
 * share BreakLines and BlockHeight with Build, so their answers agree with the layout.
 */
#include "engine/ui/TextLayout.h"

#include "engine/ui/Font.h"

namespace blush {

namespace {

// Slack for float rounding, so that text in a rect of exactly its measured size still fits.
constexpr float kTolerance = 1e-3f;

bool IsBlank(char32_t c) {
    return c == U' ' || c == U'\t';
}

// The pen width of text[begin, end) without its trailing blanks.
float MeasureRange(const Font& font, std::u32string_view text, int begin, int end, float size) {
    // Blanks at the end do not count, which keeps right-aligned and centred lines visually true; a
    // range of blanks alone has width 0. Leading blanks do count.
    while (end > begin && IsBlank(text[static_cast<std::size_t>(end - 1)]))
        --end;
    float width = 0.0f;
    for (int i = begin; i < end; ++i) {
        const char32_t c = text[static_cast<std::size_t>(i)];
        if (i > begin)
            width += font.Kerning(text[static_cast<std::size_t>(i - 1)], c, size);
        width += font.Advance(c, size);
    }
    return width;
}

}  // namespace

// Fills each line greedily. With advances of 10, no kerning and a width of 45, "ab cde fg"
// overflows at d (50), goes back to the blank and yields "ab"; it overflows again at f and yields
// "cde", then "fg". The blank at a wrap and the newline at an explicit break belong to no line.
std::vector<TextLayout::Line> TextLayout::BreakLines(const Font& font, std::u32string_view text,
                                                     float fontSize, bool wrap, float maxWidth,
                                                     bool& splitWord) {
    std::vector<Line> lines;
    splitWord = false;
    const int count = static_cast<int>(text.size());
    int lineStart = 0;
    int lastBlank = -1;
    float pen = 0.0f;
    const auto push = [&](int begin, int end) {
        lines.push_back({begin, end, MeasureRange(font, text, begin, end, fontSize)});
    };
    for (int i = 0; i < count; ++i) {
        const char32_t c = text[static_cast<std::size_t>(i)];
        if (c == U'\n') {
            push(lineStart, i);
            lineStart = i + 1;
            lastBlank = -1;
            pen = 0.0f;
            continue;
        }
        const float kern =
            i > lineStart ? font.Kerning(text[static_cast<std::size_t>(i - 1)], c, fontSize) : 0.0f;
        const float advance = font.Advance(c, fontSize);
        // Blanks never cause a wrap and may hang over the edge. Requiring a character already on
        // the line gives each line at least one, even when a single glyph is wider than the rect.
        if (wrap && !IsBlank(c) && i > lineStart && pen + kern + advance > maxWidth + kTolerance) {
            if (lastBlank >= lineStart) {
                push(lineStart, lastBlank);
                lineStart = lastBlank + 1;
                // The characters after the blank move to the new line, so their width is measured
                // afresh.
                pen = MeasureRange(font, text, lineStart, i, fontSize);
                // The word so far may itself be too long; it is split below on a later character.
                if (pen + advance > maxWidth + kTolerance && i > lineStart) {
                    push(lineStart, i);
                    lineStart = i;
                    pen = 0.0f;
                    splitWord = true;
                }
            } else {
                push(lineStart, i);
                lineStart = i;
                pen = 0.0f;
                // Reports a break inside a word, which Build counts as not fitting; best fit then
                // prefers a smaller size.
                splitWord = true;
            }
            // The remembered blank is now behind the line start and must not be used again.
            lastBlank = -1;
            // Kerning is looked up again because this character may now start the line, where no
            // pair applies.
            pen += (i > lineStart ? font.Kerning(text[static_cast<std::size_t>(i - 1)], c, fontSize)
                                  : 0.0f) +
                   advance;
        } else {
            pen += kern + advance;
        }
        if (IsBlank(c))
            lastBlank = i;
    }
    // Runs even when nothing is left, so empty text gives one empty line and a final newline adds
    // one.
    push(lineStart, count);
    return lines;
}

float TextLayout::BlockHeight(const Font& font, const TextSettings& settings, int lines) {
    if (lines <= 0)
        return 0.0f;
    const float size = settings.fontSize;
    // Descent is at or below zero, so subtracting it adds to the height. With ascent 12, descent
    // -3, line height 18 and spacing 1, three lines take 15 + 2 * 18 = 51; spacing has no effect
    // on a single line.
    return font.Ascent(size) - font.Descent(size) +
           static_cast<float>(lines - 1) * font.LineHeight(size) * settings.lineSpacing;
}

float TextLayout::MeasureWidth(const Font& font, std::u32string_view text, float fontSize) {
    bool split = false;
    float widest = 0.0f;
    for (const Line& line : BreakLines(font, text, fontSize, false, 0.0f, split)) {
        widest = Mathf::Max(widest, line.width);
    }
    return widest;
}

float TextLayout::MeasureHeight(const Font& font, std::u32string_view text,
                                const TextSettings& settings, float width) {
    // BreakLines would return one line here, and with it a line's height.
    if (text.empty())
        return 0.0f;
    bool split = false;
    const bool wrap = settings.horizontalOverflow == HorizontalWrapMode::Wrap;
    const auto lines = BreakLines(font, text, settings.fontSize, wrap, width, split);
    return BlockHeight(font, settings, static_cast<int>(lines.size()));
}

TextLayout TextLayout::Build(const Font& font, const TextMarkup::Parsed& text,
                             const TextSettings& settings, const Rect& rect, const Color& color) {
    TextLayout layout;
    layout._fontSize = settings.fontSize;
    if (text.text.empty() || settings.fontSize <= 0.0f)
        return layout;
    const float size = settings.fontSize;
    const bool wrap = settings.horizontalOverflow == HorizontalWrapMode::Wrap;
    bool splitWord = false;
    std::vector<Line> lines = BreakLines(font, text.text, size, wrap, rect.width, splitWord);

    int shown = static_cast<int>(lines.size());
    if (settings.verticalOverflow == VerticalWrapMode::Truncate) {
        // Drops whole lines from the bottom, possibly all of them. With the heights 51, 33 and 15
        // for three, two and one lines, a rect 40 high shows two.
        while (shown > 0 && BlockHeight(font, settings, shown) > rect.height + kTolerance)
            --shown;
    }
    float widest = 0.0f;
    for (int i = 0; i < shown; ++i)
        widest = Mathf::Max(widest, lines[static_cast<std::size_t>(i)].width);
    layout._lineCount = shown;
    layout._size = Vector2{widest, BlockHeight(font, settings, shown)};
    // Dropped lines, a split word or a line wider than the rect each count as a failure. The
    // height test catches text that is allowed to overflow downwards.
    layout._fits = shown == static_cast<int>(lines.size()) && !splitWord &&
                   widest <= rect.width + kTolerance && layout._size.y <= rect.height + kTolerance;

    const float ascent = font.Ascent(size);
    const float descent = font.Descent(size);
    const float lineAdvance = font.LineHeight(size) * settings.lineSpacing;
    const float vertical = VerticalFraction(settings.alignment);
    const float horizontal = HorizontalFraction(settings.alignment);
    // Shares out the spare height by the row. For a rect from -50 to 50 and a block 40 high the
    // top is 50 for upper, 20 for middle and -10 for lower.
    const float top = rect.YMin() + layout._size.y + (rect.height - layout._size.y) * vertical;

    for (int l = 0; l < shown; ++l) {
        const Line& line = lines[static_cast<std::size_t>(l)];
        const float baseline = top - ascent - static_cast<float>(l) * lineAdvance;
        // Each line is aligned by its own width; one wider than the rect has negative spare room
        // and sticks out on the side away from its alignment.
        float pen = rect.XMin() + (rect.width - line.width) * horizontal;
        for (int i = line.begin; i < line.end; ++i) {
            const char32_t c = text.text[static_cast<std::size_t>(i)];
            if (i > line.begin)
                pen += font.Kerning(text.text[static_cast<std::size_t>(i - 1)], c, size);
            const float advance = font.Advance(c, size);
            GlyphQuad glyph;
            glyph.codepoint = c;
            const Rect box = font.GlyphBox(c, size);
            // The quad is the glyph's box moved to the pen and baseline, while the cell spans the
            // full advance from descent to ascent and serves for hit tests.
            glyph.quad = Rect{pen + box.x, baseline + box.y, box.width, box.height};
            glyph.cell = Rect{pen, baseline + descent, advance, ascent - descent};
            glyph.line = l;
            glyph.index = i;
            glyph.color = color;
            int innermost = -1;
            for (const TextMarkup::ColorSpan& span : text.colors) {
                // Of the spans covering a character, the one that begins last wins, which is the
                // innermost when they nest. With spans 0 to 10 and 3 to 6, character 4 takes the
                // second colour and character 7 the first. On equal starts the later entry wins.
                if (i >= span.begin && i < span.end && span.begin >= innermost) {
                    innermost = span.begin;
                    glyph.color = span.color;
                }
            }
            for (std::size_t k = 0; k < text.links.size(); ++k) {
                if (i >= text.links[k].begin && i < text.links[k].end)
                    glyph.link = static_cast<int>(k);
            }
            layout._glyphs.push_back(glyph);
            pen += advance;
        }
    }
    return layout;
}

}  // namespace blush
