#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "framework/Singleton.h"
#include "game/makeup/painting/PaintableObject.h"

namespace blush {

class Transform;

// The level's face regions in painting order and their camera stations: moves the make-up
// camera from station to station, clears each region's paint layer on entering it, disables the
// finished one and sets the brush radius by the region's type.
class CharPositionManager final : public Singleton<CharPositionManager> {
public:
    std::vector<PaintableObject>& PaintableObjects() { return _paintableObjects; }
    Transform* DefaultPos() const;
    void SetDefaultPos(Transform* station);

    // Moves the make-up camera to the station of region `pos` (an index into PaintableObjects).
    void Move(int pos);
    void Move(CharPosition pos) { Move(static_cast<int>(pos)); }
    // Moves the make-up camera to `station`.
    void Move(Transform* station);

    // The index of the region being painted: 0 until a region is entered, then the last one
    // entered.
    int Current() const { return _current; }
    // That region; nullptr when the level has none.
    const PaintableObject* CurrentRegion() const;
    // Region `index` in painting order; nullptr when there is none.
    const PaintableObject* Region(int index) const;

    // The brush radius on entering a region of this type.
    static float BrushRadius(CharPosition type);

    void Awake() override;
    void Start() override;
    void Reflect(Fields& fields) override;

private:
    void EnterRegion(CharPosition pos);

    std::vector<PaintableObject> _paintableObjects;
    Ref<Transform> _defaultPos;
    Ref<Transform> _cam;
    int _current = 0;
};

}  // namespace blush
