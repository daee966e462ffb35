#pragma once

namespace blush {

class TypeRegistry;

// Registers the tween layer's components under the names scene files use ("TweenAnimation").
void RegisterTweenTypes(TypeRegistry& types);

}  // namespace blush
