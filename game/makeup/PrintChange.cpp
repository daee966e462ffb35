#include "game/makeup/PrintChange.h"

#include <cstdint>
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
#include "game/makeup/CharPositionManager.h"
#include "game/makeup/RefreshTextures.h"

namespace blush {

namespace {

// Puts the render target that was active when it was made back when it goes, however the
// measurement ends.
class ActiveTargetRestore {
public:
    ActiveTargetRestore() : _previous(RenderTexture::Active()) {}
    ~ActiveTargetRestore() { RenderTexture::SetActive(_previous.Get()); }
    // A copy would set the old target a second time when it went, possibly in the middle of other
    // drawing, so copying is ruled out.
    ActiveTargetRestore(const ActiveTargetRestore&) = delete;
    ActiveTargetRestore& operator=(const ActiveTargetRestore&) = delete;

private:
    Ref<RenderTexture> _previous;
};

// Integer division drops the fraction: a sum of 301 over 2 texels gives 150. An average of byte
// values is at most 255, so the cast loses nothing; count must not be 0.
std::uint8_t ChannelAverage(std::uint64_t sum, std::uint64_t count) {
    return static_cast<std::uint8_t>(sum / count);
}

}  // namespace

Color32 PrintChange::AverageColor(const std::vector<Color32>& pixels) {
    std::uint64_t count = 0;
    std::uint64_t sumR = 0, sumG = 0, sumB = 0;
    for (const Color32& pixel : pixels) {
        if (pixel.a == 0) continue;
        ++count;
        sumR += pixel.r;
        sumG += pixel.g;
        sumB += pixel.b;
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
    // Subscribed after the wait, so changes are counted from then on. The position carried by the
    // event is ignored: currentMat matches the region on show only if regions are visited in list
    // order.
    EventManager::Instance()->ChangeCharPosition.Add([self](CharPosition) {
        if (!self) return;
        ++self->currentMat;
        self->SelectRegion(self->currentMat);
    });
    SelectRegion(currentMat);
}

// Gives null for a missing manager, an index outside the list or a region without a renderer, so
// callers need a single test. currentMat has no upper limit, and an index past the last region
// ends here too.
Renderer* PrintChange::RegionRenderer(int region) const {
    if (!_charPosManager) return nullptr;
    const std::vector<PaintableObject>& regions = _charPosManager->PaintableObjects();
    if (region < 0 || static_cast<std::size_t>(region) >= regions.size()) return nullptr;
    return regions[static_cast<std::size_t>(region)].Renderer.Get();
}

void PrintChange::SelectRegion(int region) {
    // Cleared first, so that an early return below does not leave the previous region's texture to
    // be measured.
    changeMat = nullptr;
    mainTexture = nullptr;
    Renderer* renderer = RegionRenderer(region);
    if (!renderer) {
        Engine::Current().Log().Error("PrintChange on \"" + Name() + "\": face region " + std::to_string(region) +
                                          " has no renderer (or there is no such region); nothing is measured",
                                      this);
        return;
    }
    // The manager and the index need no further test: RegionRenderer returns a renderer only when
    // both are good.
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
    // Re-applying puts the painted texture into the material's slot and may replace the one just
    // read, so the slot is read a second time.
    if (RefreshTextures* refresh = renderer->GetComponent<RefreshTextures>()) {
        refresh->UpdateTextures();
        mainTexture = changeMat->GetTexture(Material::kMainTex);
    }
}

void PrintChange::ChangeCheck() {
    Renderer* renderer = RegionRenderer(currentMat);
    // For a renderer with RefreshTextures the slot is read anew at each measurement, since its
    // texture may have changed after the selection; other regions keep the texture SelectRegion
    // took.
    if (renderer && changeMat && renderer->GetComponent<RefreshTextures>())
        mainTexture = changeMat->GetTexture(Material::kMainTex);

    const Texture* source = mainTexture.Get();
    if (!source) {
        Engine::Current().Log().Error("PrintChange on \"" + Name() + "\": face region " + std::to_string(currentMat) +
                                          " has no texture to measure; the measured colour is (0, 0, 0, 0)",
                                      this);
        // The old pixels go together with the old colour, so TexColors and Color keep describing
        // the same measurement.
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
        // Declared in an inner block so that the previous target is active again before the
        // scratch target is destroyed at the end of the method.
        const ActiveTargetRestore restore;
        Graphics::Blit(source, target.get());
        RenderTexture::SetActive(target.get());
        // ReadPixels is given no source: it reads the active render target, so the copy into
        // target and the SetActive call must come first.
        readable->ReadPixels(Rect{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)}, 0, 0);
        readable->Apply();
    }
    texColors = readable->GetPixels32();
    _color = AverageColor(texColors);
}

}  // namespace blush
