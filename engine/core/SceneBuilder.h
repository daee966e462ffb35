#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace blush {

class Engine;
class GameObject;
class JsonTree;
class Prefab;
class Scene;
class Transform;

// Where a new clone goes: under a parent (or as a root of the active scene), at a world
// position and rotation, or keeping its template's local values (worldPositionStays false) or
// world placement (true, for live originals).
struct Placement {
    Transform* parent = nullptr;
    bool worldPositionStays = false;
    std::optional<Vector3> position;
    std::optional<Quaternion> rotation;
};

// Builds object trees from JSON (scene files, prefabs, clones of live objects) and writes them
// back. Objects are built inactive, their fields are read with every reference of the tree
// resolvable, and only then are they activated, so Awake sees a complete tree.
//
// File form: a scene is {"objects": [object, ...]}; a prefab is one object; an object is
// {"name", "active", "layer", "tag", "position", "rotation", "scale", "components": [{"type",
// "enabled", "fields": {...}}], "children": [object, ...]} or {"prefab": "Name", ...} with the
// name, activity, layer, tag and placement overridden. References inside fields are texts:
// "/Root/Child" (in a prefab "/" is its root), "./Child" and "../Sibling" from the object that
// holds the component, or an asset's name.
class SceneBuilder {
public:
    explicit SceneBuilder(Engine& engine);

    // Builds a scene file's objects into `scene` and activates them. False, with an error line,
    // when the file is not a scene; a bad object, component or field inside is logged and
    // skipped.
    bool BuildScene(Scene& scene, const JsonTree& tree);
    // Whether a parsed file has the shape of a scene (an object with an "objects" list).
    static bool LooksLikeScene(const JsonTree& tree);

    GameObject* Instantiate(const Prefab& prefab, const Placement& placement);
    // Clones a live object and its subtree; references inside the subtree point into the clone,
    // references outside keep their targets.
    GameObject* Clone(GameObject& original, const Placement& placement);

    // The JSON text of a scene (absolute paths) or of one object tree (prefab form).
    std::string SaveScene(const Scene& scene);
    std::string SaveObject(GameObject& root);

private:
    Engine& _engine;
};

// Shortcuts through Engine::Current(). They return nullptr (with an error line) for a missing
// template.
GameObject* Instantiate(const Ref<Prefab>& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const Ref<Prefab>& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(GameObject& original, Transform* parent = nullptr, bool worldPositionStays = false);
GameObject* Instantiate(GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

}  // namespace blush
