#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/makeup/pots/Splash.h"
#include "tests/game/makeup/support/SmallScene.h"

namespace blush {
namespace {

using test::station::SmallScene;

// A green blob with a trigger and a ball with a body that can be moved into it.
constexpr const char* kBlobAndBall = R"(
  {"name": "Blob", "components": [{"type": "MeshFilter", "fields": {"mesh": "Sphere"}},
    {"type": "MeshRenderer", "fields": {"materials": ["Paint"]}},
    {"type": "SphereCollider", "fields": {"isTrigger": true}}, {"type": "Splash", "fields": {"MatchColor": "Green"}}]},
  {"name": "Ball", "position": [5, 0, 0], "components": [{"type": "SphereCollider"},
    {"type": "Rigidbody", "fields": {"useGravity": false}}]})";

class SplashBlob : public ::testing::Test {
protected:
    SplashBlob() : scene(kBlobAndBall) {
        scene.assets.Write("materials/Paint.json", R"({"colors": {"_Color": [0.1, 0.8, 0.3, 0.6]}})");
        scene.Load();
    }
    Splash& Blob() { return scene.Get<Splash>("Blob"); }
    int Clashes() {
        int count = 0;
        for (const auto& line : scene.log->lines) count += line.type == LogType::Info && line.text == "Clash" ? 1 : 0;
        return count;
    }

    SmallScene scene;
};

TEST_F(SplashBlob, TakesItsColourFromItsOwnMaterialAndShowsAChangedOne) {
    EXPECT_TRUE(Blob().Color.ExactlyEquals(Color{0.1f, 0.8f, 0.3f, 0.6f}));
    EXPECT_EQ(Blob().MatchColor, MatchColor::Green);

    const Color painted{0.9f, 0.2f, 0.1f, 1.0f};
    Blob().Color = painted;
    Blob().SetColor();
    Renderer& renderer = scene.Get<Renderer>("Blob");
    EXPECT_TRUE(renderer.material()->color().ExactlyEquals(painted));
    EXPECT_TRUE(renderer.material()->GetColor(Splash::kEmissionColor).ExactlyEquals(painted));
    const Material& shared = *scene.engine->Loaded().Load<Material>("Paint");
    EXPECT_NE(renderer.material(), &shared);
    EXPECT_TRUE(shared.color().ExactlyEquals(Color{0.1f, 0.8f, 0.3f, 0.6f}));
}

TEST_F(SplashBlob, LogsClashOnceForEachColliderThatEntersItsTrigger) {
    Transform& ball = scene.engine->Find("Ball")->transform();
    scene.engine->RunFrames(2);
    EXPECT_EQ(Clashes(), 0);
    ball.SetPosition({0.5f, 0.0f, 0.0f});
    scene.engine->RunFrames(3);
    EXPECT_EQ(Clashes(), 1);
    ball.SetPosition({5.0f, 0.0f, 0.0f});
    scene.engine->RunFrames(1);
    ball.SetPosition({-0.5f, 0.0f, 0.0f});
    scene.engine->RunFrames(1);
    EXPECT_EQ(Clashes(), 2);
    EXPECT_TRUE(Blob().Color.ExactlyEquals(Color{0.1f, 0.8f, 0.3f, 0.6f}));  // nothing else happens
}

}  // namespace
}  // namespace blush
