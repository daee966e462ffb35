#pragma once

namespace blush {

class TypeRegistry;

// Registers the object and particle pools' component types by the names scene files use.
void RegisterPoolTypes(TypeRegistry& types);

}  // namespace blush
