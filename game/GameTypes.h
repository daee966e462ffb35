#pragma once

namespace blush {

class TypeRegistry;

// Registers the game's component and data-asset types by the names scene and data files use.
void RegisterGameTypes(TypeRegistry& types);

}  // namespace blush
