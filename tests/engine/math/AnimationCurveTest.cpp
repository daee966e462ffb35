/*
 * Checks curve evaluation at chosen times, editing of keys, and reading and writing curves as
 * JSON. A curve is a list of keys sorted by time; between two neighbours it is a cubic Hermite
 * segment shaped by their values and tangents, and outside the first and last key it stays flat.
 * Expected values are worked out by hand from that formula, so a change in the basis or in the
 * scaling of tangents shows up as a wrong number.
 */
#include "engine/math/AnimationCurve.h"

#include <limits>
#include <string>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "engine/core/JsonFields.h"

namespace blush {
namespace {

struct Sample {
    float time;
    float value;
};

// Adds the time to a failure, since the samples share one check.
void ExpectSamples(const AnimationCurve& curve, std::initializer_list<Sample> samples) {
    for (const Sample& s : samples) {
        EXPECT_NEAR(curve.Evaluate(s.time), s.value, 1e-5f) << "at " << s.time;
    }
}

TEST(AnimationCurve, DefaultIsLinearFromZeroToOneAndFlatOutside) {
    ExpectSamples(AnimationCurve(), {{-1.0f, 0.0f},
                                     {0.0f, 0.0f},
                                     {0.25f, 0.25f},
                                     {0.5f, 0.5f},
                                     {0.9f, 0.9f},
                                     {1.0f, 1.0f},
                                     {3.0f, 1.0f}});
}

TEST(AnimationCurve, NoKeysGiveZeroAndOneKeyItsValue) {
    ExpectSamples(AnimationCurve(std::vector<Keyframe>{}),
                  {{-5.0f, 0.0f}, {0.0f, 0.0f}, {5.0f, 0.0f}});
    // The slope of 3 has no effect: with no second key there is no segment to apply it to.
    ExpectSamples(AnimationCurve({Keyframe{2.0f, 7.0f, 3.0f, 3.0f}}),
                  {{-5.0f, 7.0f}, {2.0f, 7.0f}, {5.0f, 7.0f}});
}

TEST(AnimationCurve, LinearAndEaseInOutSpanTheirKeys) {
    // The slope is 10 / 2 = 5 per unit of time, so half a unit after the start gives 10 + 2.5 =
    // 12.5.
    ExpectSamples(
        AnimationCurve::Linear(1.0f, 10.0f, 3.0f, 20.0f),
        {{0.0f, 10.0f}, {1.0f, 10.0f}, {1.5f, 12.5f}, {2.0f, 15.0f}, {3.0f, 20.0f}, {4.0f, 20.0f}});
    // Flat tangents: the smooth step 3s^2 - 2s^3 of the normalised time s.
    ExpectSamples(AnimationCurve::EaseInOut(0.0f, 0.0f, 2.0f, 4.0f),
                  {{0.5f, 4.0f * 0.15625f}, {1.0f, 2.0f}, {1.5f, 4.0f * 0.84375f}, {2.0f, 4.0f}});
    // A zero-length span is at its end value everywhere.
    ExpectSamples(AnimationCurve::Linear(1.0f, 0.0f, 1.0f, 5.0f),
                  {{0.0f, 5.0f}, {1.0f, 5.0f}, {2.0f, 5.0f}});
    ExpectSamples(AnimationCurve::EaseInOut(1.0f, 0.0f, 1.0f, 5.0f), {{0.0f, 5.0f}, {2.0f, 5.0f}});
}

// The two tangents of 99 face away from the segment, so using the wrong side gives results far
// off. At s = 0.5, h10 is 0.125 and h11 is -0.125, which gives 0.5 + 0.25 = 0.75.
TEST(AnimationCurve, HermiteUsesOutTangentOfLeftAndInTangentOfRightScaledBySpan) {
    // Keys (0, 0, out 2) and (2, 0, in -1); over a span of 2 the basis gives
    // h10 * 2 * 2 + h11 * 2 * -1 with h10 = s^3 - 2s^2 + s, h11 = s^3 - s^2.
    const AnimationCurve curve(
        {Keyframe{0.0f, 0.0f, 99.0f, 2.0f}, Keyframe{2.0f, 0.0f, -1.0f, 99.0f}});
    for (const float s : {0.25f, 0.5f, 0.75f}) {
        const float h10 = s * s * s - 2.0f * s * s + s;
        const float h11 = s * s * s - s * s;
        EXPECT_NEAR(curve.Evaluate(2.0f * s), h10 * 4.0f - h11 * 2.0f, 1e-5f) << s;
    }
}

TEST(AnimationCurve, MiddleKeysSplitTheCurveIntoSegments) {
    // The keys are passed out of order on purpose; the constructor has to sort them.
    const AnimationCurve curve({Keyframe{2.0f, 10.0f, 0.0f, 0.0f}, Keyframe{0.0f, 0.0f, 5.0f, 5.0f},
                                Keyframe{1.0f, 5.0f, 5.0f, 5.0f}});
    ASSERT_EQ(curve.Length(), 3u);
    EXPECT_EQ(curve.Keys()[0].time, 0.0f);
    EXPECT_EQ(curve.Keys()[2].time, 2.0f);
    // Second segment at s = 0.5: h00 5 + h10 * 5 + h01 10 with h00 = h01 = 0.5, h10 = 0.125.
    ExpectSamples(curve, {{0.5f, 2.5f}, {1.0f, 5.0f}, {1.5f, 8.125f}});
}

TEST(AnimationCurve, InfiniteTangentHoldsTheLeftValue) {
    const float inf = std::numeric_limits<float>::infinity();
    // An infinite tangent marks a step and can't go through the formula, where infinity times zero
    // is not a number. The value stays 1 up to the next key and jumps to 3 exactly there.
    const AnimationCurve curve({Keyframe{0.0f, 1.0f, 0.0f, inf}, Keyframe{1.0f, 3.0f, 0.0f, 0.0f}});
    ExpectSamples(curve, {{0.0f, 1.0f}, {0.99f, 1.0f}, {1.0f, 3.0f}});
}

TEST(AnimationCurve, AddKeyKeepsOrderAndRefusesARepeatedTime) {
    AnimationCurve curve(std::vector<Keyframe>{});
    // The result is the index where the key landed, or -1 when its time is taken. The second call
    // also gives 0 because time 0 goes in front of time 1, and a refused key leaves the stored
    // value as it was.
    EXPECT_EQ(curve.AddKey(1.0f, 10.0f), 0);
    EXPECT_EQ(curve.AddKey(0.0f, 0.0f), 0);
    EXPECT_EQ(curve.AddKey(0.5f, 2.0f), 1);
    EXPECT_EQ(curve.AddKey(0.5f, 9.0f), -1);
    ASSERT_EQ(curve.Length(), 3u);
    EXPECT_EQ(curve.Keys()[1].value, 2.0f);
    // Flat tangents through (0.5, 2): the first half is a smooth step from 0 to 2.
    EXPECT_NEAR(curve.Evaluate(0.25f), 1.0f, 1e-5f);
    EXPECT_TRUE(curve.RemoveKey(1));
    // Two keys remain after the removal, so index 2 is past the end. The curve is then one smooth
    // step from 0 to 10, with 5 at its middle.
    EXPECT_FALSE(curve.RemoveKey(2));
    EXPECT_NEAR(curve.Evaluate(0.5f), 5.0f, 1e-5f);
}

TEST(AnimationCurve, ReadKeysStartFromDefaultsAndAreSortedAndWrittenBack) {
    rapidjson::Document json;
    // The keys are unsorted and time 1 appears twice. The first of the two is kept, so the curve
    // ends at 4, not 99.
    json.Parse(R"({"curve": {"keys": [
        {"time": 1, "value": 4, "inTangent": 0, "outTangent": 0},
        {"time": 0, "value": 2},
        {"time": 1, "value": 99}]}})");
    ASSERT_FALSE(json.HasParseError());
    AnimationCurve curve;
    JsonReadFields reader(json, JsonReadContext{});
    reader.Field("curve", curve);
    EXPECT_FALSE(reader.HadErrors());
    ASSERT_EQ(curve.Length(), 2u);
    // The key without tangents is flat, not given the default curve's slope of 1.
    ExpectSamples(curve, {{0.0f, 2.0f}, {0.5f, 3.0f}, {1.0f, 4.0f}});
    EXPECT_EQ(curve.Keys()[0].outTangent, 0.0f);

    rapidjson::StringBuffer buffer;
    JsonWriter writer(buffer);
    JsonWriteFields fields(writer);
    // The field writer adds only a name and its value, so the enclosing object has to be opened
    // and closed here.
    writer.StartObject();
    fields.Field("curve", curve);
    writer.EndObject();
    EXPECT_EQ(std::string(buffer.GetString()),
              R"({"curve":{"keys":[{"time":0,"value":2,"inTangent":0,"outTangent":0},)"
              R"({"time":1,"value":4,"inTangent":0,"outTangent":0}]}})");
}

TEST(AnimationCurve, MissingKeysFieldKeepsTheCurve) {
    rapidjson::Document json;
    json.Parse(R"({"curve": {}})");
    // Differs from the default curve, which would give 0.5 here, so a reset would be noticed.
    // Halfway from 3 to 5 is 4.
    AnimationCurve curve = AnimationCurve::Linear(0.0f, 3.0f, 1.0f, 5.0f);
    JsonReadFields reader(json, JsonReadContext{});
    reader.Field("curve", curve);
    EXPECT_NEAR(curve.Evaluate(0.5f), 4.0f, 1e-5f);
}

}  // namespace
}  // namespace blush
