#pragma once

#include <set>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace blush {

class Material;
class Renderer;

// Blinks the current face region's hint overlay (the material at the region's TipIndex, shown
// in the region's target colour) once the finger has been off the screen for more than 2 s,
// from StartMakeUp until the level ends; a touch hides it at once. Each ChangeCharPosition moves
// it to the next region and hides the previous region's overlay.
class WarningManager final : public Component {
public:
    // The index of the current region: 0 at first, +1 on every region change.
    int Index() const { return _index; }
    // Between StartMakeUp and the level's end.
    bool IsStarted() const { return _isStart; }
    // Whether the overlay is blinking.
    bool IsBlinking() const { return _activate; }

    void Start() override;
    void Update() override;

private:
    void TakeRegion(int region);
    void HideOverlay(int region);
    void HideCurrentOverlay();
    // The overlay material of a region; nullptr (reported once per region) when the region has
    // no renderer or its TipIndex names no material slot.
    Material* RegionOverlay(int region);
    Material* CurrentOverlay() const;
    int RegionCount() const;

    int _index = 0;
    bool _isStart = false;
    bool _activate = false;
    float _timeInterval = 0.0f;
    Ref<Renderer> _currentRenderer;
    int _currentMatIndex = 0;
    Color _currentColor{0.0f, 0.0f, 0.0f, 0.0f};
    std::set<int> _reportedRegions;
};

}  // namespace blush
