#pragma once

namespace blush {

class TypeRegistry;

// Registers the haptics component types by the names scene files use.
void RegisterHapticTypes(TypeRegistry& types);

}  // namespace blush
