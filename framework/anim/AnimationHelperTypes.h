#pragma once

namespace blush {

class TypeRegistry;

// Registers the animator wrappers' component types by the names scene files use.
void RegisterAnimationHelperTypes(TypeRegistry& types);

}  // namespace blush
