#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "game/makeup/painting/TextureColor.h"
#include "tests/game/makeup/support/SmallScene.h"

namespace blush {
namespace {

using test::station::SmallScene;

std::string UniformPng(Color32 color) {
    Texture2D texture(4, 4);
    texture.SetPixels32(std::vector<Color32>(16, color));
    const std::vector<std::uint8_t> png = texture.EncodeToPNG();
    return {png.begin(), png.end()};
}

int Lines(const SmallScene& scene, const std::string& text) {
    int count = 0;
    for (const auto& line : scene.log->lines) count += line.type == LogType::Info && line.text == text ? 1 : 0;
    return count;
}

TEST(TextureColor, LogsTheMainTextureColourUnderThePointerEveryFrame) {
    SmallScene scene(R"(
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -2], "components": [{"type": "Camera"}]},
      {"name": "Board", "rotation": [-90, 0, 0], "scale": [0.1, 0.1, 0.1], "components": [
        {"type": "MeshFilter", "fields": {"mesh": "Plane"}}, {"type": "MeshRenderer", "fields": {"materials": ["Board"]}},
        {"type": "MeshCollider", "fields": {"sharedMesh": "Plane"}}]},
      {"name": "Probe", "components": [{"type": "TextureColor"}]})");
    scene.assets.Write("textures/BoardTexture.png", UniformPng({51, 102, 204, 255}));
    scene.assets.Write("materials/Board.json", R"({"textures": {"_MainTex": "BoardTexture"}})");
    scene.Load();
    const Vector3 centre = Camera::Main()->WorldToScreenPoint(Vector3::Zero);
    scene.engine->InputState().SetPointerPosition({centre.x, centre.y});
    scene.engine->RunFrames(3);
    EXPECT_EQ(Lines(scene, "RGBA(0.200, 0.400, 0.800, 1.000)"), 3);

    scene.engine->InputState().SetPointerPosition({1.0f, 1.0f});  // beside the board
    scene.engine->RunFrames(3);
    EXPECT_EQ(scene.log->Count(LogType::Info), 3);
    EXPECT_EQ(scene.Get<TextureColor>("Probe").cam.Get(), Camera::Main());
}

}  // namespace
}  // namespace blush
