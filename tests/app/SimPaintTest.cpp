/*
 * Paints a quad with a scripted drag and checks the resulting texture texel by texel. The test
 * writes a small project and a mask image to temporary folders, runs the sim on them and gets the
 * painted texels back through PaintSnapshot, which copies them out as the run quits. MaskTexels
 * serves twice, as the source of the image and as the reference for which texels may change, so
 * both sides share one definition.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/host/SimCommand.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/paint/PaintableTexture.h"
#include "engine/render/Texture2D.h"
#include "tests/support/AssetFolder.h"

namespace blush {
namespace {

constexpr int kMaskSize = 64;
// Must equal the brush colour "#FF0080" in the scene below, since painted texels are compared with
// it exactly.
constexpr Color32 kBrush{255, 0, 128, 255};

// A face region's kind of mask: opaque white inside a disc of radius 0.3 (in uv) around the
// centre, transparent white outside it.
std::vector<Color32> MaskTexels() {
    // Filled row by row, so texel (x, y) is at index y * kMaskSize + x; the failure message below
    // turns an index back into x and y the same way.
    std::vector<Color32> texels;
    for (int y = 0; y < kMaskSize; ++y) {
        for (int x = 0; x < kMaskSize; ++x) {
            // Half a texel is added to measure from the texel's centre, so u runs from about
            // -0.492 to 0.492, evenly around 0.
            const float u = (static_cast<float>(x) + 0.5f) / kMaskSize - 0.5f;
            const float v = (static_cast<float>(y) + 0.5f) / kMaskSize - 0.5f;
            // Compares squared distances, 0.3 * 0.3 = 0.09, which needs no square root.
            texels.push_back({255, 255, 255, static_cast<std::uint8_t>(u * u + v * v < 0.09f ? 255 : 0)});
        }
    }
    return texels;
}

std::string MaskPng() {
    Texture2D mask(kMaskSize, kMaskSize);
    mask.SetPixels32(MaskTexels());
    const std::vector<std::uint8_t> png = mask.EncodeToPNG();
    // Built from a range because PNG data contains zero bytes, at which a C string would end.
    return std::string(png.begin(), png.end());
}

// A 1 m quad facing the main camera 2 m away, painted through the mask by a brush that the
// pointer drives.
constexpr const char* kStation = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -2], "components": [{"type": "Camera"}]},
  {"name": "Quad", "rotation": [-90, 0, 0], "scale": [0.1, 0.1, 0.1], "components": [
    {"type": "MeshFilter", "fields": {"mesh": "Plane"}},
    {"type": "MeshRenderer"},
    {"type": "MeshCollider", "fields": {"sharedMesh": "Plane"}},
    {"type": "PaintableTexture", "fields": {"startingTexture": "LipsMask"}}]},
  {"name": "Painter", "components": [
    {"type": "SphereBrush", "fields": {"radius": 0.05, "blendMode": {"color": "#FF0080", "texture": "LipsMask"}}},
    {"type": "PointerPainter", "fields": {"maxDistance": 100}}]}
]})";

// Keeps the painted texture's texels as the run quits.
class PaintSnapshot : public Component {
public:
    explicit PaintSnapshot(std::vector<Color32>& texels) : _texels(texels) {}
    // The texels are copied while the engine and its texture still exist, as the test looks at
    // them after the run is over. If no paintable is registered the vector stays empty, and the
    // size check in the test fails.
    void OnApplicationQuit() override {
        if (PaintableTexture* paintable = PaintableTexture::FirstRegistered())
            _texels = paintable->PaintedTexture()->PixelData();
    }

private:
    std::vector<Color32>& _texels;
};

TEST(SimPaint, DraggingOverAPaintedQuadPaintsItInsideItsMaskOnly) {
    test::AssetFolder assets;
    assets.Write("ProjectSettings.json", R"({"scenes": ["Station"]})");
    assets.Write("scenes/Station.json", kStation);
    assets.Write("textures/LipsMask.png", MaskPng());
    test::AssetFolder scripts;
    // The frames before the drag let the scene start up, and those after it let the last strokes
    // land before the quit.
    scripts.Write("paint.txt", "frames 2\ndrag-object Quad 2\nframes 2\n");

    std::vector<Color32> painted;
    std::ostringstream out, err;
    const int code = RunSim({"--assets", assets.Path().string(), (scripts.Path() / "paint.txt").string()}, out,
                            err, [&painted](Engine& engine, SimHost&) {
                                engine.Scenes().LoadScene("Station");
                                GameObject::Create("Snapshot")->AddComponent<PaintSnapshot>(painted);
                            });
    ASSERT_EQ(code, 0) << err.str();
    ASSERT_EQ(painted.size(), static_cast<std::size_t>(kMaskSize * kMaskSize));

    const std::vector<Color32> mask = MaskTexels();
    int inside = 0, paintedInside = 0;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        if (mask[i].a == 0) {
            // Outside the disc the texel must be exactly as it started. The assertion ends the
            // test at the first stray texel, which avoids thousands of messages.
            ASSERT_EQ(painted[i], mask[i]) << "texel " << i % kMaskSize << ", " << i / kMaskSize << " is outside the mask";
            continue;
        }
        ++inside;
        paintedInside += painted[i] == kBrush ? 1 : 0;
    }
    // The sweep covers the middle 80% of the quad, which holds the whole disc.
    EXPECT_GT(paintedInside, inside * 9 / 10) << paintedInside << " of " << inside;
}

}  // namespace
}  // namespace blush
