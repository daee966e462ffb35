#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/FrameworkTypes.h"
#include "game/GameTypes.h"
#include "tests/support/AssetFolder.h"
#include "tests/ui/PresentationEngine.h"
#include "tests/support/Recorder.h"
#include "ui/PresentationTypes.h"
#include "ui/loading/LoadingSphereAnimation.h"
#include "ui/loading/LoadingSquareAnimation.h"

namespace blush {
namespace {

constexpr double kStep = 1.0 / 60.0;
const Color kRose{0.9f, 0.3f, 0.5f, 1.0f};
const Color kPlum{0.5f, 0.2f, 0.6f, 1.0f};

std::string Square(const char* name, int x, int y) {
    return fmt::format(R"({{"name": "{}", "components": [{{"type": "RectTransform", "fields": {{"anchoredPosition": [{}, {}], "sizeDelta": [64, 64]}}}}, {{"type": "Image"}}]}})",
                       name, x, y);
}

// The square indicator's structure: squares 1 to 3 at the top right, bottom right and bottom
// left, "Pivot" in the middle holding "Corner" and square 0 at the top left.
std::string SquareChildren() {
    return Square("Square1", 40, 40) + "," + Square("Square2", 40, -40) + "," + Square("Square3", -40, -40) +
           R"(, {"name": "Pivot", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [0, 0]}}], "children": [
               {"name": "Corner", "components": [{"type": "RectTransform", "fields": {"anchoredPosition": [-40, 40], "sizeDelta": [0, 0]}}]},)" +
           Square("Square0", -40, 40) + "]}";
}

std::string Dots(int count) {
    std::string dots;
    for (int i = 0; i < count; ++i) {
        dots += fmt::format(R"({}{{"name": "Dot{}", "components": [{{"type": "RectTransform", "fields": {{"anchoredPosition": [{}, 0], "sizeDelta": [40, 40]}}}}, {{"type": "Image"}}]}})",
                            i ? "," : "", i, -160 + 80 * i);
    }
    return dots;
}

// One indicator (`type` with `fields`) over `children`, on a 720x1280 canvas.
class Indicator {
public:
    Indicator(const std::string& type, const std::string& fields, const std::string& children) {
        assets.Write("ProjectSettings.json", R"({"scenes": ["Loading"]})");
        assets.Write("scenes/Loading.json", fmt::format(R"({{"objects": [
          {{"name": "Canvas", "components": [{{"type": "RectTransform"}}, {{"type": "Canvas"}}], "children": [
            {{"name": "Indicator", "components": [
              {{"type": "RectTransform", "fields": {{"anchoredPosition": [0, 200], "sizeDelta": [400, 160]}}}},
              {{"type": "{}", "fields": {{{}}}}}], "children": [{}]}}]}}
        ]}})",
                                                         type, fields, children));
        engine = test::PresentationEngine(assets);
        log = std::make_unique<test::LogCapture>(*engine);
        engine->Scenes().LoadScene("Loading");
        created = engine->Clock().GameTime();
        engine->Step();
    }

    Transform& Find(const std::string& path) {
        Transform* found = GameObject::Find("Canvas")->transform().Find("Indicator/" + path);
        if (!found) throw std::out_of_range(path);
        return *found;
    }
    // Square k as the indicator found it at start-up (the squares change parents as they go).
    Image& SquareImage(int k) {
        return *engine->FindObjectOfType<LoadingSquareAnimation>()->images.at(static_cast<std::size_t>(k));
    }
    void RunTo(double seconds) {
        while (engine->Clock().GameTime() - created < seconds - 1e-9) engine->Step();
    }

    test::AssetFolder assets;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<test::LogCapture> log;
    double created = 0.0;
};

void ExpectColor(const Color& actual, const Color& expected, const std::string& where = "") {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f) << where;
    EXPECT_NEAR(actual.g, expected.g, 1e-5f) << where;
    EXPECT_NEAR(actual.b, expected.b, 1e-5f) << where;
    EXPECT_NEAR(actual.a, expected.a, 1e-5f) << where;
}

// Degrees the pivot has turned clockwise (0 to 360).
float ClockwiseTurn(const Transform& pivot) {
    float degrees = 0.0f;
    Vector3 axis;
    pivot.LocalRotation().ToAngleAxis(degrees, axis);
    if (axis.z > 0.0f) degrees = 360.0f - degrees;
    return std::fmod(degrees + 360.0f, 360.0f);
}

TEST(LoadingSquareAnimation, EachLoopTakesFivePointTwoSecondsAndTurnsThePivotAQuarterFurther) {
    Indicator squares("LoadingSquareAnimation", R"("colors": [[1, 1, 1, 1]])", SquareChildren());
    Transform& corner = squares.Find("Pivot/Corner");
    Transform& pivot = squares.Find("Pivot");
    const std::vector<Vector3> start{squares.SquareImage(0).transform().Position(), squares.SquareImage(1).transform().Position(),
                                     squares.SquareImage(2).transform().Position(), squares.SquareImage(3).transform().Position()};
    // A loop starts where the corner is back at full size after being shrunk.
    std::vector<double> loopStarts;
    float previous = corner.LocalScale().x;
    std::vector<float> turns;
    while (squares.engine->Clock().GameTime() - squares.created < 16.0) {
        squares.engine->Step();
        const float scale = corner.LocalScale().x;
        if (scale > previous + 0.3f) {
            loopStarts.push_back(squares.engine->Clock().GameTime() - squares.created);
            turns.push_back(ClockwiseTurn(pivot));
            if (loopStarts.size() == 1) {
                // One place further round: square 0 at square 1's old place, square i at i + 1's.
                for (int k = 0; k < 4; ++k) {
                    const Vector3 place = start[static_cast<std::size_t>((k + 1) % 4)];
                    const Vector3 now = squares.SquareImage(k).transform().Position();
                    EXPECT_NEAR(now.x, place.x, 0.5f) << "square " << k;
                    EXPECT_NEAR(now.y, place.y, 0.5f) << "square " << k;
                }
                EXPECT_NEAR(squares.SquareImage(1).transform().LocalScale().x, 1.0f, 1e-3f);
            }
        }
        previous = scale;
    }
    ASSERT_EQ(loopStarts.size(), 3u);
    // Each loop's waits are each seen up to a frame late.
    for (std::size_t i = 0; i < loopStarts.size(); ++i) {
        EXPECT_NEAR(loopStarts[i], 5.2 * static_cast<double>(i + 1), 3.0 * kStep * static_cast<double>(i + 1)) << i;
        EXPECT_NEAR(turns[i], std::fmod(90.0f * static_cast<float>(i + 1), 360.0f), 0.5f) << i;
    }
    EXPECT_EQ(squares.log->Count(LogType::Error), 0);
}

struct ColourCase {
    const char* name;
    std::string colors;
    // The squares' colour while shrinking in loops 1, 2 and 3 (0: rose, 1: plum).
    std::vector<int> perLoop;
};

class LoadingSquareColours : public ::testing::TestWithParam<ColourCase> {};

TEST_P(LoadingSquareColours, TheSquaresTakeTheColoursInTurnAtEachQuarterTurn) {
    const ColourCase& c = GetParam();
    Indicator squares("LoadingSquareAnimation", R"("colors": )" + c.colors, SquareChildren());
    const Color palette[] = {kRose, kPlum};
    for (std::size_t loop = 0; loop < c.perLoop.size(); ++loop) {
        // Mid-shrink of each loop: every square shows the colour of that loop.
        squares.RunTo(5.2 * static_cast<double>(loop) + 1.0);
        for (int k = 0; k < 4; ++k) {
            ExpectColor(squares.SquareImage(k).color, palette[c.perLoop[loop]], fmt::format("loop {} square {}", loop, k));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LoadingSquareColours,
                         ::testing::Values(ColourCase{"Two", "[[0.9, 0.3, 0.5, 1], [0.5, 0.2, 0.6, 1]]", {0, 1, 0}},
                                           ColourCase{"One", "[[0.9, 0.3, 0.5, 1]]", {0, 0, 0}}),
                         [](const ::testing::TestParamInfo<ColourCase>& c) { return std::string(c.param.name); });

struct DamagedSquares {
    const char* name;
    std::string fields;
    std::string children;
};

class LoadingSquareDamaged : public ::testing::TestWithParam<DamagedSquares> {};

TEST_P(LoadingSquareDamaged, LogsOneErrorAndLeavesTheSquaresStill) {
    const DamagedSquares& c = GetParam();
    Indicator squares("LoadingSquareAnimation", c.fields, c.children);
    squares.engine->RunFrames(180);
    EXPECT_EQ(squares.log->Count(LogType::Error), 1);
    EXPECT_TRUE(squares.log->Contains(LogType::Error, "LoadingSquareAnimation"));
    EXPECT_EQ(squares.log->Count(LogType::Exception), 0);
    if (Transform* first = GameObject::Find("Canvas")->transform().Find("Indicator/Square1")) {
        EXPECT_EQ(first->LocalScale(), Vector3::One);
        EXPECT_EQ(first->Parent()->Name(), "Indicator");
    }
}

std::string Without(std::string text, const std::string& part) {
    const std::size_t at = text.find(part);
    if (at != std::string::npos) text.erase(at, part.size());
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoadingSquareDamaged,
    ::testing::Values(DamagedSquares{"NoColours", R"("colors": [])", SquareChildren()},
                      DamagedSquares{"NoPivot", R"("colors": [[1, 1, 1, 1]])", Square("Square1", 40, 40)},
                      DamagedSquares{"NoCorner", R"("colors": [[1, 1, 1, 1]])",
                                     Without(SquareChildren(), R"({"name": "Corner", "components": [{"type": "RectTransform", "fields": {"anchoredPosition": [-40, 40], "sizeDelta": [0, 0]}}]},)")},
                      DamagedSquares{"NoSquareZero", R"("colors": [[1, 1, 1, 1]])",
                                     Without(SquareChildren(), "," + Square("Square0", -40, 40))}),
    [](const ::testing::TestParamInfo<DamagedSquares>& c) { return std::string(c.param.name); });

// The dots' anchored positions.
std::vector<Vector2> DotPlaces(const LoadingSphereAnimation& dots) {
    std::vector<Vector2> places;
    for (const Ref<RectTransform>& dot : dots.rectTransforms) places.push_back(dot->AnchoredPosition());
    return places;
}

TEST(LoadingSphereAnimation, FiveDotsAtSpeedFiveJumpForAFifthOfASecondWhileTheFirstSlidesForOne) {
    Indicator row("LoadingSphereAnimation", R"("speed": 5)", Dots(5));
    auto& dots = *row.engine->FindObjectOfType<LoadingSphereAnimation>();
    ASSERT_EQ(dots.rectTransforms.size(), 5u);
    EXPECT_EQ(dots.maxDistance, 320.0f);
    // The routine waits one frame, then dot 0 slides and dot 1 jumps; time from there.
    row.engine->Step();
    const double begin = row.engine->Clock().GameTime();
    auto at = [&](double seconds) {
        while (row.engine->Clock().GameTime() - begin < seconds - 1e-9) row.engine->Step();
        return DotPlaces(dots);
    };
    std::vector<Vector2> places = at(0.1);
    EXPECT_LT(places[1].x, -80.0f) << "on its way to dot 0's home";
    EXPECT_GT(places[1].x, -160.0f);
    EXPECT_GT(places[1].y, 50.0f) << "high in its jump";
    EXPECT_EQ(places[2], (Vector2{0.0f, 0.0f})) << "dot 2 waits its turn";
    places = at(0.2 + 2.0 * kStep);
    EXPECT_NEAR(places[1].x, -160.0f, 1e-3f);
    EXPECT_NEAR(places[1].y, 0.0f, 1e-3f);
    EXPECT_GT(places[2].y, 0.0f) << "dot 2 has taken off";
    // Dot 0's slide to the last home, on the default ease (out-quad): 75 % of the way at half
    // its second.
    places = at(0.5);
    EXPECT_NEAR(places[0].x, -160.0f + 0.75f * 320.0f, 8.0f);
    EXPECT_NEAR(places[0].y, 0.0f, 1e-3f);
    EXPECT_EQ(row.log->Count(LogType::Error), 0);
}

TEST(LoadingSphereAnimation, EachDotTakesTheColourOfItsPlaceInTheRow) {
    Indicator row("LoadingSphereAnimation", R"("startColor": [0.9, 0.3, 0.5, 1], "endColor": [0.5, 0.2, 0.6, 1])",
                  Dots(5));
    auto& dots = *row.engine->FindObjectOfType<LoadingSphereAnimation>();
    const Color middle = Color::Lerp(kPlum, kRose, 0.5f);
    ExpectColor(dots.rectTransformImages[0]->color, kRose);
    ExpectColor(dots.rectTransformImages[4]->color, kPlum);
    ExpectColor(dots.rectTransformImages[2]->color, middle);
    // Dot 0 on its way to the far end blends towards the end colour as it goes.
    row.engine->RunFrames(30);
    const float t = (160.0f - dots.rectTransforms[0]->AnchoredPosition().x) / 320.0f;
    EXPECT_LT(t, 1.0f);
    // The colour is taken in Update, before the frame's tweens move the dot.
    EXPECT_NEAR(dots.rectTransformImages[0]->color.g, Color::Lerp(kPlum, kRose, t).g, 0.005f);
}

struct DamagedRow {
    const char* name;
    std::string fields;
    int dots;
    const char* error;
};

class LoadingSphereDamaged : public ::testing::TestWithParam<DamagedRow> {};

TEST_P(LoadingSphereDamaged, LogsOneErrorAndNothingMoves) {
    const DamagedRow& c = GetParam();
    Indicator row("LoadingSphereAnimation", c.fields, Dots(c.dots));
    row.engine->RunFrames(60);
    EXPECT_EQ(row.log->Count(LogType::Error), 1);
    EXPECT_TRUE(row.log->Contains(LogType::Error, c.error));
    EXPECT_EQ(row.log->Count(LogType::Exception), 0);
    for (const Vector2& place : DotPlaces(*row.engine->FindObjectOfType<LoadingSphereAnimation>()))
        EXPECT_EQ(place.y, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, LoadingSphereDamaged,
                         ::testing::Values(DamagedRow{"NoDots", R"("speed": 5)", 0, "no dots"},
                                           DamagedRow{"ZeroSpeed", R"("speed": 0)", 5, "speed is 0"},
                                           DamagedRow{"NegativeSpeed", R"("speed": -2)", 5, "speed is -2"}),
                         [](const ::testing::TestParamInfo<DamagedRow>& c) { return std::string(c.param.name); });

TEST(LoadingSphereAnimation, OneDotOnlySlidesInPlace) {
    Indicator row("LoadingSphereAnimation", R"("speed": 5, "startColor": [0.9, 0.3, 0.5, 1])", Dots(1));
    row.engine->RunFrames(120);
    auto& dots = *row.engine->FindObjectOfType<LoadingSphereAnimation>();
    EXPECT_EQ(DotPlaces(dots)[0], (Vector2{-160.0f, 0.0f}));
    ExpectColor(dots.rectTransformImages[0]->color, kRose);
    EXPECT_EQ(row.log->Count(LogType::Error) + row.log->Count(LogType::Exception), 0);
}

}  // namespace
}  // namespace blush
