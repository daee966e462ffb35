#include "game/makeup/customer/Waypoint.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace blush {

void Waypoint::Reflect(Fields& fields) {
    fields.Field("_waypoints", _waypoints);
}

}  // namespace blush
