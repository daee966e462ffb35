#include "framework/haptics/HapticTypes.h"

#include "engine/core/TypeRegistry.h"

namespace blush {

void RegisterHapticTypes(TypeRegistry& types) {
    (void)types;
}

}  // namespace blush
