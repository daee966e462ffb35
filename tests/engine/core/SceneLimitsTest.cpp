#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "tests/support/AssetFolder.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

// A component with a sized field and one number field of each kind that must be finite.
class Sized : public Component {
public:
    void Reflect(Fields& fields) override {
        fields.Count("copies", copies, {0, 100});
        fields.Field("speed", speed);
        fields.Field("ratio", ratio);
        fields.Field("offset", offset);
        fields.Field("turn", turn);
        fields.Field("tint", tint);
        fields.Field("area", area);
        fields.FieldAllowingInfinity("slope", slope);
    }
    int copies = 7;
    float speed = 1.5f;
    double ratio = 0.25;
    Vector3 offset{1.0f, 2.0f, 3.0f};
    Quaternion turn;
    Color tint = Color::Red;
    Rect area{0.0f, 0.0f, 4.0f, 2.0f};
    float slope = 0.5f;
};

Sized& SizedOn(GameObject& object) { return *object.GetComponent<Sized>(); }

// One bad value in a scene file: the object entry that carries it, the error that must name
// the field, and what the loaded object holds instead.
struct BadValue {
    const char* what;
    std::string entry;
    std::string error;
    std::function<void(GameObject&)> check;
};

std::string WithSized(const std::string& fields) {
    return R"("components": [{"type": "Sized", "fields": {)" + fields + "}}]";
}

std::string WithParticles(const std::string& modules) {
    return R"("components": [{"type": "ParticleSystem", "fields": {)" + modules + "}}]";
}

class BadValues : public ::testing::TestWithParam<BadValue> {};

TEST_P(BadValues, AreRefusedWithTheFieldNamedAndTheLoadGoesOnWithTheFallback) {
    test::AssetFolder assets;
    assets.Write("scenes/Limits.json", R"({"objects": [{"name": "Bad", )" + GetParam().entry +
                                           R"(}, {"name": "After", )" + WithSized(R"("copies": 3)") + "}]}");
    EngineOptions options = test::QuietOptions();
    options.assetsFolder = assets.Path();
    Engine engine(options);
    engine.Types().RegisterComponent<Sized>("Sized");
    test::LogCapture capture(engine);

    ASSERT_TRUE(engine.Scenes().LoadScene("Limits"));
    EXPECT_TRUE(capture.Contains(LogType::Error, "scenes/Limits.json: /Bad: " + GetParam().error))
        << (capture.lines.empty() ? "no error line" : capture.lines.front().text);
    EXPECT_EQ(capture.Count(LogType::Error), 1);
    GameObject* bad = engine.Find("/Bad");
    ASSERT_NE(bad, nullptr);
    GetParam().check(*bad);
    // The objects after the bad value load as written.
    ASSERT_NE(engine.Find("/After"), nullptr);
    EXPECT_EQ(SizedOn(*engine.Find("/After")).copies, 3);
}

constexpr float kInfinity = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    SceneFiles, BadValues,
    ::testing::Values(
        BadValue{"CountPastItsLimit", WithSized(R"("copies": 2000000000)"),
                 "Sized.copies: 2000000000 is past the limit of 100; using 100",
                 [](GameObject& o) { EXPECT_EQ(SizedOn(o).copies, 100); }},
        BadValue{"CountPastEveryInteger", WithSized(R"("copies": 1e400)"),
                 "Sized.copies: Infinity is past the limit of 100; using 100",
                 [](GameObject& o) { EXPECT_EQ(SizedOn(o).copies, 100); }},
        BadValue{"NegativeCount", WithSized(R"("copies": -5)"), "Sized.copies: -5 is below the least of 0; keeping 7",
                 [](GameObject& o) { EXPECT_EQ(SizedOn(o).copies, 7); }},
        BadValue{"FractionalCount", WithSized(R"("copies": 2.5)"), "Sized.copies: expected a whole number, got a number",
                 [](GameObject& o) { EXPECT_EQ(SizedOn(o).copies, 7); }},
        BadValue{"FloatOverflowingTheFile", WithSized(R"("speed": 1e400)"),
                 "Sized.speed: expected a finite number of at most 3.4e38 in size, got Infinity",
                 [](GameObject& o) { EXPECT_EQ(SizedOn(o).speed, 1.5f); }},
        BadValue{"FloatOverflowingAFloat", WithSized(R"("speed": -1e39)"), "Sized.speed: expected a finite number",
                 [](GameObject& o) { EXPECT_EQ(SizedOn(o).speed, 1.5f); }},
        BadValue{"NaNText", WithSized(R"("speed": "NaN")"), "Sized.speed: expected a finite number of at most 3.4e38 in size, got NaN",
                 [](GameObject& o) { EXPECT_EQ(SizedOn(o).speed, 1.5f); }},
        BadValue{"InfiniteDouble", WithSized(R"("ratio": -1e400)"), "Sized.ratio: expected a finite number, got -Infinity",
                 [](GameObject& o) { EXPECT_EQ(SizedOn(o).ratio, 0.25); }},
        BadValue{"VectorElement", WithSized(R"("offset": [0, "Infinity", 0])"), "Sized.offset: expected a finite number",
                 [](GameObject& o) { EXPECT_EQ(SizedOn(o).offset, (Vector3{1.0f, 2.0f, 3.0f})); }},
        BadValue{"EulerAngle", WithSized(R"("turn": [0, 1e39, 0])"), "Sized.turn: expected a finite number",
                 [](GameObject& o) { EXPECT_EQ(SizedOn(o).turn, Quaternion{}); }},
        BadValue{"ColourChannel", WithSized(R"("tint": [1, 1e300, 0, 1])"), "Sized.tint: expected a finite number",
                 [](GameObject& o) { EXPECT_EQ(SizedOn(o).tint, Color::Red); }},
        BadValue{"RectSize", WithSized(R"("area": [0, 0, 1e400, 1])"), "Sized.area: expected a finite number",
                 [](GameObject& o) { EXPECT_EQ(SizedOn(o).area.width, 4.0f); }},
        BadValue{"NaNTangent", WithSized(R"("slope": "NaN")"), "Sized.slope: expected a finite number",
                 [](GameObject& o) { EXPECT_EQ(SizedOn(o).slope, 0.5f); }},
        BadValue{"Position", R"("position": [1e400, 0, 0])", "transform.position: expected a finite number",
                 [](GameObject& o) { EXPECT_EQ(o.transform().LocalPosition(), Vector3::Zero); }},
        BadValue{"Scale", R"("scale": [1, "NaN", 1], "position": [0, 2, 0])", "transform.scale: expected a finite number",
                 [](GameObject& o) {
                     EXPECT_EQ(o.transform().LocalScale(), Vector3::One);
                     EXPECT_EQ(o.transform().LocalPosition(), (Vector3{0.0f, 2.0f, 0.0f}));
                 }},
        BadValue{"ParticleCount", WithParticles(R"("main": {"maxParticles": 2000000000, "duration": 3})"),
                 "ParticleSystem.main.maxParticles: 2000000000 is past the limit of 10000; using 10000",
                 [](GameObject& o) {
                     EXPECT_EQ(o.GetComponent<ParticleSystem>()->main().maxParticles, ParticleSystem::kMostParticles);
                     EXPECT_EQ(o.GetComponent<ParticleSystem>()->main().duration, 3.0f);
                 }},
        BadValue{"ParticleBurst", WithParticles(R"("emission": {"burstCount": 2000000000})"),
                 "ParticleSystem.emission.burstCount: 2000000000 is past the limit of 10000; using 10000",
                 [](GameObject& o) { EXPECT_EQ(o.GetComponent<ParticleSystem>()->emission().burstCount, 10'000); }},
        BadValue{"ParticleDuration", WithParticles(R"("main": {"duration": 1e400, "startSize": 2})"),
                 "ParticleSystem.main.duration: expected a finite number",
                 [](GameObject& o) {
                     EXPECT_EQ(o.GetComponent<ParticleSystem>()->main().duration, 5.0f);
                     EXPECT_EQ(o.GetComponent<ParticleSystem>()->main().startSize, 2.0f);
                 }},
        BadValue{"FontSize", R"("components": [{"type": "Text", "fields": {"fontSize": 2000000000, "text": "Hi"}}])",
                 "Text.fontSize: 2000000000 is past the limit of 1000; using 1000",
                 [](GameObject& o) {
                     EXPECT_EQ(o.GetComponent<Text>()->fontSize, Text::kMostFontSize);
                     EXPECT_EQ(o.GetComponent<Text>()->text, "Hi");
                 }}),
    [](const ::testing::TestParamInfo<BadValue>& param) { return std::string(param.param.what); });

TEST(SceneNumbers, InfiniteTangentsAreTakenAndClonesCopyWhatTheirOriginalHolds) {
    test::AssetFolder assets;
    assets.Write("scenes/Steps.json", R"({"objects": [{"name": "Step", "components": [
        {"type": "Sized", "fields": {"slope": "-Infinity", "copies": 100, "speed": 0e400}}]}]})");
    EngineOptions options = test::QuietOptions();
    options.assetsFolder = assets.Path();
    Engine engine(options);
    engine.Types().RegisterComponent<Sized>("Sized");
    test::LogCapture capture(engine);
    ASSERT_TRUE(engine.Scenes().LoadScene("Steps"));
    GameObject& step = *engine.Find("/Step");
    EXPECT_EQ(SizedOn(step).slope, -kInfinity);
    EXPECT_EQ(SizedOn(step).copies, 100);  // the limit itself is allowed
    EXPECT_EQ(SizedOn(step).speed, 0.0f);   // a zero with a huge exponent is still zero

    // A value that code set is copied as it is, not refused as a file's would be.
    SizedOn(step).speed = std::numeric_limits<float>::quiet_NaN();
    SizedOn(step).offset = Vector3{kInfinity, 0.0f, 0.0f};
    GameObject* clone = Instantiate(step);
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(std::isnan(SizedOn(*clone).speed));
    EXPECT_EQ(SizedOn(*clone).offset.x, kInfinity);
    EXPECT_EQ(capture.Count(LogType::Error), 0);
}

TEST(SceneNumbers, AFileWithAnOverflowingNumberReportsItsOtherFaultsWhereTheyAre) {
    test::AssetFolder assets;
    const std::string broken = R"({"objects": [{"name": "A", "position": [-1e400, 1e999999999999999999, 0]}, ]})";
    assets.Write("scenes/Broken.json", broken);
    assets.Write("scenes/Text.json", R"({"objects": [{"name": "1e400"}]})");
    EngineOptions options = test::QuietOptions();
    options.assetsFolder = assets.Path();
    Engine engine(options);
    test::LogCapture capture(engine);
    EXPECT_FALSE(engine.Scenes().LoadScene("Broken"));
    EXPECT_TRUE(capture.Contains(LogType::Error, "scenes/Broken.json: malformed JSON at offset " +
                                                     std::to_string(broken.find(", ]") + 2)));
    ASSERT_TRUE(engine.Scenes().LoadScene("Text"));
    EXPECT_NE(engine.Find("/1e400"), nullptr);  // texts are left as they are
}

}  // namespace
}  // namespace blush
