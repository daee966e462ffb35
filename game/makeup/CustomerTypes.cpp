#include "game/makeup/CustomerTypes.h"

#include "engine/core/TypeRegistry.h"

namespace blush {

void RegisterCustomerTypes(TypeRegistry& types) {
    (void)types;
}

}  // namespace blush
