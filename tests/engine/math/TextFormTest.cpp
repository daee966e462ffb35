/*
 * Fixes the exact text that ToText and the stream operators give for numbers, vectors,
 * quaternions, colours and rectangles. Scalars take the fewest digits that still identify the
 * value, which the round-trip test checks by parsing the text again. The composite types use a
 * fixed number of decimals instead, so they are readable but do not read back exactly.
 */
#include "engine/math/TextForm.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace blush {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(TextForm, BoolsAndIntegers) {
    EXPECT_EQ(ToText(true), "True");
    EXPECT_EQ(ToText(false), "False");
    EXPECT_EQ(ToText(0), "0");
    EXPECT_EQ(ToText(-42), "-42");
    // INT_MIN has no positive counterpart in int, so code that negated the value before printing
    // its digits would overflow here.
    EXPECT_EQ(ToText(INT_MIN), "-2147483648");
    EXPECT_EQ(ToText(ULLONG_MAX), "18446744073709551615");
    EXPECT_EQ(ToText(static_cast<short>(-7)), "-7");
}

TEST(TextForm, FloatsTakeTheShortestForm) {
    struct Case {
        float value;
        const char* text;
    };
    // Plain notation covers magnitudes from 1e-5 up to but not including 1e15. Outside that range
    // the text turns to E notation with a signed exponent of at least two digits, such as 1E-06.
    // Negative zero keeps its sign.
    const Case cases[] = {
        {0.1f, "0.1"},
        {2.0f, "2"},
        {-3.5f, "-3.5"},
        {0.0f, "0"},
        {-0.0f, "-0"},
        {1.0f / 3.0f, "0.33333334"},
        {123456.7f, "123456.7"},
        {16777216.0f, "16777216"},
        {1e-5f, "0.00001"},
        {0.00012345f, "0.00012345"},
        {1e14f, "100000000000000"},
        {1e-6f, "1E-06"},
        {-2.5e-7f, "-2.5E-07"},
        {1e15f, "1E+15"},
        {1.5e20f, "1.5E+20"},
        {FLT_MAX, "3.4028235E+38"},
        {FLT_TRUE_MIN, "1E-45"},
        {kInfinity, "Infinity"},
        {-kInfinity, "-Infinity"},
        {kNaN, "NaN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ToText(c.value), c.text);
    }
}

TEST(TextForm, DoublesTakeTheShortestForm) {
    struct Case {
        double value;
        const char* text;
    };
    // The same limits as for float, tested closely: 999999999999999.9 is still plain while 1e15 is
    // not, and 9.5e-6 falls just under the lower limit. A double third needs 16 digits where the
    // float needed 8.
    const Case cases[] = {
        {0.1, "0.1"},
        {1.0 / 3.0, "0.3333333333333333"},
        {123456789.125, "123456789.125"},
        {1e-5, "0.00001"},
        {9.5e-6, "9.5E-06"},
        {999999999999999.9, "999999999999999.9"},
        {1e15, "1E+15"},
        {1e300, "1E+300"},
        {5e-324, "5E-324"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ToText(c.value), c.text);
    }
}

TEST(TextForm, FloatTextReadsBackToTheSameBits) {
    // Powers of two and their neighbours across the whole exponent range.
    for (int exponent = -149; exponent <= 127; exponent += 3) {
        // The factor 1 gives exact powers of two, and the others fill the mantissa or add a sign.
        // At the lowest exponents the results are subnormal and keep few significant bits.
        for (const float scale : {1.0f, 1.1f, -7.3f, 0.999999f}) {
            const float value = std::ldexp(scale, exponent);
            // -7.3 times 2^127 overflows to infinity and is skipped.
            if (!std::isfinite(value) || value == 0.0f) {
                continue;
            }
            const std::string text = ToText(value);
            const float read = std::strtof(text.c_str(), nullptr);
            // Comparing bytes is stricter than ==, which would accept 0 for -0.
            ASSERT_EQ(std::memcmp(&read, &value, sizeof value), 0) << text;
        }
    }
}

TEST(TextForm, VectorsUseTwoDecimals) {
    struct Case {
        std::string text;
        const char* expected;
    };
    // A value that rounds to zero loses its minus sign, so -0.001 gives 0.00 while -0.006 gives
    // -0.01. The tie 0.125 is exact in binary and goes to the even digit, 0.12. NaN and the
    // infinities are written as words without decimals.
    const Case cases[] = {
        {ToText(Vector2{1.0f, 2.0f}), "(1.00, 2.00)"},
        {ToText(Vector3{1.0f, 2.0f, 3.0f}), "(1.00, 2.00, 3.00)"},
        {ToText(Vector4{1.0f, 2.0f, 3.0f, 4.0f}), "(1.00, 2.00, 3.00, 4.00)"},
        {ToText(Vector3{-0.001f, -0.0f, -0.006f}), "(0.00, 0.00, -0.01)"},
        {ToText(Vector2{1.456f, -2.344f}), "(1.46, -2.34)"},
        {ToText(Vector2{12345.678f, kNaN}), "(12345.68, NaN)"},
        {ToText(Vector3{kInfinity, -kInfinity, 0.125f}), "(Infinity, -Infinity, 0.12)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.text, c.expected);
    }
}

TEST(TextForm, QuaternionColourAndRectForms) {
    struct Case {
        std::string text;
        const char* expected;
    };
    // Quaternions take five decimals, colours three and rectangles two, while Color32 prints its
    // bytes as whole numbers. Colours are not clamped, so 2 stays 2.000, and tiny negatives lose
    // their sign here too.
    const Case cases[] = {
        {ToText(Quaternion::Identity), "(0.00000, 0.00000, 0.00000, 1.00000)"},
        {ToText(Quaternion{-0.000001f, 0.5f, -0.25f, 0.8660254f}),
         "(0.00000, 0.50000, -0.25000, 0.86603)"},
        {ToText(Color{1.0f, 0.5f, 0.0f, 1.0f}), "RGBA(1.000, 0.500, 0.000, 1.000)"},
        {ToText(Color{2.0f, -0.0001f, 0.3333f, 0.0f}), "RGBA(2.000, 0.000, 0.333, 0.000)"},
        {ToText(Color32{255, 128, 0, 255}), "RGBA(255, 128, 0, 255)"},
        {ToText(Rect{0.0f, 0.0f, 1.0f, 1.0f}), "(x:0.00, y:0.00, width:1.00, height:1.00)"},
        {ToText(Rect{-1.5f, 2.25f, 10.0f, 0.333f}), "(x:-1.50, y:2.25, width:10.00, height:0.33)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.text, c.expected);
    }
}

TEST(TextForm, StreamsWriteTheTextForm) {
    std::ostringstream stream;
    // The empty braces must give all zeros, since the expected text spells those members out.
    stream << Vector2{1.0f, 2.0f} << ' ' << Vector3{} << ' ' << Vector4::One << ' '
           << Quaternion::Identity << ' ' << Color::Red << ' ' << Color32{1, 2, 3, 4} << ' '
           << Rect{};
    EXPECT_EQ(stream.str(),
              "(1.00, 2.00) (0.00, 0.00, 0.00) (1.00, 1.00, 1.00, 1.00) "
              "(0.00000, 0.00000, 0.00000, 1.00000) RGBA(1.000, 0.000, 0.000, 1.000) "
              "RGBA(1, 2, 3, 4) (x:0.00, y:0.00, width:0.00, height:0.00)");
}

}  // namespace
}  // namespace blush
