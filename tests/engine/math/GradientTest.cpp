/*
 * Evaluates gradients at chosen times and compares the results with hand-worked colours. Colour
 * keys and alpha keys form two independent lists, so the expected RGB and the expected alpha have
 * to be worked out separately. Times outside 0 to 1 take the value of the nearest end key. One
 * gradient is read from JSON and then evaluated like the ones built in code.
 */
#include "engine/math/Gradient.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "engine/core/JsonFields.h"

namespace blush {
namespace {

TEST(Gradient, DefaultIsOpaqueWhite) {
    const Gradient gradient;
    for (const float t : {-1.0f, 0.0f, 0.5f, 1.0f, 2.0f}) {
        EXPECT_TRUE(gradient.Evaluate(t).ExactlyEquals(Color::White)) << t;
    }
}

TEST(Gradient, BlendsColourAndAlphaKeysSeparately) {
    // Colour alpha is ignored; alpha comes from its own keys.
    const Gradient gradient(
        {{Color{0.0f, 0.0f, 1.0f, 0.0f}, 1.0f}, {Color{1.0f, 0.0f, 0.0f, 0.0f}, 0.0f}},
        {{0.0f, 0.5f}, {1.0f, 1.0f}});
    struct Case {
        float time;
        Color expected;
    };
    const Case cases[] = {
        {-1.0f, {1.0f, 0.0f, 0.0f, 0.0f}},   {0.0f, {1.0f, 0.0f, 0.0f, 0.0f}},
        {0.25f, {0.75f, 0.0f, 0.25f, 0.0f}}, {0.5f, {0.5f, 0.0f, 0.5f, 0.0f}},
        {0.75f, {0.25f, 0.0f, 0.75f, 0.5f}}, {1.0f, {0.0f, 0.0f, 1.0f, 1.0f}},
        {2.0f, {0.0f, 0.0f, 1.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gradient.Evaluate(c.time), c.expected) << c.time;
    }
}

TEST(Gradient, FixedModeTakesTheFirstKeyAtOrAfterTheTime) {
    const Gradient gradient({{Color::Red, 0.25f}, {Color::Green, 0.5f}, {Color::Blue, 1.0f}}, {},
                            GradientMode::Fixed);
    // Times before the first key still take it, and times past the last key keep the last.
    EXPECT_EQ(gradient.Evaluate(0.0f), Color::Red);
    EXPECT_EQ(gradient.Evaluate(0.25f), Color::Red);
    EXPECT_EQ(gradient.Evaluate(0.3f), Color::Green);
    EXPECT_EQ(gradient.Evaluate(0.5f), Color::Green);
    EXPECT_EQ(gradient.Evaluate(0.51f), Color::Blue);
    EXPECT_EQ(gradient.Evaluate(5.0f), Color::Blue);
}

TEST(Gradient, MissingKeyListsFallBackToWhiteAndOpaque) {
    EXPECT_EQ(Gradient({}, {{0.25f, 0.0f}}).Evaluate(0.5f), (Color{1.0f, 1.0f, 1.0f, 0.25f}));
    EXPECT_EQ(Gradient({{Color::Red, 0.0f}}, {}).Evaluate(0.5f), Color::Red);
}

TEST(Gradient, ReadsModeAndKeysFromAField) {
    rapidjson::Document json;
    json.Parse(R"({"gradient": {"mode": "Fixed",
        "colorKeys": [{"color": "#00FF00", "time": 1}, {"color": [1, 0, 0, 1], "time": 0}],
        "alphaKeys": [{"alpha": 0.5, "time": 0}]}})");
    ASSERT_FALSE(json.HasParseError());
    Gradient gradient;
    JsonReadFields reader(json, JsonReadContext{});
    reader.Field("gradient", gradient);
    EXPECT_FALSE(reader.HadErrors());
    EXPECT_EQ(gradient.Mode(), GradientMode::Fixed);
    // Evaluating an empty list would give white, so the size is asserted first.
    ASSERT_EQ(gradient.ColorKeys().size(), 2u);
    EXPECT_EQ(gradient.Evaluate(0.0f), (Color{1.0f, 0.0f, 0.0f, 0.5f}));
    // Fixed mode jumps to the key at time 1, although the JSON lists that key first.
    EXPECT_EQ(gradient.Evaluate(0.5f), (Color{0.0f, 1.0f, 0.0f, 0.5f}));
}

}  // namespace
}  // namespace blush
