#include "engine/paint/PaintTypes.h"

#include "engine/core/TypeRegistry.h"

namespace blush {

void RegisterPaintTypes(TypeRegistry& types) {
    (void)types;
}

}  // namespace blush
