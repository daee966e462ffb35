#include "framework/pool/PoolTypes.h"

#include "engine/core/TypeRegistry.h"

namespace blush {

void RegisterPoolTypes(TypeRegistry& types) {
    (void)types;
}

}  // namespace blush
