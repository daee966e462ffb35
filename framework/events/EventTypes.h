#pragma once

namespace blush {

class TypeRegistry;

// Registers the event assets, their listeners and the two samples by their class names.
void RegisterEventTypes(TypeRegistry& types);

}  // namespace blush
