#pragma once

namespace blush {

class TypeRegistry;

// Registers the analytics SDK's component and data-asset types by the names files use.
void RegisterSdkTypes(TypeRegistry& types);

}  // namespace blush
