/*
 * Turns numbers, vectors, colors and rects into text, and streams the math types through that same
 * text. Float components go through Fixed, which rounds to a set number of decimals, while a lone
 * float or double goes through Shortest, which lays out round-trip digits by hand. Both first hand
 * NaN and infinities to SpellNonFinite. The stream operators build the whole string before
 * inserting it, so a stream's precision flags don't change the digits. No state is kept between
 * calls.
 */
#include "engine/math/TextForm.h"

#include <charconv>
#include <cmath>
#include <initializer_list>
#include <ostream>
#include <string_view>

namespace blush {

namespace {

// Room for any float or double in scientific form, and any float in fixed form.
constexpr std::size_t kBufferSize = 64;

// Returns true when it has written the whole text, and leaves text alone for a finite value.
// Callers must run it before reading digits: std::to_chars spells infinity and NaN without an
// exponent mark, which Shortest relies on finding.
template <typename T>
bool SpellNonFinite(T value, std::string& text) {
    if (std::isnan(value)) {
        text = "NaN";
        return true;
    }
    if (std::isinf(value)) {
        text = value > 0 ? "Infinity" : "-Infinity";
        return true;
    }
    return false;
}

// Expects few decimals: with the 5 used for quaternions, the longest float takes a sign, 39
// digits, a point and 5 decimals, 46 characters in all, which fits the buffer.
std::string Fixed(float value, int decimals) {
    std::string text;
    if (SpellNonFinite(value, text)) {
        return text;
    }
    char buffer[kBufferSize];
    const auto result =
        std::to_chars(buffer, buffer + kBufferSize, value, std::chars_format::fixed, decimals);
    // std::to_chars writes no terminating null, so the end comes from result.ptr.
    text.assign(buffer, result.ptr);
    // Drops the sign when rounding left only zeros: -0.001 at 2 decimals comes out as "-0.00" and
    // becomes "0.00", while "-0.01" keeps its sign because of the 1.
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) {
        text.erase(0, 1);
    }
    return text;
}

// The shortest round-trip digits, laid out without an exponent when the magnitude is in
// [1e-5, 1e15) and with an "E+XX" exponent otherwise.
template <typename T>
std::string Shortest(T value) {
    std::string text;
    if (SpellNonFinite(value, text)) {
        return text;
    }
    char buffer[kBufferSize];
    // Without a precision argument, std::to_chars gives the fewest digits that read back to the
    // same T, such as "1.5e+03" for 1500.
    const auto result =
        std::to_chars(buffer, buffer + kBufferSize, value, std::chars_format::scientific);
    const std::string_view scientific(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t mark = scientific.find('e');
    int exponent = 0;
    // std::from_chars does not accept a leading plus sign, so it is stepped over; a minus sign is
    // left for it to parse.
    std::from_chars(scientific.data() + mark + 1 + (scientific[mark + 1] == '+' ? 1 : 0),
                    scientific.data() + scientific.size(), exponent);
    // Decided on the shortest digits' exponent: the same as 1e-5 <= |value| < 1e15.
    if (value != 0 && (exponent < -5 || exponent >= 15)) {
        // Keeps the sign and the at least two exponent digits as written, so "1e-06" becomes
        // "1E-06".
        text.assign(scientific.substr(0, mark));
        text += 'E';
        text.append(scientific.substr(mark + 1));
        return text;
    }
    // Taken from the text rather than from value < 0, so that negative zero keeps its sign and
    // prints as "-0".
    const bool negative = scientific.front() == '-';
    // The significant digits without sign or point: "-3.5e+00" leaves "35".
    std::string digits;
    for (const char c : scientific.substr(0, mark)) {
        if (c >= '0' && c <= '9') {
            digits += c;
        }
    }
    if (negative) {
        text += '-';
    }
    if (exponent < 0) {
        text += "0.";
        // An exponent of -1 puts the first digit right after the point, so each further step down
        // adds one zero: 0.001 is "1e-03", giving two zeros and "0.001".
        text.append(static_cast<std::size_t>(-exponent - 1), '0');
        text += digits;
        return text;
    }
    // Count of digits before the decimal point. For 1500, digits is "15" and whole is 4, so two
    // zeros are appended; for 3.5, digits is "35" and whole is 1, so the point goes after the 3.
    const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= whole) {
        text += digits;
        text.append(whole - digits.size(), '0');
    } else {
        text.append(digits, 0, whole);
        text += '.';
        text.append(digits, whole);
    }
    return text;
}

// Joins the values in the order given, each through Fixed, so a NaN component shows as "NaN"
// inside the parentheses.
std::string Tuple(std::string_view prefix, std::initializer_list<float> values, int decimals) {
    std::string text(prefix);
    text += '(';
    bool first = true;
    for (const float value : values) {
        if (!first) {
            text += ", ";
        }
        first = false;
        text += Fixed(value, decimals);
    }
    text += ')';
    return text;
}

}  // namespace

std::string ToText(bool value) {
    return value ? "True" : "False";
}
// Also takes char and short arguments, which promote to int and so print as numbers. The separate
// overloads for the wider integer types keep such calls from being ambiguous with the bool and
// floating-point ones.
std::string ToText(int value) {
    return std::to_string(value);
}
std::string ToText(long value) {
    return std::to_string(value);
}
std::string ToText(long long value) {
    return std::to_string(value);
}
std::string ToText(unsigned value) {
    return std::to_string(value);
}
std::string ToText(unsigned long value) {
    return std::to_string(value);
}
std::string ToText(unsigned long long value) {
    return std::to_string(value);
}
std::string ToText(float value) {
    return Shortest(value);
}
std::string ToText(double value) {
    return Shortest(value);
}

std::string ToText(const Vector2& value) {
    return Tuple("", {value.x, value.y}, 2);
}

std::string ToText(const Vector3& value) {
    return Tuple("", {value.x, value.y, value.z}, 2);
}

std::string ToText(const Vector4& value) {
    return Tuple("", {value.x, value.y, value.z, value.w}, 2);
}

std::string ToText(const Quaternion& value) {
    return Tuple("", {value.x, value.y, value.z, value.w}, 5);
}

std::string ToText(const Color& value) {
    return Tuple("RGBA", {value.r, value.g, value.b, value.a}, 3);
}

std::string ToText(const Color32& value) {
    return "RGBA(" + std::to_string(value.r) + ", " + std::to_string(value.g) + ", " +
           std::to_string(value.b) + ", " + std::to_string(value.a) + ")";
}

std::string ToText(const Rect& value) {
    return "(x:" + Fixed(value.x, 2) + ", y:" + Fixed(value.y, 2) +
           ", width:" + Fixed(value.width, 2) + ", height:" + Fixed(value.height, 2) + ")";
}

// Inserts one finished string, so a width set on the stream pads the whole tuple, not its first
// component.
std::ostream& operator<<(std::ostream& stream, const Vector2& value) {
    return stream << ToText(value);
}
std::ostream& operator<<(std::ostream& stream, const Vector3& value) {
    return stream << ToText(value);
}
std::ostream& operator<<(std::ostream& stream, const Vector4& value) {
    return stream << ToText(value);
}
std::ostream& operator<<(std::ostream& stream, const Quaternion& value) {
    return stream << ToText(value);
}
std::ostream& operator<<(std::ostream& stream, const Color& value) {
    return stream << ToText(value);
}
std::ostream& operator<<(std::ostream& stream, const Color32& value) {
    return stream << ToText(value);
}
std::ostream& operator<<(std::ostream& stream, const Rect& value) {
    return stream << ToText(value);
}

}  // namespace blush
