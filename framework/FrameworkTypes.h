#pragma once

namespace blush {

class TypeRegistry;

// Registers the framework's component types by the names scene files use.
void RegisterFrameworkTypes(TypeRegistry& types);

}  // namespace blush
