#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/window/WindowHost.h"
#include "engine/ui/RawImage.h"
#include "tests/app/window/WindowTestSupport.h"
#include "tests/app/window/XvfbDisplay.h"
#include "tests/support/AssetFolder.h"

namespace blush {
namespace {

using test::Frame;

// An overlay canvas over the window's black clear: a mid-grey raw image that shows the right
// half of its texture, drawn with the sweep material (whose band runs over the quad, not over
// the texture), and, under a mask that cuts its right part off, a plain image drawn with the
// ring material. Materials and scene come from files, as the game's content does.
constexpr Rect kIcon{40.0f, 360.0f, 200.0f, 200.0f};
constexpr Rect kRing{80.0f, 60.0f, 200.0f, 200.0f};
// The mask ends 20 pixels right of the ring's centre.
constexpr Rect kMask{80.0f, 60.0f, 120.0f, 200.0f};

constexpr const char* kScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
    {"name": "Icon", "components": [
       {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                            "anchoredPosition": [40, 360], "sizeDelta": [200, 200]}},
       {"type": "RawImage", "fields": {"color": [0.5, 0.5, 0.5, 1], "material": "Sweep",
                                       "uvRect": [0.5, 0, 0.5, 1]}}]},
    {"name": "Mask", "components": [
       {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                            "anchoredPosition": [80, 60], "sizeDelta": [120, 200]}},
       {"type": "RectMask2D"}], "children": [
      {"name": "Ring", "components": [
         {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                              "anchoredPosition": [0, 0], "sizeDelta": [200, 200]}},
         {"type": "Image", "fields": {"material": "Ring"}}]}]}]}]})";

// A point of a rect at fractions (u, v) of its size, in pixels.
struct Probe {
    int x;
    int y;
};
Probe At(const Rect& rect, float u, float v) {
    return Probe{static_cast<int>(rect.x + u * rect.width), static_cast<int>(rect.y + v * rect.height)};
}

bool IsRed(Color32 pixel) {
    return pixel.r > 90 && pixel.g < 20 && pixel.b < 20;
}

struct ShaderCase {
    const char* name;
    float progression;
    float ringGrowth;
    // The sweep's band crosses the icon's centre; else it is off the icon.
    bool band;
    // The ring shows at half the image's outer radius; else nothing is drawn.
    bool ring;
};

const ShaderCase kCases[] = {
    {"BandAcrossTheMiddleAndAHalfGrownRing", 2.0f, 0.5f, true, true},
    {"BandOffTheIconAndNoRing", 0.0f, 0.0f, false, false},
};

TEST(UiShaderWindow, SweepAndRingMaterialsDrawTheirProperties) {
    test::XvfbDisplay display;
    if (!display.Started()) GTEST_SKIP() << "no virtual display for the window: " << display.Problem();
    test::AssetFolder assets;
    assets.Write("materials/Sweep.json", R"({"shader": "UI/IconSweep", "floats": {"_Progression": 1}})");
    assets.Write("materials/Ring.json",
                 R"({"shader": "UI/TapRing", "floats": {"_R": 0}, "colors": {"_Color": [1, 0, 0, 1]}})");
    assets.Write("scenes/Shaders.json", kScene);
    EngineOptions options = test::QuietOptions();
    options.assetsFolder = assets.Path();
    Engine engine{options};
    test::LogCapture logs(engine);
    engine.MakeCurrent();
    ASSERT_TRUE(engine.Scenes().LoadScene("Shaders"));
    engine.Step();
    auto* icon = engine.Find("/Canvas/Icon")->GetComponent<RawImage>();
    auto* ring = engine.Find("/Canvas/Mask/Ring")->GetComponent<Image>();
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(ring, nullptr);
    ASSERT_NE(icon->material.Get(), nullptr);
    ASSERT_NE(ring->material.Get(), nullptr);
    // White and opaque but for a transparent top quarter, where no band may show.
    Texture2D texture(64, 64);
    std::vector<Color32> texels(64 * 64, Color32{255, 255, 255, 255});
    for (std::size_t i = 48 * 64; i < texels.size(); ++i)
        texels[i] = Color32{255, 255, 255, 0};
    texture.SetPixels32(texels);
    texture.Apply();
    icon->texture = &texture;

    WindowHost host{engine};
    std::string error;
    ASSERT_TRUE(test::OpenTestWindow(host, test::TestWindowSettings(), WindowMode::Scripted, error)) << error;
    for (const ShaderCase& c : kCases) {
        SCOPED_TRACE(c.name);
        icon->InstanceMaterial().SetFloat("_Progression", c.progression);
        ring->InstanceMaterial().SetFloat("_R", c.ringGrowth);
        engine.Step();
        const Frame frame = test::ReadFrame(host);
        ASSERT_EQ(frame.width, test::kFrameWidth);
        const auto pixel = [&](Probe p) { return frame.At(p.x, p.y); };

        // The icon: the grey tint everywhere off the band, white where it crosses.
        const Color32 corner = pixel(At(kIcon, 0.05f, 0.05f));
        const Color32 offBand = pixel(At(kIcon, 0.9f, 0.6f));
        const Color32 centre = pixel(At(kIcon, 0.5f, 0.5f));
        for (const Color32 grey : {corner, offBand}) {
            EXPECT_NEAR(grey.r, 128, 2);
            EXPECT_EQ(grey.r, grey.g);
            EXPECT_EQ(grey.r, grey.b);
        }
        if (c.band) {
            EXPECT_GT(centre.r, 240);
            EXPECT_GT(centre.g, 240);
            EXPECT_GT(centre.b, 240);
        } else {
            EXPECT_EQ(centre, corner);
        }
        // On the band's line but over transparent texels: the clear colour.
        EXPECT_EQ(Frame::Brightness(pixel(At(kIcon, 0.125f, 0.875f))), 0);

        // The ring: outer radius 50 pixels, inner 28; red on its middle circle (at half
        // strength as it has grown halfway), nothing at the centre, in the corners, or past
        // the mask.
        const float mid = 39.0f / kRing.width;
        EXPECT_EQ(IsRed(pixel(At(kRing, 0.5f - mid, 0.5f))), c.ring);
        EXPECT_EQ(IsRed(pixel(At(kRing, 0.5f, 0.5f + mid))), c.ring);
        EXPECT_EQ(IsRed(pixel(At(kRing, 0.5f, 0.5f - mid))), c.ring);
        EXPECT_EQ(Frame::Brightness(pixel(At(kRing, 0.5f + mid, 0.5f))), 0) << "past the mask";
        for (const Probe p : {At(kRing, 0.5f, 0.5f), At(kRing, 0.03f, 0.03f), At(kRing, 0.03f, 0.97f)})
            EXPECT_EQ(Frame::Brightness(pixel(p)), 0);
        int shown = 0;
        int pastMask = 0;
        for (int y = static_cast<int>(kRing.YMin()); y < static_cast<int>(kRing.YMax()); ++y) {
            for (int x = static_cast<int>(kRing.XMin()); x < static_cast<int>(kRing.XMax()); ++x) {
                const bool lit = Frame::Brightness(frame.At(x, y)) > 0;
                shown += lit ? 1 : 0;
                pastMask += lit && x >= static_cast<int>(kMask.XMax()) ? 1 : 0;
            }
        }
        EXPECT_EQ(pastMask, 0);
        if (c.ring)
            EXPECT_GT(shown, 1000);
        else
            EXPECT_EQ(shown, 0);
    }
    EXPECT_EQ(logs.Count(LogType::Error), 0);
}

}  // namespace
}  // namespace blush
