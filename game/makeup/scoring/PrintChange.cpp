#include "game/makeup/scoring/PrintChange.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "framework/util/BetterWaitForSeconds.h"
#include "game/flow/EventManager.h"
#include "game/makeup/painting/CharPositionManager.h"
#include "game/makeup/painting/RefreshTextures.h"

namespace blush {

namespace {

// Puts the render target that was active when it was made back when it goes, however the
// measurement ends.
class ActiveTargetRestore {
public:
    ActiveTargetRestore() : _previous(RenderTexture::Active()) {}
    ~ActiveTargetRestore() { RenderTexture::SetActive(_previous.Get()); }
    ActiveTargetRestore(const ActiveTargetRestore&) = delete;
    ActiveTargetRestore& operator=(const ActiveTargetRestore&) = delete;

private:
    Ref<RenderTexture> _previous;
};

std::uint8_t ChannelAverage(std::uint64_t sum, std::uint64_t count) {
    return static_cast<std::uint8_t>(sum / count);
}

}  // namespace

Color32 PrintChange::AverageColor(const std::vector<Color32>& pixels) {
    // Each texel is read as one 32-bit word and its channels go into 32-bit lane sums, kLanes
    // texels side by side, so that the compiler keeps the lanes in one vector register; a texel
    // whose alpha is 0 adds nothing through a mask instead of a branch. Blocks are short enough
    // that no lane can overflow (255 x 65536 < 2^32); their sums go into 64-bit totals.
    constexpr bool kLittle = std::endian::native == std::endian::little;
    constexpr unsigned kShiftR = kLittle ? 0 : 24, kShiftG = kLittle ? 8 : 16, kShiftB = kLittle ? 16 : 8;
    constexpr std::uint32_t kAlphaBits = kLittle ? 0xFF000000u : 0x000000FFu;
    constexpr std::size_t kLanes = 8;
    constexpr std::size_t kBlock = std::size_t{1} << 16;
    static_assert(sizeof(Color32) == sizeof(std::uint32_t));

    std::uint64_t count = 0, sumR = 0, sumG = 0, sumB = 0;
    const auto add = [&](const std::uint32_t* lanes, std::uint64_t& total) {
        for (std::size_t lane = 0; lane < kLanes; ++lane) total += lanes[lane];
    };
    const Color32* texels = pixels.data();
    const std::size_t whole = pixels.size() - pixels.size() % kLanes;
    for (std::size_t start = 0; start < whole; start += kBlock) {
        const std::size_t end = std::min(whole, start + kBlock);
        std::uint32_t n[kLanes] = {}, r[kLanes] = {}, g[kLanes] = {}, b[kLanes] = {};
        for (std::size_t i = start; i < end; i += kLanes) {
            for (std::size_t lane = 0; lane < kLanes; ++lane) {
                std::uint32_t word;
                std::memcpy(&word, texels + i + lane, sizeof word);
                const std::uint32_t opaque = static_cast<std::uint32_t>((word & kAlphaBits) != 0);
                const std::uint32_t keep = 0u - opaque;
                n[lane] += opaque;
                r[lane] += (word >> kShiftR) & 0xFFu & keep;
                g[lane] += (word >> kShiftG) & 0xFFu & keep;
                b[lane] += (word >> kShiftB) & 0xFFu & keep;
            }
        }
        add(n, count);
        add(r, sumR);
        add(g, sumG);
        add(b, sumB);
    }
    for (std::size_t i = whole; i < pixels.size(); ++i) {
        const Color32& texel = texels[i];
        const std::uint32_t keep = texel.a != 0 ? 1u : 0u;
        count += keep;
        sumR += texel.r * keep;
        sumG += texel.g * keep;
        sumB += texel.b * keep;
    }
    if (count == 0) return Color32{0, 0, 0, 0};
    return Color32{ChannelAverage(sumR, count), ChannelAverage(sumG, count), ChannelAverage(sumB, count), 0};
}

Texture* PrintChange::MainTexture() const {
    return mainTexture.Get();
}

void PrintChange::Start() {
    StartCoroutine(StartUp());
}

Routine PrintChange::StartUp() {
    _charPosManager = CharPositionManager::Instance();
    // Awaited by name: awaiting the call itself lets the compiler copy the pooled wait.
    BetterWaitForSeconds::WaitForSeconds& wait = BetterWaitForSeconds::Wait(kStartUpDelay);
    co_await wait;
    const Ref<PrintChange> self(this);
    EventManager::Instance()->ChangeCharPosition.Add([self](CharPosition) {
        if (!self) return;
        ++self->currentMat;
        self->SelectRegion(self->currentMat);
    });
    SelectRegion(currentMat);
}

Renderer* PrintChange::RegionRenderer(int region) const {
    if (!_charPosManager) return nullptr;
    const std::vector<PaintableObject>& regions = _charPosManager->PaintableObjects();
    if (region < 0 || static_cast<std::size_t>(region) >= regions.size()) return nullptr;
    return regions[static_cast<std::size_t>(region)].Renderer.Get();
}

void PrintChange::SelectRegion(int region) {
    changeMat = nullptr;
    mainTexture = nullptr;
    Renderer* renderer = RegionRenderer(region);
    if (!renderer) {
        Engine::Current().Log().Error("PrintChange on \"" + Name() + "\": face region " + std::to_string(region) +
                                          " has no renderer (or there is no such region); nothing is measured",
                                      this);
        return;
    }
    const int matIndex = _charPosManager->PaintableObjects()[static_cast<std::size_t>(region)].MatIndex;
    const std::vector<Material*> materials = renderer->materials();
    if (matIndex < 0 || static_cast<std::size_t>(matIndex) >= materials.size()) {
        Engine::Current().Log().Error("PrintChange on \"" + Name() + "\": face region " + std::to_string(region) +
                                          " names material " + std::to_string(matIndex) + " of a renderer with " +
                                          std::to_string(materials.size()) + "; nothing is measured",
                                      this);
        return;
    }
    changeMat = materials[static_cast<std::size_t>(matIndex)];
    mainTexture = changeMat->GetTexture(Material::kMainTex);
    if (RefreshTextures* refresh = renderer->GetComponent<RefreshTextures>()) {
        refresh->UpdateTextures();
        mainTexture = changeMat->GetTexture(Material::kMainTex);
    }
}

void PrintChange::ChangeCheck() {
    Renderer* renderer = RegionRenderer(currentMat);
    if (renderer && changeMat && renderer->GetComponent<RefreshTextures>())
        mainTexture = changeMat->GetTexture(Material::kMainTex);

    const Texture* source = mainTexture.Get();
    if (!source) {
        Engine::Current().Log().Error("PrintChange on \"" + Name() + "\": face region " + std::to_string(currentMat) +
                                          " has no texture to measure; the measured colour is (0, 0, 0, 0)",
                                      this);
        texColors.clear();
        _color = Color32{0, 0, 0, 0};
        return;
    }
    const int width = source->Width();
    const int height = source->Height();
    // Scratch textures of this measurement only; they go when it ends.
    const auto readable = std::make_unique<Texture2D>(width, height);
    const auto target = std::make_unique<RenderTexture>(width, height);
    {
        const ActiveTargetRestore restore;
        Graphics::Blit(source, target.get());
        RenderTexture::SetActive(target.get());
        readable->ReadPixels(Rect{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)}, 0, 0);
        readable->Apply();
    }
    texColors = readable->GetPixels32();
    _color = AverageColor(texColors);
}

}  // namespace blush
