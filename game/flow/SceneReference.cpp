/*
 * Works out a scene's load name from its path on each call; the path alone is stored.
 */
#include "game/flow/SceneReference.h"

#include "engine/core/Reflection.h"

namespace blush {

std::string SceneReference::Name() const {
    const std::size_t slash = scenePath.find_last_of("/\\");
    std::string name = slash == std::string::npos ? scenePath : scenePath.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    // A leading dot is kept, so ".json" stays whole, while "a.b.json" becomes "a.b".
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name;
}

void SceneReference::Reflect(Fields& fields) {
    fields.Field("scenePath", scenePath);
}

}  // namespace blush
