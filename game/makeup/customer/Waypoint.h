#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace blush {

class Transform;

// The customer's exit path: an editor-set list of points; the walk out uses the first three.
class Waypoint final : public Component {
public:
    const std::vector<Ref<Transform>>& Waypoints() const { return _waypoints; }

    // "_waypoints": a list of object paths.
    void Reflect(Fields& fields) override;

private:
    std::vector<Ref<Transform>> _waypoints;
};

}  // namespace blush
