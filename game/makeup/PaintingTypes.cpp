#include "game/makeup/PaintingTypes.h"

#include "engine/core/TypeRegistry.h"

namespace blush {

void RegisterPaintingTypes(TypeRegistry& types) {
    (void)types;
}

}  // namespace blush
