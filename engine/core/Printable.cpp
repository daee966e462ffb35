#include "engine/core/Printable.h"

#include <algorithm>
#include <cstdio>

namespace blush {

namespace {

// The length of the valid UTF-8 sequence at the start of `text` (1 to 4), or 0 when it does not
// start with one.
std::size_t SequenceLength(std::string_view text) {
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xbf;  // the range of the second byte
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        if (lead == 0xe0) low = 0xa0;   // no overlong forms
        if (lead == 0xed) high = 0x9f;  // no surrogates
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        if (lead == 0xf0) low = 0x90;
        if (lead == 0xf4) high = 0x8f;  // nothing past U+10FFFF
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xbf) return 0;
    }
    return length;
}

void AppendEscaped(std::string& shown, unsigned char byte) {
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
    shown += escaped;
}

}  // namespace

std::string PrintableText(std::string_view text) {
    // Most texts, the log's own lines among them, are printable ASCII and come out as they are.
    if (std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7f; }))
        return std::string(text);
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = SequenceLength(text.substr(i));
        const auto lead = static_cast<unsigned char>(text[i]);
        // C1 controls are the two-byte sequences 0xc2 0x80 to 0xc2 0x9f.
        const bool c1 = length == 2 && lead == 0xc2 && static_cast<unsigned char>(text[i + 1]) <= 0x9f;
        if (length == 0 || (length == 1 && (lead < 0x20 || lead == 0x7f))) {
            AppendEscaped(shown, lead);
            ++i;
        } else if (c1) {
            AppendEscaped(shown, lead);
            AppendEscaped(shown, static_cast<unsigned char>(text[i + 1]));
            i += 2;
        } else {
            shown.append(text.substr(i, length));
            i += length;
        }
    }
    return shown;
}

std::string Printable(std::string_view text, std::size_t limit) {
    std::string shown = "'" + PrintableText(text.substr(0, limit));
    if (text.size() > limit) shown += "...";
    shown += '\'';
    return shown;
}

}  // namespace blush
