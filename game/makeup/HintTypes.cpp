#include "game/makeup/HintTypes.h"

#include "engine/core/TypeRegistry.h"

namespace blush {

void RegisterHintTypes(TypeRegistry& types) {
    (void)types;
}

}  // namespace blush
