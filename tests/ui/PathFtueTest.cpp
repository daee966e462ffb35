#include <gtest/gtest.h>

#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "framework/FrameworkTypes.h"
#include "game/GameTypes.h"
#include "tests/support/AssetFolder.h"
#include "tests/ui/PresentationEngine.h"
#include "tests/support/Recorder.h"
#include "ui/PresentationTypes.h"
#include "ui/tutorial/PathFtue.h"

namespace blush {
namespace {

struct Point {
    float x;
    bool press;
};

// A hand on a canvas travelling marks on a line at 100 units per second.
class HandPath {
public:
    explicit HandPath(const std::vector<Point>& path, bool looped = false) {
        std::string marks, points;
        for (std::size_t i = 0; i < path.size(); ++i) {
            marks += fmt::format(R"({}{{"name": "M{}", "components": [{{"type": "RectTransform", "fields": {{"anchoredPosition": [{}, 0]}}}}]}})",
                                 i ? "," : "", i, path[i].x);
            points += fmt::format(R"({}{{"shouldFingerPress": {}, "target": "/Canvas/M{}", "handSpeed": 100}})", i ? "," : "",
                                  path[i].press ? "true" : "false", i);
        }
        assets.Write("ProjectSettings.json", R"({"scenes": ["Level"]})");
        assets.Write("scenes/Level.json", fmt::format(R"({{"objects": [
          {{"name": "Canvas", "components": [{{"type": "RectTransform"}}, {{"type": "Canvas"}}], "children": [{},
            {{"name": "Hand", "components": [{{"type": "RectTransform"}},
              {{"type": "PathFtue", "fields": {{"handT": ".", "isLooped": {}, "points": [{}]}}}}]}}]}}]}})",
                                                      marks, looped ? "true" : "false", points));
        engine = test::PresentationEngine(assets);
        engine->Scenes().LoadScene("Level");
        engine->Step();
        hand = engine->Find("/Canvas/Hand");
    }

    GameObject& Hand() { return *hand; }
    float X() { return Hand().GetComponent<RectTransform>()->AnchoredPosition().x; }
    float Turn() { return Hand().transform().LocalEulerAngles().z; }
    void Seconds(double seconds) { engine->RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }
    // The hand's x and z turn sampled every frame for `seconds`.
    std::vector<std::pair<float, float>> Track(double seconds) {
        std::vector<std::pair<float, float>> track;
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) {
            engine->Step();
            track.emplace_back(X(), Turn());
        }
        return track;
    }

    test::AssetFolder assets;
    std::unique_ptr<Engine> engine;
    GameObject* hand = nullptr;
};

TEST(PathFtue, MovesAtItsSpeedPressesAndLiftsThenStartsOverFromTheFirstPoint) {
    HandPath path({{0, false}, {100, true}, {100, false}});
    path.Seconds(0.5);  // 100 units at 100 units per second, the library's default ease
    EXPECT_GT(path.X(), 50.0f);
    EXPECT_LT(path.X(), 90.0f);
    path.Seconds(0.5 + 0.3);  // arrived, pressed for 0.3 s of its 0.4 s turn
    EXPECT_NEAR(path.X(), 100.0f, 1e-3f);
    EXPECT_GT(path.Turn(), 10.0f);
    path.Seconds(0.2);  // lifted (the last point is where the hand is: no move)
    EXPECT_NEAR(path.Turn(), 0.0f, 0.5f);
    path.Seconds(0.05);
    EXPECT_LT(path.X(), 30.0f);  // back at the first point, moving again
}

TEST(PathFtue, RunsOnRealTimeWhateverTheGamesTimeScale) {
    HandPath path({{0, false}, {100, false}});
    path.engine->Clock().SetTimeScale(0.0f);
    path.Seconds(1.1);
    EXPECT_FLOAT_EQ(path.X(), 100.0f);
}

TEST(PathFtue, PressesOnlyWhereTheFingerGoesDown) {
    HandPath flat({{0, false}, {100, false}, {50, false}});
    for (const auto& [x, turn] : flat.Track(4.0)) EXPECT_EQ(turn, 0.0f);

    // Pressed at the first point of every pass, as the last point lifts it.
    HandPath liftAtEnd({{0, true}, {100, false}});
    int presses = 0;
    float last = 0.0f;
    for (const auto& [x, turn] : liftAtEnd.Track(5.0)) {
        presses += last < 14.0f && turn >= 14.0f;
        last = turn;
    }
    EXPECT_GE(presses, 2);

    // Held down from the first pass on: the finger never lifts.
    HandPath heldDown({{0, true}, {100, true}});
    const auto track = heldDown.Track(5.0);
    for (std::size_t i = 60; i < track.size(); ++i) EXPECT_NEAR(track[i].second, 15.0f, 0.5f) << "frame " << i;
}

TEST(PathFtue, DeactivatingPutsTheHandBackUpright) {
    HandPath path({{0, false}, {100, true}});
    path.Seconds(1.2);
    ASSERT_GT(path.Turn(), 1.0f);
    path.Hand().SetActive(false);
    EXPECT_FLOAT_EQ(path.X(), 0.0f);
    EXPECT_FLOAT_EQ(path.Turn(), 0.0f);
    path.Seconds(0.5);
    EXPECT_FLOAT_EQ(path.X(), 0.0f);  // its moves stopped with it
    path.Hand().SetActive(true);
    path.Seconds(0.5);
    EXPECT_GT(path.X(), 50.0f);  // and start again from the first point
    EXPECT_LT(path.X(), 90.0f);
}

}  // namespace
}  // namespace blush
