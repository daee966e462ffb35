#include "game/store/StoreColors.h"

#include "engine/core/Reflection.h"

namespace blush {

void StoreColors::Reflect(Fields& fields) {
    fields.Field("clusterSelectedColor", clusterSelectedColor);
    fields.Field("clusterUnlockedColor", clusterUnlockedColor);
}

}  // namespace blush
