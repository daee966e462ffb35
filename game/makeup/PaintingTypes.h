#pragma once

namespace blush {

class TypeRegistry;

// Registers the colour pots', painting and accuracy components by the names scene files use.
void RegisterPaintingTypes(TypeRegistry& types);

}  // namespace blush
