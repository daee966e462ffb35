#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/RawImage.h"
#include "framework/FrameworkTypes.h"
#include "game/GameTypes.h"
#include "game/store/ContentAnimation.h"
#include "game/store/RenderTextureController.h"
#include "game/store/StoreSystem.h"
#include "tests/game/store/StoreFixture.h"
#include "tests/support/AssetFolder.h"

namespace blush {
namespace {

struct Names {
    const char* own;
    const char* parent;
    const char* grandparent;
    const char* texture;
};

class RenderTextureChoice : public ::testing::TestWithParam<Names> {};

TEST_P(RenderTextureChoice, FollowsTheNamesAroundTheComponent) {
    const Names& c = GetParam();
    EXPECT_EQ(RenderTextureController::TextureNameFor(c.own, c.parent, c.grandparent), c.texture);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RenderTextureChoice,
    ::testing::Values(Names{"Camera", "GiftBox", "Rig", "3DGiftBoxRenderTexture"},
                      Names{"Camera", "Box", "GiftRig", "3DGiftBoxRenderTexture"},
                      // The gift box wins over the content preview.
                      Names{"3DContentRndImage", "Gift", "ContentRndSystem", "3DGiftBoxRenderTexture"},
                      Names{"Image", "ContentRndSystem", "Panel", "3DContentRenderTexture"},
                      Names{"Camera", "Rig", "ContentRndSystem", "3DContentRenderTexture"},
                      Names{"3DContentRndImage", "Frame", "Panel", "3DContentRenderTexture"},
                      // Case-sensitive, and only the parent and grandparent count.
                      Names{"Image", "giftbox", "contentrndsystem", ""},
                      Names{"GiftImage", "Frame", "Panel", ""},
                      Names{"Image", "Frame", "Panel", ""}));

class RenderTextureWiring : public ::testing::Test {
protected:
    RenderTextureWiring() {
        assets.Write("rendertextures/3DContentRenderTexture.json", R"({"width": 96, "height": 48})");
        assets.Write("rendertextures/3DGiftBoxRenderTexture.json", R"({"width": 24, "height": 24})");
        EngineOptions options = test::QuietOptions();
        options.assetsFolder = assets.Path();
        engine = std::make_unique<Engine>(options);
        RegisterFrameworkTypes(engine->Types());
        RegisterGameTypes(engine->Types());
    }

    // A `leaf` under `parentName` under `grandparentName`, made inactive, then activated.
    template <class Part>
    Part& Build(const std::string& grandparentName, const std::string& parentName, const std::string& leafName) {
        GameObject* grandparent = GameObject::Create(grandparentName);
        GameObject* parent = GameObject::Create(parentName);
        parent->transform().SetParent(&grandparent->transform());
        GameObject* leaf = GameObject::Create(leafName);
        leaf->transform().SetParent(&parent->transform());
        leaf->SetActive(false);
        Part* part = leaf->AddComponent<Part>();
        leaf->AddComponent<RenderTextureController>();
        leaf->SetActive(true);
        return *part;
    }

    test::AssetFolder assets;
    std::unique_ptr<Engine> engine;
};

TEST_F(RenderTextureWiring, ARawImageUnderTheContentRigShowsTheContentTextureInWhite) {
    RawImage& image = Build<RawImage>("Store", "ContentRndSystem", "Image");
    const auto* texture = dynamic_cast<const RenderTexture*>(image.texture.Get());
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Name(), "3DContentRenderTexture");
    EXPECT_EQ(texture->Width(), 96);
    EXPECT_EQ(image.color, Color::White);
}

TEST_F(RenderTextureWiring, ACameraUnderAGiftRendersIntoTheGiftTextureSharedByName) {
    Camera& camera = Build<Camera>("Preview", "GiftBox", "Camera");
    ASSERT_NE(camera.TargetTexture(), nullptr);
    EXPECT_EQ(camera.TargetTexture()->Name(), "3DGiftBoxRenderTexture");
    const RawImage& image = Build<RawImage>("Button", "GiftBox", "Image");
    EXPECT_EQ(image.texture.Get(), camera.TargetTexture()) << "one texture per name";
}

TEST_F(RenderTextureWiring, ACameraWithoutAMatchingNameKeepsRenderingToTheScreen) {
    Camera& camera = Build<Camera>("World", "Rig", "Camera");
    EXPECT_EQ(camera.TargetTexture(), nullptr);
}

TEST(ContentAnimation, SpinsAboutTheVerticalAxisAtItsSpeed) {
    Engine engine(test::QuietOptions());
    GameObject* object = GameObject::Create("Chair");
    object->AddComponent<ContentAnimation>()->rotateSpeed = 30.0f;
    engine.RunFrames(60);
    EXPECT_NEAR(object->transform().LocalEulerAngles().y, 30.0f, 0.01f);
    EXPECT_NEAR(object->transform().LocalEulerAngles().x, 0.0f, 0.01f);
}

TEST(StorePreview, TheRigShowsWhileTheStoreIsOpenWithTheSelectedItemOfTheOpenTab) {
    test::store::StoreScene scene({test::store::TabWithLocked(2), test::store::TabWithLocked(2)});
    scene.Load();
    GameObject& rig = *scene.Find("Rig");
    EXPECT_FALSE(rig.ActiveSelf());
    scene.Store().InitStore(1);
    EXPECT_TRUE(rig.ActiveSelf());
    EXPECT_TRUE(scene.Find("Group 2")->ActiveSelf());
    EXPECT_FALSE(scene.Find("Group 1")->ActiveSelf());
    EXPECT_TRUE(scene.Find("Look 2_1")->ActiveSelf());
    EXPECT_FALSE(scene.Find("Look 2_2")->ActiveSelf());
    scene.Store().Hide();
    EXPECT_FALSE(rig.ActiveSelf());
}

}  // namespace
}  // namespace blush
