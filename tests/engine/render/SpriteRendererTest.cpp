/*
 * Checks how a sprite turns a pixel rectangle, a pivot and a pixels-per-unit scale into texture
 * coordinates and local bounds, and how its renderer mirrors and transforms those bounds. Unusable
 * rectangles and scales are logged and corrected when the sprite is built. Loading by name needs
 * the assets folder in the engine's options and the loaders installed first.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/AssetFolder.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

using test::ExpectNear;

TEST(Sprites, SizeComesFromTheRectAndPixelsPerUnitAndThePivotPlacesIt) {
    Engine engine(test::QuietOptions());
    Texture2D texture(256, 128);
    Sprite sprite(&texture, Rect{64.0f, 0.0f, 128.0f, 64.0f}, Vector2{0.0f, 0.0f}, 64.0f);
    // 64 / 256 = 0.25 and 128 / 256 = 0.5 across; 64 / 128 = 0.5 up.
    EXPECT_EQ(sprite.UvRect(), (Rect{0.25f, 0.0f, 0.5f, 0.5f}));
    // At 64 pixels per unit the sprite measures 2 by 1 units. The pivot in the lower left corner
    // puts it between (0, 0) and (2, 1).
    ExpectNear(sprite.LocalBounds().center, {1.0f, 0.5f, 0.0f});
    ExpectNear(sprite.LocalBounds().extents, {1.0f, 0.5f, 0.0f});

    GameObject* object = GameObject::Create("Sticker");
    auto* renderer = object->AddComponent<SpriteRenderer>();
    renderer->SetSprite(&sprite);
    EXPECT_EQ(renderer->color(), Color::White);
    renderer->SetFlipX(true);  // mirrored about the pivot
    ExpectNear(renderer->localBounds().center, {-1.0f, 0.5f, 0.0f});
    renderer->SetFlipY(true);
    ExpectNear(renderer->localBounds().center, {-1.0f, -0.5f, 0.0f});
    object->transform().SetPosition({10.0f, 0.0f, 0.0f});
    object->transform().SetLocalScale({2.0f, 2.0f, 2.0f});
    // The mirrored centre (-1, -0.5) is doubled to (-2, -1), then moved by 10 along x.
    ExpectNear(renderer->bounds().center, {8.0f, -1.0f, 0.0f});
    ExpectNear(renderer->bounds().extents, {2.0f, 1.0f, 0.0f});
}

TEST(Sprites, BadRectsAndScalesAreLoggedAndCorrected) {
    Engine engine(test::QuietOptions());
    test::LogCapture log(engine);
    Texture2D texture(100, 100);
    // The rectangle spans x 50 to 130 and y -10 to 30; cut to the texture it keeps 50 by 30
    // pixels. A scale of 0 would mean dividing by zero, so 100 takes its place. Each correction
    // logs one error.
    Sprite sprite(&texture, Rect{50.0f, -10.0f, 80.0f, 40.0f}, Vector2{0.5f, 0.5f}, 0.0f);
    EXPECT_EQ(log.Count(LogType::Error), 2);
    EXPECT_EQ(sprite.TextureRect(), (Rect{50.0f, 0.0f, 50.0f, 30.0f}));
    EXPECT_FLOAT_EQ(sprite.PixelsPerUnit(), 100.0f);
}

TEST(Sprites, LoadByTextureName) {
    test::AssetFolder assets;
    assets.Write("textures/Star.png", std::string(test::kTinyPng.begin(), test::kTinyPng.end()));
    EngineOptions options = test::QuietOptions();
    options.assetsFolder = assets.Path();
    Engine engine(options);
    InstallRenderLoaders(engine);
    const Ref<Sprite> star = engine.Loaded().Load<Sprite>("Star");
    ASSERT_TRUE(star);
    // The sprite refers to the same loaded texture that a direct load returns, not to a second
    // copy.
    EXPECT_EQ(star->texture(), engine.Loaded().Load<Texture2D>("Star").Get());
    EXPECT_EQ(star->TextureRect(), (Rect{0.0f, 0.0f, 2.0f, 2.0f}));
    // 2 pixels at 100 per unit are 0.02 units wide, half of which is 0.01.
    ExpectNear(star->LocalBounds().extents, {0.01f, 0.01f, 0.0f});
}

}  // namespace
}  // namespace blush
