#pragma once

namespace blush {

class TypeRegistry;

// Registers the camera helpers' component types (shake, billboard, Utils) by the names scene files
// use.
void RegisterCameraHelperTypes(TypeRegistry& types);

}  // namespace blush
