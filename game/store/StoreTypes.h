#pragma once

namespace blush {

class TypeRegistry;

// Registers the wallet's counter, the store's tabs, items and controller, the rewarded-ad
// routing, the 3D preview and the salon's cosmetics by the names scene and data files use.
void RegisterStoreTypes(TypeRegistry& types);

}  // namespace blush
