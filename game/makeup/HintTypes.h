#pragma once

namespace blush {

class TypeRegistry;

// Registers the painting hints', task list's and paint effects' components by the names scene files use.
void RegisterHintTypes(TypeRegistry& types);

}  // namespace blush
