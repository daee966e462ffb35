/*
 * Loads a scene from JSON and checks that the paint components get their fields, references and
 * event listeners from it. The mask and the scene are first written to a temporary asset folder,
 * the scene is loaded and stepped once, and the components are then read back. Invalid values must
 * be logged as errors and leave the defaults in place. A final stamp shows that the loaded objects
 * work together.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/paint/PaintableTexture.h"
#include "engine/paint/PointerPainter.h"
#include "engine/paint/SphereBrush.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/paint/PaintTestSupport.h"
#include "tests/support/AssetFolder.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

// Good and bad data are mixed on purpose: uvSet 7, radius -2 and opacity 3 have to be refused
// without stopping the rest of the scene from loading.
constexpr const char* kScene = R"({"objects": [
  {"name": "Lips", "components": [
    {"type": "MeshFilter", "fields": {"mesh": "Plane"}},
    {"type": "MeshRenderer"},
    {"type": "PaintableTexture", "fields": {"startingTexture": "LipsMask", "uvSet": 1, "width": 16,
      "undoMemoryMb": 2, "onCommandAdded": {"calls": [{"target": "/Lips", "method": "Undo"}]}}}]},
  {"name": "Blank", "components": [
    {"type": "MeshFilter", "fields": {"mesh": "Plane"}},
    {"type": "MeshRenderer"},
    {"type": "PaintableTexture", "fields": {"width": 24, "height": 12, "blankColor": [0, 0, 1, 1],
      "slot": "_PaintTex", "uvSet": 7}}]},
  {"name": "Hand", "components": [
    {"type": "SphereBrush", "fields": {"radius": 0.4, "blendMode": {"color": "#FF8000", "texture": "LipsMask", "opacity": 0.75}}},
    {"type": "SphereBrush", "fields": {"radius": -2, "blendMode": {"opacity": 3}}},
    {"type": "PointerPainter", "fields": {"brushes": ["/Hand"], "layerMask": -1, "maxDistance": 50}}]}
]})";

TEST(PaintTypes, SceneFilesNameTheComponentsAndSetTheirFields) {
    test::AssetFolder assets;
    EngineOptions options = test::QuietOptions();
    options.assetsFolder = assets.Path();
    Engine engine(options);
    // The mask is 8 by 4 and of one colour, so resizing it to 16 by 4 changes no texel value.
    auto mask = test::SolidTexture(8, 4, Color32{1, 2, 3, 4});
    const std::vector<std::uint8_t> png = mask->EncodeToPNG();
    assets.Write("textures/LipsMask.png", std::string(png.begin(), png.end()));
    assets.Write("scenes/Paint.json", kScene);
    // The capture has to exist before the scene loads, because the errors checked below are logged
    // from then on.
    test::LogCapture log(engine);
    ASSERT_TRUE(engine.Scenes().LoadScene("Paint"));
    engine.Step();

    auto* lips = engine.Find("Lips")->GetComponent<PaintableTexture>();
    ASSERT_NE(lips, nullptr);
    ASSERT_NE(lips->StartingTexture(), nullptr);
    EXPECT_EQ(lips->StartingTexture()->Name(), "LipsMask");
    EXPECT_EQ(lips->UvSet(), 1);
    EXPECT_EQ(lips->UndoMemoryMb(), 2.0f);
    EXPECT_EQ(lips->SlotName(), "_MainTex");
    // Width from the file, height from the starting texture.
    EXPECT_EQ(lips->PaintedTexture()->Width(), 16);
    EXPECT_EQ(lips->PaintedTexture()->Height(), 4);
    EXPECT_EQ(lips->GetComponent<MeshRenderer>()->material()->mainTexture(), lips->PaintedTexture());
    EXPECT_EQ(lips->onCommandAdded.GetPersistentEventCount(), 1);

    auto* blank = engine.Find("Blank")->GetComponent<PaintableTexture>();
    // The refused 7 leaves the default set 0.
    EXPECT_EQ(blank->UvSet(), 0);
    EXPECT_TRUE(log.Contains(LogType::Error, "uvSet must be 0 or 1"));
    EXPECT_EQ(blank->PaintedTexture()->Width(), 24);
    EXPECT_EQ(blank->PaintedTexture()->Height(), 12);
    EXPECT_EQ(test::Texel(*blank->PaintedTexture(), 3, 3), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(blank->GetComponent<MeshRenderer>()->material()->GetTexture("_PaintTex"), blank->PaintedTexture());

    const std::vector<SphereBrush*> brushes = engine.Find("Hand")->GetComponents<SphereBrush>();
    ASSERT_EQ(brushes.size(), 2u);
    EXPECT_EQ(brushes[0]->Radius(), 0.4f);
    // The hex pair 80 is 128, so green is 128/255 and not exactly one half.
    EXPECT_EQ(brushes[0]->BlendMode().color, (Color{1.0f, 128.0f / 255.0f, 0.0f, 1.0f}));
    // Both components name LipsMask and must share one texture object, not load a copy each.
    EXPECT_EQ(brushes[0]->BlendMode().texture.Get(), lips->StartingTexture());
    EXPECT_EQ(brushes[0]->BlendMode().opacity, 0.75f);
    EXPECT_EQ(brushes[1]->Radius(), SphereBrush::kDefaultRadius);
    EXPECT_EQ(brushes[1]->BlendMode().opacity, 1.0f);
    EXPECT_TRUE(log.Contains(LogType::Error, "the radius must be above 0"));
    EXPECT_TRUE(log.Contains(LogType::Error, "the opacity must be 0 to 1"));

    auto* painter = engine.Find("Hand")->GetComponent<PointerPainter>();
    ASSERT_EQ(painter->Brushes().size(), 1u);
    // The path names only the object, which has two brushes, and resolves to the first of them.
    EXPECT_EQ(painter->Brushes()[0].Get(), brushes[0]);
    // -1 has all bits set, which is the mask for every layer.
    EXPECT_EQ(painter->RaycastLayers(), LayerMask::kEverything);
    EXPECT_EQ(painter->MaxDistance(), 50.0f);

    // The data-set listener undoes each command as it is added.
    EXPECT_EQ(brushes[0]->Paint(lips->transform().Position()), 2);
    // The stamp did reach Lips, but its listener called Undo as soon as the command was added, so
    // nothing is left to undo.
    EXPECT_EQ(lips->UndoCount(), 0);
    // 16 by 4 gives 64 texels, all back at the mask's colour.
    EXPECT_EQ(lips->PaintedTexture()->PixelData(), std::vector<Color32>(64, Color32{1, 2, 3, 4}));
    // Blank sits at the same place and was hit by the same stamp, but it has no listener and keeps
    // its command.
    EXPECT_EQ(blank->UndoCount(), 1);
}

}  // namespace
}  // namespace blush
