#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/math/Mathf.h"

namespace blush {

struct Color32;

// A linear RGBA colour of floats, nominally 0..1 but never clamped (HDR values pass through).
// A default Color is opaque black; Color{r, g, b} is opaque.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    static const Color White;
    static const Color Black;
    static const Color Red;
    static const Color Green;
    static const Color Blue;
    static const Color Yellow;
    static const Color Cyan;
    static const Color Magenta;
    static const Color Gray;
    static const Color Clear;

    // t is clamped to [0, 1].
    static constexpr Color Lerp(const Color& from, const Color& to, float t) {
        return LerpUnclamped(from, to, Mathf::Clamp01(t));
    }
    static constexpr Color LerpUnclamped(const Color& from, const Color& to, float t) {
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
                from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
    }

    // Perceived brightness: 0.299 r + 0.587 g + 0.114 b.
    constexpr float Grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    // The largest of r, g and b (alpha ignored).
    constexpr float MaxColorComponent() const { return Mathf::Max(Mathf::Max(r, g), b); }

    // Hue in [0, 1) (0 = red, 1/3 = green, 2/3 = blue), saturation and value in [0, 1] for
    // colours in the nominal range; grays have hue 0 and black has saturation 0.
    static void RGBToHSV(const Color& rgb, float& hue, float& saturation, float& value);
    // Opaque colour; hue wraps around 1, saturation is clamped to [0, 1]. When hdr is false,
    // value is clamped to [0, 1] as well.
    static Color HSVToRGB(float hue, float saturation, float value, bool hdr = true);

    // Each channel as round(clamp01(c) * 255), halves away from zero; NaN gives 0.
    Color32 ToColor32() const;

    // Approximate: true when every channel differs by less than 1e-5.
    constexpr bool operator==(const Color& other) const {
        return Mathf::Abs(r - other.r) < 1e-5f && Mathf::Abs(g - other.g) < 1e-5f &&
               Mathf::Abs(b - other.b) < 1e-5f && Mathf::Abs(a - other.a) < 1e-5f;
    }
    constexpr bool ExactlyEquals(const Color& other) const {
        return r == other.r && g == other.g && b == other.b && a == other.a;
    }
};

constexpr Color operator+(const Color& p, const Color& q) {
    return {p.r + q.r, p.g + q.g, p.b + q.b, p.a + q.a};
}
constexpr Color operator-(const Color& p, const Color& q) {
    return {p.r - q.r, p.g - q.g, p.b - q.b, p.a - q.a};
}
// Component-wise (tinting).
constexpr Color operator*(const Color& p, const Color& q) {
    return {p.r * q.r, p.g * q.g, p.b * q.b, p.a * q.a};
}
// Scales all four channels, alpha included.
constexpr Color operator*(const Color& c, float factor) {
    return {c.r * factor, c.g * factor, c.b * factor, c.a * factor};
}
constexpr Color operator*(float factor, const Color& c) {
    return c * factor;
}
constexpr Color operator/(const Color& c, float divisor) {
    return {c.r / divisor, c.g / divisor, c.b / divisor, c.a / divisor};
}

inline constexpr Color Color::White{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::Black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::Red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::Green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::Blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::Yellow{1.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::Cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::Magenta{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::Gray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::Clear{0.0f, 0.0f, 0.0f, 0.0f};

// An RGBA colour of bytes, as stored in textures and colour text. A default Color32 is
// transparent black.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    // Each channel divided by 255.
    constexpr Color ToColor() const {
        return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
                static_cast<float>(b) / 255.0f, static_cast<float>(a) / 255.0f};
    }
    // Per channel, rounded to the nearest byte (halves away from zero); t is clamped to [0, 1].
    static Color32 Lerp(const Color32& from, const Color32& to, float t);

    constexpr bool operator==(const Color32& other) const = default;
};

// Reads "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (hex digits of either case; alpha defaults to
// opaque) or a colour name of either case: black, white, gray, grey, silver, red, maroon,
// green, lime, blue, navy, darkblue, lightblue, yellow, olive, orange, brown, cyan, aqua, teal,
// magenta, fuchsia, purple. On failure returns false and leaves color unchanged.
bool TryParseHtmlString(std::string_view text, Color& color);
// "RRGGBB" in upper-case hex, without '#', from the colour's Color32 form.
std::string ToHtmlStringRGB(const Color& color);
// "RRGGBBAA" in upper-case hex, without '#', from the colour's Color32 form.
std::string ToHtmlStringRGBA(const Color& color);

}  // namespace blush
