/*
 * Converts colours between float RGBA, byte RGBA, HSV and HTML-style text. Text is parsed to a
 * Color32 first, by hex digits or by name, and only then widened to floats; writing goes the other
 * way, through ToColor32 and its clamping, so HDR values do not survive a trip through text. The
 * HSV pair works on floats alone and splits the hue circle into six sectors, with both directions
 * using the same numbering.
 */
#include "engine/math/Color.h"

#include <array>
#include <cmath>
#include <optional>

namespace blush {

namespace {

// The names must be lower or upper case ASCII spelled in full, since the lookup folds case but
// does no other matching.
struct NamedColor {
    std::string_view name;
    Color32 value;
};

// Web colour values, so "green" is #008000 (unlike Color::Green).
constexpr std::array<NamedColor, 23> kNamedColors{{
    {"black", {0x00, 0x00, 0x00, 0xFF}},     {"white", {0xFF, 0xFF, 0xFF, 0xFF}},
    {"gray", {0x80, 0x80, 0x80, 0xFF}},      {"grey", {0x80, 0x80, 0x80, 0xFF}},
    {"silver", {0xC0, 0xC0, 0xC0, 0xFF}},    {"red", {0xFF, 0x00, 0x00, 0xFF}},
    {"maroon", {0x80, 0x00, 0x00, 0xFF}},    {"green", {0x00, 0x80, 0x00, 0xFF}},
    {"lime", {0x00, 0xFF, 0x00, 0xFF}},      {"blue", {0x00, 0x00, 0xFF, 0xFF}},
    {"navy", {0x00, 0x00, 0x80, 0xFF}},      {"darkblue", {0x00, 0x00, 0x8B, 0xFF}},
    {"lightblue", {0xAD, 0xD8, 0xE6, 0xFF}}, {"yellow", {0xFF, 0xFF, 0x00, 0xFF}},
    {"olive", {0x80, 0x80, 0x00, 0xFF}},     {"orange", {0xFF, 0xA5, 0x00, 0xFF}},
    {"brown", {0xA5, 0x2A, 0x2A, 0xFF}},     {"cyan", {0x00, 0xFF, 0xFF, 0xFF}},
    {"aqua", {0x00, 0xFF, 0xFF, 0xFF}},      {"teal", {0x00, 0x80, 0x80, 0xFF}},
    {"magenta", {0xFF, 0x00, 0xFF, 0xFF}},   {"fuchsia", {0xFF, 0x00, 0xFF, 0xFF}},
    {"purple", {0x80, 0x00, 0x80, 0xFF}},
}};

std::uint8_t ToByte(float channel) {
    // Written as a negated test so that NaN lands here too. Both range checks have to precede the
    // cast, because converting a float that does not fit the integer type is undefined.
    if (!(channel > 0.0f)) {
        return 0;
    }
    if (channel >= 1.0f) {
        return 255;
    }
    return static_cast<std::uint8_t>(std::round(channel * 255.0f));
}

std::optional<int> HexDigit(char digit) {
    if (digit >= '0' && digit <= '9') {
        return digit - '0';
    }
    if (digit >= 'a' && digit <= 'f') {
        return digit - 'a' + 10;
    }
    if (digit >= 'A' && digit <= 'F') {
        return digit - 'A' + 10;
    }
    return std::nullopt;
}

// Folds ASCII letters only and ignores the locale; other characters come back unchanged.
char Lower(char letter) {
    return letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // Equal lengths keep b[i] in range below and stop a mere prefix from matching.
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) {
            return false;
        }
    }
    return true;
}

std::optional<Color32> ParseHex(std::string_view digits) {
    const std::size_t count = digits.size();
    if (count != 3 && count != 4 && count != 6 && count != 8) {
        return std::nullopt;
    }
    std::array<int, 8> values{};
    for (std::size_t i = 0; i < count; ++i) {
        const std::optional<int> value = HexDigit(digits[i]);
        if (!value) {
            return std::nullopt;
        }
        values[i] = *value;
    }
    // With three or four digits each one is a whole channel; otherwise two digits make a channel.
    const bool shortForm = count <= 4;
    const std::size_t channels = shortForm ? count : count / 2;
    // Alpha starts opaque and is overwritten only when the text has a fourth channel.
    std::array<std::uint8_t, 4> bytes{0, 0, 0, 0xFF};
    for (std::size_t channel = 0; channel < channels; ++channel) {
        // Times 17 doubles a digit, as d * 17 = d * 16 + d. So "F80" gives 255, 136, 0, while the
        // pair "A5" gives 10 * 16 + 5 = 165.
        const int byte =
            shortForm ? values[channel] * 17 : values[2 * channel] * 16 + values[2 * channel + 1];
        bytes[channel] = static_cast<std::uint8_t>(byte);
    }
    return Color32{bytes[0], bytes[1], bytes[2], bytes[3]};
}

// Writes two digits even for small values, so 5 becomes "05" and the text keeps a fixed width.
void AppendHexByte(std::string& text, std::uint8_t byte) {
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0x0F];
}

}  // namespace

void Color::RGBToHSV(const Color& rgb, float& hue, float& saturation, float& value) {
    const float max = rgb.MaxColorComponent();
    const float min = Mathf::Min(Mathf::Min(rgb.r, rgb.g), rgb.b);
    const float delta = max - min;
    value = max;
    saturation = max > 0.0f ? delta / max : 0.0f;
    // Grays leave here, before the divisions by delta.
    if (delta <= 0.0f) {
        hue = 0.0f;
        return;
    }
    float sector = 0.0f;
    // Exact comparison works because max is a copy of one of the channels. Each branch measures
    // the offset from its primary, which sits at 0, 2 or 4 sectors.
    if (max == rgb.r) {
        sector = (rgb.g - rgb.b) / delta;
    } else if (max == rgb.g) {
        sector = 2.0f + (rgb.b - rgb.r) / delta;
    } else {
        sector = 4.0f + (rgb.r - rgb.g) / delta;
    }
    // The red branch can be negative, and Repeat wraps it: (1, 0, 0.5) gives sector -0.5, then
    // -0.083, then hue 0.917.
    hue = Mathf::Repeat(sector / 6.0f, 1.0f);
}

Color Color::HSVToRGB(float hue, float saturation, float value, bool hdr) {
    hue = Mathf::Repeat(hue, 1.0f);
    saturation = Mathf::Clamp01(saturation);
    if (!hdr) {
        value = Mathf::Clamp01(value);
    }
    if (saturation == 0.0f) {
        return {value, value, value, 1.0f};
    }
    const float scaled = hue * 6.0f;
    // The cap keeps the index within the six sectors, with 5 falling to the default case.
    const int sector = Mathf::Min(static_cast<int>(scaled), 5);
    const float fraction = scaled - static_cast<float>(sector);
    // p is the weakest channel, q falls and t rises across a sector. For hue 1/12 at full
    // saturation and value, sector is 0 and fraction 0.5, so t is 0.5 and the result is the orange
    // (1, 0.5, 0).
    const float p = value * (1.0f - saturation);
    const float q = value * (1.0f - saturation * fraction);
    const float t = value * (1.0f - saturation * (1.0f - fraction));
    switch (sector) {
        case 0:
            return {value, t, p, 1.0f};
        case 1:
            return {q, value, p, 1.0f};
        case 2:
            return {p, value, t, 1.0f};
        case 3:
            return {p, q, value, 1.0f};
        case 4:
            return {t, p, value, 1.0f};
        default:
            return {value, p, q, 1.0f};
    }
}

Color32 Color::ToColor32() const {
    return {ToByte(r), ToByte(g), ToByte(b), ToByte(a)};
}

Color32 Color32::Lerp(const Color32& from, const Color32& to, float t) {
    t = Mathf::Clamp01(t);
    const auto channel = [t](std::uint8_t start, std::uint8_t end) {
        // With t clamped, the mix stays between two byte values, so the cast fits: 10 to 20 at
        // 0.25 is 12.5, stored as 13.
        const float mixed =
            static_cast<float>(start) + (static_cast<float>(end) - static_cast<float>(start)) * t;
        return static_cast<std::uint8_t>(std::round(mixed));
    };
    return {channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b),
            channel(from.a, to.a)};
}

bool TryParseHtmlString(std::string_view text, Color& color) {
    std::optional<Color32> parsed;
    // A leading '#' commits to hex with no fallback to names, and hex digits without it are looked
    // up as a name and fail. Spaces are not trimmed.
    if (!text.empty() && text.front() == '#') {
        parsed = ParseHex(text.substr(1));
    } else {
        for (const NamedColor& named : kNamedColors) {
            if (EqualsIgnoringCase(text, named.name)) {
                parsed = named.value;
                break;
            }
        }
    }
    if (!parsed) {
        return false;
    }
    color = parsed->ToColor();
    return true;
}

// Alpha is dropped. The result needs a '#' in front before TryParseHtmlString reads it as hex.
std::string ToHtmlStringRGB(const Color& color) {
    const Color32 bytes = color.ToColor32();
    std::string text;
    AppendHexByte(text, bytes.r);
    AppendHexByte(text, bytes.g);
    AppendHexByte(text, bytes.b);
    return text;
}

std::string ToHtmlStringRGBA(const Color& color) {
    // Colour (1, 0.5, 0, 1) gives "FF8000" here, as 127.5 rounds to 128, and then "FF" for alpha.
    std::string text = ToHtmlStringRGB(color);
    AppendHexByte(text, color.ToColor32().a);
    return text;
}

}  // namespace blush
