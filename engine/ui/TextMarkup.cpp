/*
 * Turns UTF-8 into code points and, with rich text on, strips the link and colour tags while
 * recording the stretch of remaining text each one covered. Parse decodes first, so its indices
 * count code points, not bytes. Open links and open colours wait on separate stacks, so a closing
 * tag ends the latest opening of its own kind and the two kinds may overlap. Spans are stored as
 * they close, inner before outer; those still open at the end follow, outermost first.
 */
#include "engine/ui/TextMarkup.h"

#include <optional>

namespace blush {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Gives one char per code point, with '?' for anything outside ASCII.
std::string ToAscii(std::u32string_view text) {
    std::string ascii;
    ascii.reserve(text.size());
    for (char32_t c : text)
        ascii.push_back(c < 128 ? static_cast<char>(c) : '?');
    return ascii;
}

// The value of `name="value"`, `name='value'` or `name=value` at the start of a tag body.
std::optional<std::string> TagValue(std::u32string_view body, std::u32string_view name) {
    // Needs at least one character after the '=', so `link=` is no tag, while `link=""` passes and
    // yields an empty value.
    if (body.size() <= name.size() + 1 || body.substr(0, name.size()) != name ||
        body[name.size()] != U'=') {
        return std::nullopt;
    }
    std::u32string_view value = body.substr(name.size() + 1);
    // The size check keeps a lone quote from counting as both opening and closing quote; it then
    // fails the unquoted test below.
    if (value.size() >= 2 && (value.front() == U'"' || value.front() == U'\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    } else if (value.find_first_of(U"\"' ") != std::u32string_view::npos) {
        return std::nullopt;
    }
    return ToAscii(value);
}

}  // namespace

std::u32string TextMarkup::DecodeUtf8(std::string_view utf8) {
    std::u32string out;
    // Each pass of the loop consumes at least one byte and emits one code point, so the byte count
    // is an upper bound.
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        int extra = 0;
        char32_t code = 0;
        if (lead < 0x80) {
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            code = lead & 0x07;
        } else {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // Checks that the last continuation byte lies inside the input before the loop reads it.
        // For C3 A9 the lead leaves 3, and 3 << 6 | 0x29 gives 0xE9.
        bool valid = i + static_cast<std::size_t>(extra) < utf8.size();
        for (int k = 1; valid && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        // Smallest code point allowed for each count of extra bytes. This rejects overlong forms:
        // C0 80 decodes to 0, below 0x80. Surrogates and values past 0x10FFFF fail as well.
        static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
        if (valid &&
            (code < kMinimum[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)))
            valid = false;
        if (!valid) {
            out.push_back(kReplacement);
            // Skips just the lead byte, so the bytes after it are read afresh: E2 82 41 gives
            // U+FFFD, U+FFFD, 'A'.
            ++i;
            continue;
        }
        out.push_back(code);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

TextMarkup::Parsed TextMarkup::Parse(std::string_view utf8, bool richText) {
    Parsed parsed;
    const std::u32string source = DecodeUtf8(utf8);
    if (!richText) {
        parsed.text = source;
        return parsed;
    }
    parsed.text.reserve(source.size());
    std::vector<Link> openLinks;
    std::vector<ColorSpan> openColors;
    // The current length of the shown text serves as begin and exclusive end:
    // `a<link=x>bc</link>d` shows "abcd" with a link from 1 to 3.
    const auto here = [&] { return static_cast<int>(parsed.text.size()); };
    std::size_t i = 0;
    while (i < source.size()) {
        if (source[i] == U'<') {
            // The first '>' ends the tag even inside quotes, so an id cannot contain one.
            const std::size_t close = source.find(U'>', i + 1);
            if (close != std::u32string::npos) {
                const std::u32string_view body(source.data() + i + 1, close - i - 1);
                bool consumed = true;
                if (const auto id = TagValue(body, U"link")) {
                    openLinks.push_back({*id, here(), here()});
                } else if (body == U"/link" && !openLinks.empty()) {
                    Link link = std::move(openLinks.back());
                    openLinks.pop_back();
                    link.end = here();
                    parsed.links.push_back(std::move(link));
                } else if (const auto value = TagValue(body, U"color")) {
                    Color color;
                    if (TryParseHtmlString(*value, color)) {
                        openColors.push_back({color, here(), here()});
                    } else {
                        consumed = false;
                    }
                } else if (body == U"/color" && !openColors.empty()) {
                    ColorSpan span = openColors.back();
                    openColors.pop_back();
                    span.end = here();
                    parsed.colors.push_back(span);
                } else {
                    consumed = false;
                }
                if (consumed) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // For a rejected tag just the '<' is emitted here, and scanning resumes right behind it,
        // so a valid tag later in the same stretch is still found.
        parsed.text.push_back(source[i]);
        ++i;
    }
    // Tags left open run to the end of the text.
    for (Link& link : openLinks) {
        link.end = here();
        parsed.links.push_back(std::move(link));
    }
    for (ColorSpan& span : openColors) {
        span.end = here();
        parsed.colors.push_back(span);
    }
    return parsed;
}

}  // namespace blush
