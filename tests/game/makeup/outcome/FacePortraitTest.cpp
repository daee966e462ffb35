#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/RawImage.h"
#include "game/makeup/outcome/FacePortrait.h"
#include "tests/game/makeup/support/SmallScene.h"

namespace blush {
namespace {

using test::station::SmallScene;

constexpr const char* kPortraitScene = R"(
  {"name": "Face", "position": [1, 2, 3], "rotation": [0, 90, 0]},
  {"name": "Portrait", "components": [{"type": "Camera"},
    {"type": "FacePortrait", "fields": {"_face": "/Face", "_pictures": ["/Canvas/Panel/Picture"],
      "_aim": [0, 0.1, 0], "_distance": 0.5, "_resolution": 64}}]},
  {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
    {"name": "Panel", "active": false, "components": [{"type": "RectTransform"}], "children": [
      {"name": "Picture", "components": [{"type": "RectTransform"}, {"type": "RawImage"}]}]}]})";

class Portrait : public ::testing::Test {
protected:
    Portrait() : scene(kPortraitScene) { scene.Load(); }

    FacePortrait& Component() { return scene.Get<FacePortrait>("/Portrait"); }
    Camera& Lens() { return scene.Get<Camera>("/Portrait"); }
    Transform& Face() { return scene.engine->Find("/Face")->transform(); }
    GameObject& Panel() { return *scene.engine->Find("/Canvas")->transform().Find("Panel")->GetGameObject(); }
    void ExpectFacing() {
        const Vector3 front = Face().Forward();
        const Vector3 aim = Face().TransformPoint({0.0f, 0.1f, 0.0f});
        EXPECT_LT((Lens().transform().Position() - (aim + front * 0.5f)).Magnitude(), 1e-4f);
        EXPECT_LT((Lens().transform().Forward() + front).Magnitude(), 1e-4f) << "the camera looks back at the face";
    }

    SmallScene scene;
};

TEST_F(Portrait, ThePicturesShowTheCamerasOwnTextureWhichDrawsOnlyWhileOneIsShown) {
    RenderTexture* texture = Component().Texture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), 64);
    EXPECT_EQ(Lens().TargetTexture(), texture);
    EXPECT_EQ(scene.engine->Find("/Canvas")->transform().Find("Panel/Picture")->GetComponent<RawImage>()->texture.Get(),
              texture);
    EXPECT_FALSE(Lens().Enabled());

    Panel().SetActive(true);
    scene.engine->Step();
    EXPECT_TRUE(Lens().Enabled());
    ExpectFacing();

    Panel().SetActive(false);
    scene.engine->Step();
    EXPECT_FALSE(Lens().Enabled());
    EXPECT_EQ(scene.log->Count(LogType::Error), 0);
}

TEST_F(Portrait, TheCameraFollowsTheFaceWhileItDraws) {
    Panel().SetActive(true);
    scene.engine->Step();
    Face().SetPositionAndRotation({-2.0f, 1.5f, 0.0f}, Quaternion::Euler(10.0f, -120.0f, 0.0f));
    scene.engine->Step();
    ExpectFacing();
}

TEST(PortraitScene, WithoutACameraItReportsOnceAndShowsNothing) {
    SmallScene scene(R"(
      {"name": "Face"},
      {"name": "Portrait", "components": [{"type": "FacePortrait", "fields": {"_face": "/Face"}}]})");
    scene.Load();
    scene.engine->RunFrames(3);
    EXPECT_EQ(scene.Get<FacePortrait>("/Portrait").Texture(), nullptr);
    EXPECT_EQ(scene.log->Count(LogType::Error), 1);
}

}  // namespace
}  // namespace blush
