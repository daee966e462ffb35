#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace blush {

// Reads the rich-text tags of a Text: <link="id">shown text</link> marks a link, and
// <color=#RRGGBB> (or #RGB, #RRGGBBAA, a colour name) ... </color> colours a span; tags nest.
// Anything else, a malformed or unknown tag included, is shown as written, as are all tags
// when rich text is off.
class TextMarkup {
public:
    struct Link {
        std::string id;
        // Character indices into the shown text, end exclusive.
        int begin = 0;
        int end = 0;
    };
    struct ColorSpan {
        Color color;
        int begin = 0;
        int end = 0;
    };
    struct Parsed {
        std::u32string text;
        std::vector<Link> links;
        std::vector<ColorSpan> colors;
    };

    static Parsed Parse(std::string_view utf8, bool richText = true);
    // UTF-8 to code points; each invalid byte becomes U+FFFD.
    static std::u32string DecodeUtf8(std::string_view utf8);
};

}  // namespace blush
