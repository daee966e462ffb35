#pragma once

#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutSource.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/TextMarkup.h"

namespace blush {

class Font;

// A text drawn in its rect with a TrueType font's metrics. With rich text on, <link="id">
// marks links (LinkAt) and <color=...> colours spans; the tags are not shown. With best fit
// on, the size is the largest whole size from resizeTextMinSize to resizeTextMaxSize at
// which everything fits (the minimum when nothing does). Fields are read when the layout is
// next asked for; the layout is cached until they or the rect change.
class Text final : public Graphic, public LayoutSource {
public:
    // The largest font size a file may give (fontSize and the best-fit sizes); a larger one
    // reads as this. Glyphs are drawn at the size, so their bitmaps grow with its square.
    static constexpr int kMostFontSize = 1000;

    std::string text;
    // A font name for FontLibrary: empty for the default font.
    std::string font;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;
    bool richText = true;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    Text();

    // The font in use (the fallback one when it could not be loaded).
    const Font& GetFont() const;
    // The current layout in the rect's local space (y up, origin at the pivot).
    const TextLayout& Layout() const;
    const std::vector<GlyphQuad>& Glyphs() const { return Layout().Glyphs(); }
    // The size the text is drawn at: fontSize, or the best-fit result.
    int FontSizeUsed() const;
    // The shown text, without tags, and its links.
    const TextMarkup::Parsed& Shown() const;

    // The id of the link under a screen point (pixels, origin bottom left), or empty.
    std::string LinkAt(const Vector2& screenPoint) const;
    // The id of the link at a point of the rect's local space, or empty.
    std::string LinkAtLocalPoint(const Vector2& localPoint) const;

    // Preferred width: the widest line at fontSize with explicit breaks only; preferred
    // height: the text at fontSize wrapped to the current width.
    float PreferredWidth() const override;
    float PreferredHeight() const override;

    // The Graphic fields and "text", "font", "fontSize", "alignment", "lineSpacing", "richText",
    // "horizontalOverflow", "verticalOverflow", "resizeTextForBestFit", "resizeTextMinSize",
    // "resizeTextMaxSize".
    void Reflect(Fields& fields) override;

private:
    struct Key {
        std::string text;
        std::string font;
        bool richText;
        TextSettings settings;
        bool bestFit;
        int minSize;
        int maxSize;
        Rect rect;
        Color color;
        bool operator==(const Key&) const = default;
    };
    TextSettings Settings(float size) const;
    void Refresh() const;

    mutable Key _key;
    mutable bool _hasLayout = false;
    mutable TextMarkup::Parsed _parsed;
    mutable TextLayout _layout;
    mutable const Font* _font = nullptr;
    mutable std::string _fontName;
};

}  // namespace blush
