#include "game/makeup/scoring/PrintChange.h"

#include <cstdint>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "framework/util/BetterWaitForSeconds.h"
#include "game/flow/EventManager.h"
#include "game/makeup/painting/CharPositionManager.h"
#include "game/makeup/painting/RefreshTextures.h"
#include "game/makeup/scoring/OpaqueSums.h"

namespace blush {

namespace {

std::uint8_t ChannelAverage(std::uint64_t sum, std::uint64_t count) {
    return static_cast<std::uint8_t>(sum / count);
}

Color32 AverageOf(const OpaqueSums& sums) {
    if (sums.count == 0) return Color32{0, 0, 0, 0};
    return Color32{ChannelAverage(sums.r, sums.count), ChannelAverage(sums.g, sums.count),
                   ChannelAverage(sums.b, sums.count), 0};
}

}  // namespace

Color32 PrintChange::AverageColor(std::span<const Color32> pixels) {
    return AverageOf(OpaqueSums::Of(pixels));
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
    // The measurement is a copy into a render texture of the texture's own size, read back into a
    // readable texture whose texels are taken out. Between equal sizes every sample of the copy
    // falls on a texel centre, so each step hands the source's texels on unchanged: they are read
    // here once, copied into texColors (whose storage stays from one confirm to the next) and
    // summed in the same pass. No render target is switched, so none needs putting back.
    const std::vector<Color32>& texels = source->PixelData();
    texColors.resize(texels.size());
    _color = AverageOf(OpaqueSums::CopyOf(texels, texColors.data()));
}

}  // namespace blush
