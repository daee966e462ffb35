#pragma once

namespace blush {

class TypeRegistry;

// Registers the mesh-painting layer's component types (paintable textures, brushes, the brush feeder) by the names scene files use.
void RegisterPaintTypes(TypeRegistry& types);

}  // namespace blush
