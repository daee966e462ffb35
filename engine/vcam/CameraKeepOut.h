#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/vcam/KeepOutSpace.h"

namespace blush {

// A volume the cameras keep out of while it is enabled on an active object: the points within
// `radius` world units of the segment from `start` to `end`, two points in this object's space
// (equal points make a sphere), so the volume follows the object as it moves and turns.
//
// A CameraBrain never shows its camera inside one: a blend whose straight path would enter a
// volume goes round it or cuts, and a camera that a volume reaches is shown just outside it.
// Put them on the parts of a character the cameras move around, a little larger than the parts.
class CameraKeepOut final : public Component {
public:
    Vector3 start;
    Vector3 end;
    float radius = 0.5f;

    // The volume in world space now.
    KeepOutCapsule WorldVolume() const;

    void OnEnable() override;
    void OnDisable() override;

    // "start", "end" (points in this object's space), "radius" (world units).
    void Reflect(Fields& fields) override;
};

}  // namespace blush
