#pragma once

namespace blush {

class TypeRegistry;

// Registers the splash and loading screens, the tutorial and the tap feedback by the names
// scene files use.
void RegisterPresentationTypes(TypeRegistry& types);

}  // namespace blush
