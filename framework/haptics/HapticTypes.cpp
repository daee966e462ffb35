/*
 * Enters HapticManager in the registry under a fixed string, independent of the class name.
 */
#include "framework/haptics/HapticTypes.h"

#include "engine/core/TypeRegistry.h"
#include "framework/haptics/HapticManager.h"

namespace blush {

void RegisterHapticTypes(TypeRegistry& types) { types.RegisterComponent<HapticManager>("HapticManager"); }

}  // namespace blush
