#include "sdk/analytics/SdkTypes.h"

#include "engine/core/TypeRegistry.h"

namespace blush {

void RegisterSdkTypes(TypeRegistry& types) {
    (void)types;
}

}  // namespace blush
