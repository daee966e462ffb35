/*
 * Checks colours held as floats and as bytes: conversion between the two, blending, comparison,
 * HSV and HTML text. Float channels may go outside 0 to 1 in arithmetic, and are clamped only when
 * they become bytes or hex digits. Many tests therefore compare bytes, where the rounding is
 * exact, and the rest rely on the approximate float comparison that has a test of its own.
 */
#include "engine/math/Color.h"

#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "engine/math/TextForm.h"

namespace blush {
namespace {

TEST(Color, ToColor32RoundsHalvesAwayAndClamps) {
    struct Case {
        float channel;
        std::uint8_t byte;
    };
    // 0.5 * 255 is 127.5 and goes up to 128, while 0.75 * 255 is 191.25 and goes down to 191. NaN
    // needs its own case because comparisons with it are false, so it can slip through an ordinary
    // clamp.
    const Case cases[] = {
        {0.0f, 0},          {1.0f, 255},  {0.5f, 128},
        {0.25f, 64},        {0.75f, 191}, {0.498f, 127},
        {1.2f, 255},        {-0.1f, 0},   {std::numeric_limits<float>::quiet_NaN(), 0},
        {1.0f / 255.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        const Color32 bytes = Color{c.channel, c.channel, c.channel, c.channel}.ToColor32();
        EXPECT_EQ(bytes, (Color32{c.byte, c.byte, c.byte, c.byte}));
    }
}

TEST(Color, EveryByteSurvivesTheRoundTrip) {
    for (int value = 0; value < 256; ++value) {
        const auto byte = static_cast<std::uint8_t>(value);
        // The channels run in different directions, so swapped channels are noticed as well as
        // rounding errors.
        const Color32 original{byte, 0, static_cast<std::uint8_t>(255 - value), byte};
        const Color color = original.ToColor();
        EXPECT_FLOAT_EQ(color.r, static_cast<float>(value) / 255.0f);
        ASSERT_EQ(color.ToColor32(), original) << value;
    }
}

TEST(Color, Color32LerpRoundsAndClamps) {
    const Color32 from{0, 10, 255, 0};
    const Color32 to{255, 20, 0, 255};
    // Both 0 to 255 and 255 to 0 meet at 127.5 and give 128, so the direction of the blend doesn't
    // change the rounding.
    EXPECT_EQ(Color32::Lerp(from, to, 0.5f), (Color32{128, 15, 128, 128}));
    EXPECT_EQ(Color32::Lerp(from, to, 2.0f), to);
    EXPECT_EQ(Color32::Lerp(from, to, -1.0f), from);
}

// The tolerance lies between 5e-6, which passes, and 2e-5, which doesn't. ExactlyEquals has none.
TEST(Color, EqualityIsApproximatePerChannel) {
    const Color color{0.2f, 0.4f, 0.6f, 0.8f};
    EXPECT_TRUE(color == (Color{0.2f + 5e-6f, 0.4f, 0.6f - 5e-6f, 0.8f}));
    EXPECT_FALSE(color == (Color{0.2f, 0.4f, 0.6f, 0.8f + 2e-5f}));
    EXPECT_FALSE(color.ExactlyEquals(Color{0.2f + 5e-6f, 0.4f, 0.6f, 0.8f}));
}

TEST(Color, ArithmeticLerpAndDerivedValues) {
    const Color a{0.2f, 0.4f, 0.6f, 1.0f};
    EXPECT_EQ(a * 2.0f, (Color{0.4f, 0.8f, 1.2f, 2.0f}));
    EXPECT_EQ((a * Color{0.5f, 0.0f, 1.0f, 0.5f}), (Color{0.1f, 0.0f, 0.6f, 0.5f}));
    EXPECT_EQ(a - a, Color::Clear);
    EXPECT_EQ(Color::Lerp(Color::Black, Color::White, 0.25f), (Color{0.25f, 0.25f, 0.25f, 1.0f}));
    EXPECT_EQ(Color::Lerp(Color::Black, Color::White, 4.0f), Color::White);
    // Goes past the end point: three times 0.5 is 1.5, and alpha stays 1 because both ends have
    // it.
    EXPECT_EQ(Color::LerpUnclamped(Color::Black, Color::Gray, 3.0f),
              (Color{1.5f, 1.5f, 1.5f, 1.0f}));
    EXPECT_FLOAT_EQ(Color::White.Grayscale(), 1.0f);
    EXPECT_FLOAT_EQ(Color::Red.Grayscale(), 0.299f);
    EXPECT_FLOAT_EQ(a.MaxColorComponent(), 0.6f);
    // Alpha is left out of the maximum, even at 9.
    EXPECT_FLOAT_EQ((Color{0.1f, 0.2f, 0.3f, 9.0f}.MaxColorComponent()), 0.3f);
}

TEST(Color, HsvConversionsAgree) {
    struct Case {
        Color rgb;
        float hue;
        float saturation;
        float value;
    };
    // Hue runs from 0 to 1, not in degrees. For (0.2, 0.4, 0.3) green is largest and the spread is
    // 0.2, so hue is (2 + (0.3 - 0.2) / 0.2) / 6 = 5/12 and saturation is 0.2 / 0.4. Greys have no
    // hue and report 0.
    const Case cases[] = {
        {Color::Red, 0.0f, 1.0f, 1.0f},
        {Color::Green, 1.0f / 3.0f, 1.0f, 1.0f},
        {Color::Blue, 2.0f / 3.0f, 1.0f, 1.0f},
        {Color::Yellow, 1.0f / 6.0f, 1.0f, 1.0f},
        {Color::Magenta, 5.0f / 6.0f, 1.0f, 1.0f},
        {Color::Gray, 0.0f, 0.0f, 0.5f},
        {Color::Black, 0.0f, 0.0f, 0.0f},
        {{0.5f, 0.25f, 0.25f, 1.0f}, 0.0f, 0.5f, 0.5f},
        {{0.2f, 0.4f, 0.3f, 1.0f}, 5.0f / 12.0f, 0.5f, 0.4f},
        {{1.0f, 0.0f, 0.5f, 1.0f}, 11.0f / 12.0f, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rgb);
        // Start values outside the valid range reveal an output that was never written.
        float hue = -1.0f;
        float saturation = -1.0f;
        float value = -1.0f;
        Color::RGBToHSV(c.rgb, hue, saturation, value);
        EXPECT_NEAR(hue, c.hue, 1e-6f);
        EXPECT_NEAR(saturation, c.saturation, 1e-6f);
        EXPECT_NEAR(value, c.value, 1e-6f);
        EXPECT_EQ(Color::HSVToRGB(c.hue, c.saturation, c.value), c.rgb);
    }
    // Hue wraps round, so 1 is red again, just like 0.
    EXPECT_EQ(Color::HSVToRGB(1.0f, 1.0f, 1.0f), Color::Red);
    EXPECT_EQ(Color::HSVToRGB(0.0f, 0.0f, 2.0f), (Color{2.0f, 2.0f, 2.0f, 1.0f}));
    // The last argument turns off values above 1, which are otherwise kept.
    EXPECT_EQ(Color::HSVToRGB(0.0f, 0.0f, 2.0f, false), Color::White);
}

TEST(Color, ParsesHtmlColours) {
    struct Case {
        const char* text;
        Color32 expected;
    };
    // In the short form each digit is doubled: #F80 reads as FF8800, so green is 136, and the
    // alpha digit 4 becomes 44, which is 68. Names ignore case, and "green" is the HTML colour
    // with 128, not Color::Green.
    const Case cases[] = {
        {"#FF8000", {255, 128, 0, 255}},  {"#ff8000", {255, 128, 0, 255}},
        {"#FF800040", {255, 128, 0, 64}}, {"#F80", {255, 136, 0, 255}},
        {"#f804", {255, 136, 0, 68}},     {"#000000", {0, 0, 0, 255}},
        {"red", {255, 0, 0, 255}},        {"Red", {255, 0, 0, 255}},
        {"GREEN", {0, 128, 0, 255}},      {"grey", {128, 128, 128, 255}},
        {"magenta", {255, 0, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Color color = Color::Clear;
        ASSERT_TRUE(TryParseHtmlString(c.text, color));
        EXPECT_EQ(color.ToColor32(), c.expected);
    }
}

TEST(Color, RejectsMalformedHtmlColoursAndKeepsTheOldValue) {
    // Wrong digit counts, characters that aren't hex, stray spaces and a missing #. The one with a
    // minus sign has the right length, and a general number parser could accept it.
    const char* const bad[] = {"",           "#",       "#12",     "#12345",    "#1234567",
                               "#123456789", "#GG0000", "#12 456", "FF0000",    "# FF0000",
                               "red ",       " red",    "reds",    "notacolor", "#-12345"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        Color color{0.1f, 0.2f, 0.3f, 0.4f};
        EXPECT_FALSE(TryParseHtmlString(text, color));
        // Compared exactly, since the approximate comparison could miss a slight change to the old
        // value.
        EXPECT_TRUE(color.ExactlyEquals(Color{0.1f, 0.2f, 0.3f, 0.4f}));
    }
}

TEST(Color, WritesHtmlHex) {
    EXPECT_EQ(ToHtmlStringRGB({1.0f, 0.5f, 0.0f, 0.25f}), "FF8000");
    EXPECT_EQ(ToHtmlStringRGBA({1.0f, 0.5f, 0.0f, 0.25f}), "FF800040");
    // Channels outside the range are clamped to FF and 00, and 0.0393 * 255 is about 10, written
    // as 0A with its leading zero.
    EXPECT_EQ(ToHtmlStringRGBA({2.0f, -1.0f, 0.0393f, 1.0f}), "FF000AFF");
    Color parsed;
    // The writers leave out the #, which the parser requires for hex.
    ASSERT_TRUE(TryParseHtmlString("#" + ToHtmlStringRGBA({0.2f, 0.4f, 0.6f, 0.8f}), parsed));
    EXPECT_EQ(parsed.ToColor32(), (Color32{51, 102, 153, 204}));
}

}  // namespace
}  // namespace blush
