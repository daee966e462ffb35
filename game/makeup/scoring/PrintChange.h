#pragma once

#include <span>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "framework/Singleton.h"

namespace blush {

class CharPositionManager;
class Material;
class Renderer;
class Routine;
class Texture;

// Measures the painted texture of the current face region: the average colour of its
// non-transparent pixels, with alpha 0.
class PrintChange final : public Singleton<PrintChange> {
public:
    const Color32& Color() const { return _color; }
    void SetColor(const Color32& color) { _color = color; }

    // Measures the current region; the result is Color(), its texels TexColors(). Reads the
    // texture once and, after the first measurement of a texture this large, allocates nothing.
    void ChangeCheck();

    // The average of the non-transparent pixels, each channel truncated; (0, 0, 0, 0) when there
    // is none.
    static Color32 AverageColor(std::span<const Color32> pixels);

    // Seconds after the start before the first region's texture is selected.
    static constexpr float kStartUpDelay = 1.0f;

    // The index of the region whose texture is measured: 0 at first, +1 on each region change.
    int CurrentMat() const { return currentMat; }
    // The texture the next measurement reads; nullptr before the start-up selection.
    Texture* MainTexture() const;
    // The pixels of the last measurement.
    const std::vector<Color32>& TexColors() const { return texColors; }

    void Start() override;

private:
    Routine StartUp();
    // Takes the region's material and its "_MainTex" (refreshed first when the region's
    // renderer carries RefreshTextures).
    void SelectRegion(int region);
    Renderer* RegionRenderer(int region) const;

    Ref<CharPositionManager> _charPosManager;
    int currentMat = 0;
    Ref<Material> changeMat;
    Ref<Texture> mainTexture;
    Color32 _color{0, 0, 0, 0};
    std::vector<Color32> texColors;
};

}  // namespace blush
