#include "engine/ui/Text.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Font.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/RectTransform.h"

namespace blush {

Text::Text() {
    color = Color{0.196f, 0.196f, 0.196f, 1.0f};
}

const Font& Text::GetFont() const {
    // The null check matters for the default font: its empty name equals the initial cached name,
    // so the name test alone would never start the first lookup.
    if (!_font || _fontName != font) {
        _font = &FontLibrary::Of(Engine::Current()).Get(font);
        _fontName = font;
    }
    return *_font;
}

TextSettings Text::Settings(float size) const {
    TextSettings settings;
    settings.fontSize = size;
    settings.lineSpacing = lineSpacing;
    settings.alignment = alignment;
    settings.horizontalOverflow = horizontalOverflow;
    settings.verticalOverflow = verticalOverflow;
    return settings;
}

void Text::Refresh() const {
    const RectTransform* rectTransform = GetRectTransform();
    // Everything the result depends on has to be in this key, or a change to it would leave a
    // stale layout. Colour belongs here because it is written into each glyph.
    Key key{text,
            font,
            richText,
            Settings(static_cast<float>(fontSize)),
            resizeTextForBestFit,
            resizeTextMinSize,
            resizeTextMaxSize,
            rectTransform ? rectTransform->GetRect() : Rect{},
            color};
    if (_hasLayout && key == _key)
        return;
    // Must be worked out before the new key replaces the old one.
    const bool sameText = _hasLayout && key.text == _key.text && key.richText == _key.richText;
    _key = std::move(key);
    _hasLayout = true;
    if (!sameText)
        _parsed = TextMarkup::Parse(text, richText);
    const Font& face = GetFont();
    const Rect& rect = _key.rect;
    if (!resizeTextForBestFit) {
        _layout =
            TextLayout::Build(face, _parsed, Settings(static_cast<float>(fontSize)), rect, color);
        return;
    }
    // Whether the text fits grows no better with size, so the largest fitting size is found by
    // bisection.
    int low = Mathf::Min(resizeTextMinSize, resizeTextMaxSize);
    // Taking the minimum and maximum lets the two limits be given in either order.
    int high = Mathf::Max(resizeTextMinSize, resizeTextMaxSize);
    _layout = TextLayout::Build(face, _parsed, Settings(static_cast<float>(low)), rect, color);
    // When even the smallest size does not fit, its layout is kept as the result.
    if (!_layout.Fits())
        return;
    while (low < high) {
        // Rounds up so that each step shrinks the range: between 10 and 11 it tries 11, where
        // rounding down would try 10 forever. From 10 to 40 the first try is 25; if that fits, the
        // next is 33. The layout kept is that of low, the largest size known to fit.
        const int middle = low + (high - low + 1) / 2;
        TextLayout candidate =
            TextLayout::Build(face, _parsed, Settings(static_cast<float>(middle)), rect, color);
        if (candidate.Fits()) {
            low = middle;
            _layout = std::move(candidate);
        } else {
            high = middle - 1;
        }
    }
    if (_layout.FontSize() != static_cast<float>(low)) {
        _layout = TextLayout::Build(face, _parsed, Settings(static_cast<float>(low)), rect, color);
    }
}

const TextLayout& Text::Layout() const {
    Refresh();
    return _layout;
}

int Text::FontSizeUsed() const {
    return static_cast<int>(Layout().FontSize());
}

const TextMarkup::Parsed& Text::Shown() const {
    Refresh();
    return _parsed;
}

std::string Text::LinkAtLocalPoint(const Vector2& localPoint) const {
    // Asking for the layout first also refreshes the parsed links that the glyphs index into.
    const TextLayout& layout = Layout();
    for (const GlyphQuad& glyph : layout.Glyphs()) {
        // Tests the cell, not the drawn quad, so gaps around a letter's shape and blanks inside a
        // link count as hits. Truncated lines have no glyphs and cannot be hit.
        if (glyph.link >= 0 && glyph.cell.Contains(localPoint)) {
            return _parsed.links[static_cast<std::size_t>(glyph.link)].id;
        }
    }
    return {};
}

std::string Text::LinkAt(const Vector2& screenPoint) const {
    const RectTransform* rectTransform = GetRectTransform();
    Vector2 local;
    if (!rectTransform || !rectTransform->ScreenPointToLocalPoint(screenPoint, local))
        return {};
    return LinkAtLocalPoint(local);
}

float Text::PreferredWidth() const {
    // Uses fontSize even with best fit on, so the wish does not depend on the rect's current size.
    return TextLayout::MeasureWidth(GetFont(), Shown().text, static_cast<float>(fontSize));
}

float Text::PreferredHeight() const {
    const RectTransform* rectTransform = GetRectTransform();
    // The height follows from the current width, so the width has to be settled first.
    const float width = rectTransform ? rectTransform->GetRect().width : 0.0f;
    return TextLayout::MeasureHeight(GetFont(), Shown().text,
                                     Settings(static_cast<float>(fontSize)), width);
}

void Text::Reflect(Fields& fields) {
    Graphic::Reflect(fields);
    fields.Field("text", text);
    fields.Field("font", font);
    fields.Count("fontSize", fontSize, {0, kMostFontSize});
    fields.Field("alignment", alignment);
    fields.Field("lineSpacing", lineSpacing);
    fields.Field("richText", richText);
    fields.Field("horizontalOverflow", horizontalOverflow);
    fields.Field("verticalOverflow", verticalOverflow);
    fields.Field("resizeTextForBestFit", resizeTextForBestFit);
    fields.Count("resizeTextMinSize", resizeTextMinSize, {0, kMostFontSize});
    fields.Count("resizeTextMaxSize", resizeTextMaxSize, {0, kMostFontSize});
}

}  // namespace blush
