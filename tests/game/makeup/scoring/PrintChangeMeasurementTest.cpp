#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/paint/PaintableTexture.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "game/flow/EventManager.h"
#include "game/makeup/painting/CharPositionManager.h"
#include "game/makeup/scoring/PrintChange.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

// The measurement as it was first written, kept as the reference: two scratch textures of the
// source's size, a blit into the render texture, a read-back into the readable texture, its
// texels taken out and averaged.
struct Measured {
    Color32 color;
    std::vector<Color32> texels;
};

// The integer average of the texels that are not hidden (alpha above 0), texel by texel.
Color32 OpaqueAverage(const std::vector<Color32>& pixels) {
    std::uint64_t count = 0, sumR = 0, sumG = 0, sumB = 0;
    for (const Color32& texel : pixels) {
        if (texel.a == 0) continue;
        ++count;
        sumR += texel.r;
        sumG += texel.g;
        sumB += texel.b;
    }
    if (count == 0) return Color32{0, 0, 0, 0};
    return Color32{static_cast<std::uint8_t>(sumR / count), static_cast<std::uint8_t>(sumG / count),
                   static_cast<std::uint8_t>(sumB / count), 0};
}

Measured ReferenceMeasurement(const Texture& source) {
    const int width = source.Width();
    const int height = source.Height();
    const auto readable = std::make_unique<Texture2D>(width, height);
    const auto target = std::make_unique<RenderTexture>(width, height);
    RenderTexture* previous = RenderTexture::Active();
    Graphics::Blit(&source, target.get());
    RenderTexture::SetActive(target.get());
    readable->ReadPixels(Rect{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)}, 0, 0);
    readable->Apply();
    RenderTexture::SetActive(previous);
    Measured measured{{}, readable->GetPixels32()};
    measured.color = OpaqueAverage(measured.texels);
    return measured;
}

// Which texels a region's mask lets the paint onto; the others are hidden (alpha 0) and carry
// colours all the same, so that counting one of them shows in the average.
enum class Mask { Empty, Full, Partial };

// Random colours; alpha 1..255 inside the mask (a disc for Partial), 0 outside.
std::vector<Color32> PaintedTexels(int width, int height, Mask mask, int seed) {
    Random random(seed);
    std::vector<Color32> texels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    const float cx = 0.5f * static_cast<float>(width), cy = 0.4f * static_cast<float>(height);
    const float radius = 0.35f * static_cast<float>(std::min(width, height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float dx = static_cast<float>(x) - cx, dy = static_cast<float>(y) - cy;
            const bool shown = mask == Mask::Full || (mask == Mask::Partial && dx * dx + dy * dy < radius * radius);
            const std::uint32_t bits = random.NextUInt();
            const auto alpha = static_cast<std::uint8_t>(shown ? 1 + (bits >> 24) % 255 : 0);
            texels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] = {
                static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
                static_cast<std::uint8_t>(bits >> 16), alpha};
        }
    }
    return texels;
}

struct Size {
    int width;
    int height;
};

// A level reduced to its measured regions, one paint layer per size, past the measurement's
// start-up second.
class MeasuredRegions {
public:
    explicit MeasuredRegions(const std::vector<Size>& sizes) {
        GameObject::Create("EventManager")->AddComponent<EventManager>();
        GameObject* managers = GameObject::Create("Managers");
        CharPositionManager* regions = managers->AddComponent<CharPositionManager>();
        for (const Size& size : sizes) {
            GameObject* face = GameObject::Create("Face");
            face->AddComponent<MeshFilter>()->SetSharedMesh(_plane.get());
            PaintableObject region;
            region.Renderer = face->AddComponent<MeshRenderer>();
            PaintableTexture* layer = face->AddComponent<PaintableTexture>();
            layer->SetSize(size.width, size.height);
            region.PaintableTexture = layer;
            regions->PaintableObjects().push_back(region);
            _layers.push_back(layer);
        }
        managers->AddComponent<PrintChange>();
        engine.RunFor(PrintChange::kStartUpDelay + 0.1);
    }

    Texture2D& Painted(std::size_t region) { return *_layers[region]->PaintedTexture(); }
    PrintChange& Measure() { return *PrintChange::Instance(); }
    // The confirm's move on to region `region`.
    void EnterRegion(std::size_t region) {
        EventManager::Instance()->InvokeChangeCharPosition(static_cast<CharPosition>(region));
    }
    // Every error and exception line so far, one a line, but for the region manager's: the reduced
    // level has no brushes, which entering a region reports.
    std::string Errors() const {
        std::string text;
        for (const LogMessage& line : _log.lines) {
            const bool error = line.type == LogType::Error || line.type == LogType::Exception;
            if (error && !line.text.starts_with("CharPositionManager:")) text += line.text + "\n";
        }
        return text;
    }

    Engine engine{test::QuietOptions()};

private:
    test::LogCapture _log{engine};
    std::unique_ptr<Mesh> _plane = MeshBuilder::Plane(1.0f, 1.0f, 1);
    std::vector<PaintableTexture*> _layers;
};

struct MeasurementCase {
    Size size;
    Mask mask;
};

std::string CaseName(const ::testing::TestParamInfo<MeasurementCase>& info) {
    static constexpr const char* kMasks[] = {"Empty", "Full", "Partial"};
    return std::to_string(info.param.size.width) + "x" + std::to_string(info.param.size.height) +
           kMasks[static_cast<int>(info.param.mask)];
}

class MeasuredTexture : public ::testing::TestWithParam<MeasurementCase> {};

TEST_P(MeasuredTexture, GivesTheReferenceColourAndTexels) {
    const MeasurementCase& param = GetParam();
    MeasuredRegions level({param.size});
    Texture2D& painted = level.Painted(0);
    for (int seed = 1; seed <= 2; ++seed) {  // the second confirm reads the repainted texture afresh
        painted.SetPixels32(PaintedTexels(param.size.width, param.size.height, param.mask, seed));
        painted.Apply();
        const Measured reference = ReferenceMeasurement(painted);
        level.Measure().ChangeCheck();
        EXPECT_EQ(level.Measure().Color(), reference.color) << "seed " << seed;
        EXPECT_TRUE(level.Measure().TexColors() == reference.texels) << "seed " << seed;
    }
    EXPECT_EQ(level.Errors(), "");
}

INSTANTIATE_TEST_SUITE_P(
    PrintChange, MeasuredTexture,
    ::testing::Values(MeasurementCase{{512, 512}, Mask::Empty}, MeasurementCase{{512, 512}, Mask::Full},
                      MeasurementCase{{512, 512}, Mask::Partial}, MeasurementCase{{1024, 1024}, Mask::Empty},
                      MeasurementCase{{1024, 1024}, Mask::Full}, MeasurementCase{{1024, 1024}, Mask::Partial},
                      MeasurementCase{{2048, 2048}, Mask::Empty}, MeasurementCase{{2048, 2048}, Mask::Full},
                      MeasurementCase{{2048, 2048}, Mask::Partial}, MeasurementCase{{333, 517}, Mask::Empty},
                      MeasurementCase{{333, 517}, Mask::Full}, MeasurementCase{{333, 517}, Mask::Partial}),
    CaseName);

// The texels of the last measurement are the current region's whole texture, whether the
// regions before it were larger or smaller.
TEST(PrintChange, RegionsOfDifferentSizesEachGiveTheReferenceMeasurement) {
    const std::vector<Size> sizes = {{1024, 1024}, {333, 517}, {2048, 2048}, {512, 512}};
    MeasuredRegions level(sizes);
    for (std::size_t region = 0; region < sizes.size(); ++region) {
        if (region > 0) level.EnterRegion(region);
        Texture2D& painted = level.Painted(region);
        painted.SetPixels32(PaintedTexels(sizes[region].width, sizes[region].height, Mask::Partial,
                                          static_cast<int>(region) + 7));
        painted.Apply();
        const Measured reference = ReferenceMeasurement(painted);
        level.Measure().ChangeCheck();
        EXPECT_EQ(level.Measure().Color(), reference.color) << "region " << region;
        EXPECT_TRUE(level.Measure().TexColors() == reference.texels) << "region " << region;
    }
    EXPECT_EQ(level.Errors(), "");
}

}  // namespace
}  // namespace blush
