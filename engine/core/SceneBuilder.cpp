#include "engine/core/SceneBuilder.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Printable.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeName.h"

namespace blush {

// One build: the objects made so far, the components whose fields wait to be read, and how the
// references of this tree resolve.
class TreeBuild {
public:
    // `scene` may be null when the tree is built under a parent; `externals` is set only for
    // clones and must outlive the build.
    TreeBuild(Engine& engine, const std::string& file, Scene* scene, const std::vector<Ref<Object>>* externals)
        : _engine(engine), _file(file), _scene(scene), _externals(externals) {}

    // Builds one object entry and its subtree. `prefabRoot` is the root that "/" paths mean
    // (none in a scene); with `startsPrefab` the new object becomes that root.
    GameObject* Build(const rapidjson::Value& entry, GameObject* parent, const std::string& parentPath,
                      GameObject* prefabRoot, bool startsPrefab);
    void ReadFields();
    Engine& engine() { return _engine; }

private:
    // A component whose fields are read later. `fields` points into the JSON tree, so that tree,
    // nested prefabs' trees included, must stay alive until ReadFields has run.
    struct Pending {
        Component* component;
        const rapidjson::Value* fields;
        std::string path;
        std::string typeName;
        GameObject* prefabRoot;
        // Copied, because _file changes while a nested prefab is built.
        std::string file;
    };

    GameObject* MakeObject(std::string name, GameObject* parent);
    void BuildComponents(const rapidjson::Value& list, GameObject& object, const std::string& path,
                         GameObject* prefabRoot);
    void AddToInstance(const rapidjson::Value& list, GameObject& root, const std::string& path,
                       GameObject* prefabRoot);
    void ReadObjectHeader(const rapidjson::Value& entry, GameObject& object, const std::string& path);
    Object* Resolve(const rapidjson::Value& value, const ReferenceTarget& target, GameObject& owner,
                    GameObject* prefabRoot, std::string& error);
    // Path look-ups while fields are read, when the tree no longer changes. Each list of
    // siblings is indexed by name the first time a path passes through it, so a scene whose
    // objects reference each other resolves in time linear in its size.
    using Siblings = std::vector<std::unique_ptr<GameObject>>;
    using NameIndex = std::unordered_map<std::string_view, std::vector<GameObject*>>;
    const NameIndex& IndexOf(const Siblings& siblings);
    // The first object named `name` among `siblings` that is not destroyed and that `rest` (a
    // path of child names, possibly empty) leads on from; with `backtrack` false, only the
    // first object of that name is tried.
    GameObject* Named(const Siblings& siblings, std::string_view name, std::string_view rest, bool backtrack);
    // The object at a path of child names below `from` ("a/b"), or `from` itself for "".
    GameObject* Descend(GameObject* from, std::string_view path);
    // Follows "./a/b" or "../a" from `owner`.
    GameObject* Relative(GameObject* owner, std::string_view path);
    // Whether the tree comes from a file (a clone copies a live object, whatever it holds).
    bool FromFile() const { return _externals == nullptr; }
    void Error(const std::string& path, const std::string& text) {
        // Names, types and paths come from the file.
        _engine.Log().Error(PrintableText(_file + ": " + path + ": " + text));
    }

    Engine& _engine;
    std::string _file;
    // The prefabs being built inside each other, outermost first.
    std::vector<std::string> _prefabChain;
    Scene* _scene;
    const std::vector<Ref<Object>>* _externals;
    std::vector<Pending> _pending;
    std::unordered_map<const Siblings*, NameIndex> _names;
};

const TreeBuild::NameIndex& TreeBuild::IndexOf(const Siblings& siblings) {
    const auto [it, made] = _names.try_emplace(&siblings);
    if (made) {
        for (const auto& object : siblings) it->second[object->Name()].push_back(object.get());
    }
    return it->second;
}

GameObject* TreeBuild::Named(const Siblings& siblings, std::string_view name, std::string_view rest, bool backtrack) {
    const auto tryObject = [&](GameObject* object, GameObject*& found) {
        if (object->IsDestroyed()) return false;
        found = Descend(object, rest);
        return found || !backtrack;
    };
    GameObject* found = nullptr;
    // A short list is read as it is; a long one through its index.
    constexpr std::size_t kScanned = 8;
    if (siblings.size() <= kScanned) {
        for (const auto& object : siblings) {
            if (object->Name() == name && tryObject(object.get(), found)) return found;
        }
        return nullptr;
    }
    const NameIndex& index = IndexOf(siblings);
    if (const auto it = index.find(name); it != index.end()) {
        for (GameObject* object : it->second) {
            if (tryObject(object, found)) return found;
        }
    }
    return nullptr;
}

GameObject* TreeBuild::Descend(GameObject* from, std::string_view path) {
    if (!from || path.empty()) return from;
    const std::size_t slash = path.find('/');
    const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // As Transform::Find: the first child of each name along the path.
    return Named(from->_children, path.substr(0, slash), rest, false);
}

GameObject* TreeBuild::Relative(GameObject* owner, std::string_view path) {
    GameObject* current = owner;
    while (current && !path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        if (part != "." && part != "..") return Descend(current, path);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part == "..") current = current->Parent();
    }
    return current;
}

// Needs a parent or a scene. The owner's list takes the unique_ptr, and the raw pointer stays
// valid because only the ownership moves. A child takes its parent's scene.
GameObject* TreeBuild::MakeObject(std::string name, GameObject* parent) {
    auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* raw = object.get();
    if (parent) {
        raw->_parent = parent;
        raw->_scene = parent->_scene;
        parent->_children.push_back(std::move(object));
    } else {
        raw->_scene = _scene;
        _scene->_roots.push_back(std::move(object));
    }
    _engine.ListsChanged();
    return raw;
}

void TreeBuild::ReadObjectHeader(const rapidjson::Value& entry, GameObject& object, const std::string& path) {
    if (const auto it = entry.FindMember("active"); it != entry.MemberEnd()) {
        if (it->value.IsBool()) object._activeSelf = it->value.GetBool();
        else Error(path, "active: expected true or false, got " + std::string(JsonKind(it->value)));
    }
    if (const auto it = entry.FindMember("layer"); it != entry.MemberEnd()) {
        int layer = -1;
        if (it->value.IsInt()) layer = it->value.GetInt();
        else if (it->value.IsString()) layer = _engine.Layers().NameToLayer(it->value.GetString());
        if (layer >= 0 && layer < LayerTable::kCount) object._layer = layer;
        else Error(path, "layer: expected a layer name or a number from 0 to 31");
    }
    if (const auto it = entry.FindMember("tag"); it != entry.MemberEnd()) {
        if (it->value.IsString()) object.SetTag(it->value.GetString());
        else Error(path, "tag: expected a text, got " + std::string(JsonKind(it->value)));
    }
    JsonReadContext context{&_engine.Log(), _file, path, "transform", {}, FromFile()};
    JsonReadFields placement(entry, context);
    object.transform().Reflect(placement);
}

void TreeBuild::BuildComponents(const rapidjson::Value& list, GameObject& object, const std::string& path,
                                GameObject* prefabRoot) {
    if (!list.IsArray()) {
        Error(path, "components: expected a list, got " + std::string(JsonKind(list)));
        return;
    }
    for (const auto& item : list.GetArray()) {
        const rapidjson::Value* type = JsonMember(item, "type");
        if (!type || !type->IsString()) {
            Error(path, "components: each component needs a \"type\"");
            continue;
        }
        const std::string typeName = type->GetString();
        const ComponentType* registered = _engine.Types().FindComponent(typeName);
        if (!registered) {
            Error(path, "unknown component type \"" + typeName + "\"");
            continue;
        }
        Component* component = object.Attach(registered->create(), registered->hooks);
        if (const auto enabled = item.FindMember("enabled"); enabled != item.MemberEnd()) {
            if (enabled->value.IsBool()) component->SetEnabled(enabled->value.GetBool());
            else Error(path, typeName + ".enabled: expected true or false");
        }
        if (const auto fields = item.FindMember("fields"); fields != item.MemberEnd()) {
            if (fields->value.IsObject()) {
                _pending.push_back({component, &fields->value, path, typeName, prefabRoot, _file});
            } else {
                Error(path, typeName + ".fields: expected an object, got " + JsonKind(fields->value));
            }
        }
    }
}

void TreeBuild::AddToInstance(const rapidjson::Value& list, GameObject& root, const std::string& path,
                              GameObject* prefabRoot) {
    if (!list.IsArray()) {
        Error(path, "add: expected a list, got " + std::string(JsonKind(list)));
        return;
    }
    for (const auto& item : list.GetArray()) {
        const rapidjson::Value* where = JsonMember(item, "path");
        const rapidjson::Value* components = JsonMember(item, "components");
        if (!where || !where->IsString() || !components) {
            Error(path, "add: each entry needs a \"path\" (text) and \"components\"");
            continue;
        }
        const std::string relative = where->GetString();
        Transform* found = relative.empty() || relative == "." ? &root.transform() : root.transform().Find(relative);
        if (!found) {
            Error(path, "add: the prefab has no object \"" + relative + "\"");
            continue;
        }
        BuildComponents(*components, found->gameObject(), relative.empty() ? path : path + "/" + relative,
                        prefabRoot);
    }
}

GameObject* TreeBuild::Build(const rapidjson::Value& entry, GameObject* parent, const std::string& parentPath,
                             GameObject* prefabRoot, bool startsPrefab) {
    if (!entry.IsObject()) {
        Error(parentPath.empty() ? "/" : parentPath, "expected an object entry, got " + std::string(JsonKind(entry)));
        return nullptr;
    }
    std::string name = "GameObject";
    if (const auto it = entry.FindMember("name"); it != entry.MemberEnd()) {
        if (it->value.IsString()) name = it->value.GetString();
        else Error(parentPath + "/?", "name: expected a text, got " + std::string(JsonKind(it->value)));
    }

    if (const auto it = entry.FindMember("prefab"); it != entry.MemberEnd()) {
        const std::string path = parentPath + "/" + name;
        if (!it->value.IsString()) {
            Error(path, "prefab: expected a prefab name");
            return nullptr;
        }
        const Ref<Prefab> prefab = _engine.Loaded().Load<Prefab>(it->value.GetString());
        if (!prefab) {
            Error(path, "prefab: no prefab named \"" + std::string(it->value.GetString()) + "\"");
            return nullptr;
        }
        // A prefab that places itself, directly or through others, would never end.
        const std::string prefabName = it->value.GetString();
        if (std::find(_prefabChain.begin(), _prefabChain.end(), prefabName) != _prefabChain.end()) {
            std::string cycle;
            for (const std::string& link : _prefabChain) cycle += link + " -> ";
            Error(path, "prefab: \"" + prefabName + "\" places itself (" + cycle + prefabName + "); it is left out");
            return nullptr;
        }
        _prefabChain.push_back(prefabName);
        const std::string outerFile = std::exchange(_file, prefab->Tree().File());
        GameObject* root = Build(prefab->Tree().Root(), parent, parentPath, nullptr, true);
        _file = outerFile;
        _prefabChain.pop_back();
        if (!root) return nullptr;
        if (entry.HasMember("name")) root->SetName(name);
        ReadObjectHeader(entry, *root, path);
        // Components the placing file adds to objects of the instance; their fields read as the
        // placing file's own (paths from its root).
        if (const auto add = entry.FindMember("add"); add != entry.MemberEnd()) AddToInstance(add->value, *root, path, prefabRoot);
        return root;
    }

    GameObject* object = MakeObject(name, parent);
    const std::string path = parentPath + "/" + name;
    if (startsPrefab) prefabRoot = object;
    ReadObjectHeader(entry, *object, path);

    if (const auto it = entry.FindMember("components"); it != entry.MemberEnd())
        BuildComponents(it->value, *object, path, prefabRoot);

    if (const auto it = entry.FindMember("children"); it != entry.MemberEnd()) {
        if (!it->value.IsArray()) {
            Error(path, "children: expected a list, got " + std::string(JsonKind(it->value)));
        } else {
            for (const auto& child : it->value.GetArray()) Build(child, object, path, prefabRoot, false);
        }
    }
    return object;
}

Object* TreeBuild::Resolve(const rapidjson::Value& value, const ReferenceTarget& target, GameObject& owner,
                           GameObject* prefabRoot, std::string& error) {
    Object* found = nullptr;
    if (value.IsObject() && value.HasMember("$ref") && value["$ref"].IsUint() && _externals) {
        const unsigned index = value["$ref"].GetUint();
        if (index < _externals->size()) found = (*_externals)[index].Get();
        if (!found) {
            error = "the referenced object no longer exists";
            return nullptr;
        }
        if (target.accepts && !target.accepts(found)) {
            error = "the referenced object is not a " + TypeName(*target.type);
            return nullptr;
        }
        return found;
    }
    if (!value.IsString()) {
        error = std::string("expected a path or an asset name, got ") + JsonKind(value);
        return nullptr;
    }
    const std::string_view text(value.GetString(), value.GetStringLength());
    if (target.isAsset) return _engine.Loaded().LoadReference(text, target, error);
    GameObject* object = nullptr;
    if (text == "." || text.starts_with("./") || text.starts_with("..")) {
        object = Relative(&owner, text);
    } else if (text.starts_with('/')) {
        const std::string_view path = text.substr(1);
        if (prefabRoot) {
            object = Descend(prefabRoot, path);
        } else if (_scene) {
            const std::size_t slash = path.find('/');
            const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
            object = Named(_scene->Roots(), path.substr(0, slash), rest, true);
        }
        if (!object) object = _engine.Find(text);
    }
    if (!object) {
        error = "no object at \"" + std::string(text) + "\"";
        return nullptr;
    }
    found = target.pick ? target.pick(*object) : object;
    if (!found) error = "\"" + std::string(text) + "\" has no " + TypeName(*target.type);
    return found;
}

void TreeBuild::ReadFields() {
    for (const Pending& pending : _pending) {
        Component& component = *pending.component;
        GameObject& owner = *component.GetGameObject();
        JsonReadContext context{&_engine.Log(), pending.file, pending.path, pending.typeName,
                                [this, &owner, root = pending.prefabRoot](const rapidjson::Value& value,
                                                                          const ReferenceTarget& target,
                                                                          std::string& error) {
                                    return Resolve(value, target, owner, root, error);
                                },
                                FromFile()};
        JsonReadFields reader(*pending.fields, std::move(context));
        _engine.Guard([&] { component.Reflect(reader); }, "reading fields", &component);
    }
    _pending.clear();
    _names.clear();
}

// ---- Writing ------------------------------------------------------------------------------

namespace {

class TreeWriter {
public:
    TreeWriter(Engine& engine, GameObject* root, std::vector<Ref<Object>>* externals)
        : _engine(engine), _root(root), _externals(externals) {}

    void WriteObject(JsonWriter& writer, GameObject& object) {
        writer.StartObject();
        writer.Key("name");
        writer.String(object.Name().c_str());
        if (!object.ActiveSelf()) {
            writer.Key("active");
            writer.Bool(false);
        }
        if (object.Layer() != 0) {
            writer.Key("layer");
            const std::string_view layer = _engine.Layers().LayerToName(object.Layer());
            if (layer.empty()) writer.Int(object.Layer());
            else writer.String(layer.data(), static_cast<rapidjson::SizeType>(layer.size()));
        }
        if (object.Tag() != "Untagged") {
            writer.Key("tag");
            writer.String(object.Tag().c_str());
        }
        JsonWriteFields placement(writer);
        object.transform().Reflect(placement);

        writer.Key("components");
        writer.StartArray();
        for (const auto& component : object.Components()) {
            if (component.get() == &object.transform() || !component->IsAlive()) continue;
            const ComponentType* type = _engine.Types().FindComponent(typeid(*component));
            if (!type) {
                _engine.Log().Error(PrintableText(object.Path()) + ": the component type " +
                                    TypeName(typeid(*component)) + " is not registered, so it is not saved or cloned");
                continue;
            }
            writer.StartObject();
            writer.Key("type");
            writer.String(type->name.c_str());
            if (!component->Enabled()) {
                writer.Key("enabled");
                writer.Bool(false);
            }
            writer.Key("fields");
            writer.StartObject();
            JsonWriteFields fields(writer, [this](JsonWriter& w, Object* target, const ReferenceTarget& t) {
                return WriteReference(w, target, t);
            });
            component->Reflect(fields);
            writer.EndObject();
            writer.EndObject();
        }
        writer.EndArray();

        writer.Key("children");
        writer.StartArray();
        for (const auto& child : object.Children()) {
            if (child->IsAlive()) WriteObject(writer, *child);
        }
        writer.EndArray();
        writer.EndObject();
    }

private:
    // Writes a reference as a path or a "$ref", or returns false having written nothing. Inside
    // the tree a component is written as its object's path, and Resolve picks the component again
    // through the field's target.
    bool WriteReference(JsonWriter& writer, Object* target, const ReferenceTarget& kind) {
        // A clone keeps the very assets of its original, named or made in code.
        if (kind.isAsset) return _externals ? WriteExternal(writer, target) : false;
        if (!_root) return false;
        GameObject* object = dynamic_cast<GameObject*>(target);
        if (!object) {
            if (auto* component = dynamic_cast<Component*>(target)) object = component->GetGameObject();
        }
        if (!object) return false;
        // Inside the tree: the path from its root, "/" being the root.
        std::string relative;
        // Climbs from the target to the root, putting names in front. For B below A below the
        // root, `relative` goes "B", then "A/B", and "/A/B" is written; the root's name is left
        // out, as Resolve expects for prefabs.
        for (GameObject* at = object; at; at = at->Parent()) {
            if (at == _root) {
                writer.String(("/" + relative).c_str());
                return true;
            }
            relative = relative.empty() ? at->Name() : at->Name() + "/" + relative;
        }
        return _externals ? WriteExternal(writer, target) : false;
    }

    bool WriteExternal(JsonWriter& writer, Object* target) {
        writer.StartObject();
        writer.Key("$ref");
        // The index is the list's size before the append: the first external gets 0, the next 1.
        writer.Uint(static_cast<unsigned>(_externals->size()));
        writer.EndObject();
        _externals->emplace_back(target);
        return true;
    }

    Engine& _engine;
    GameObject* _root;
    std::vector<Ref<Object>>* _externals;
};

// An explicit pose wins, and either half may be given alone, leaving the other as built. Otherwise
// a clone with worldPositionStays takes the original's world pose. In the remaining cases the
// placement read from the tree stands.
void Place(GameObject& object, const Placement& placement, bool liveOriginal, const Vector3& worldPosition,
           const Quaternion& worldRotation) {
    Transform& transform = object.transform();
    if (placement.position || placement.rotation) {
        if (placement.position) transform.SetPosition(*placement.position);
        if (placement.rotation) transform.SetRotation(*placement.rotation);
    } else if (liveOriginal && placement.worldPositionStays) {
        transform.SetPosition(worldPosition);
        transform.SetRotation(worldRotation);
    }
}

}  // namespace

SceneBuilder::SceneBuilder(Engine& engine) : _engine(engine) {}

bool SceneBuilder::LooksLikeScene(const JsonTree& tree) {
    const auto& root = tree.Root();
    return root.IsObject() && root.HasMember("objects") && root["objects"].IsArray();
}

// Returns false only when the tree is not shaped like a scene; entries that fail are logged and
// left out. One TreeBuild serves all the roots, and fields are read after the last of them, so a
// root can refer to a later one.
bool SceneBuilder::BuildScene(Scene& scene, const JsonTree& tree) {
    if (!LooksLikeScene(tree)) {
        _engine.Log().Error(tree.File() + ": expected a scene: an object with an \"objects\" list");
        return false;
    }
    TreeBuild build(_engine, tree.File(), &scene, nullptr);
    std::vector<GameObject*> roots;
    for (const auto& entry : tree.Root()["objects"].GetArray()) {
        if (GameObject* root = build.Build(entry, nullptr, "", nullptr, false)) roots.push_back(root);
    }
    build.ReadFields();
    GameObject::ActivateBuiltTrees(roots, scene.IsLoaded());
    return true;
}

GameObject* SceneBuilder::Instantiate(const Prefab& prefab, const Placement& placement) {
    GameObject* parent = placement.parent ? placement.parent->GetGameObject() : nullptr;
    Scene* scene = parent ? parent->GetScene() : _engine.ActiveScene();
    if (!scene) scene = &_engine.PersistentScene();
    // With a parent no scene is passed, since MakeObject then takes the parent's.
    TreeBuild build(_engine, prefab.Tree().File(), parent ? nullptr : scene, nullptr);
    GameObject* root = build.Build(prefab.Tree().Root(), parent, parent ? parent->Path() : "", nullptr, true);
    if (!root) return nullptr;
    build.ReadFields();
    // Done before activation, so objects become active at their final pose.
    Place(*root, placement, false, {}, {});
    root->ActivateBuiltTree(parent ? parent->ActiveInHierarchy() : scene->IsLoaded());
    return root;
}

// Copies an object by writing it to JSON and building that again. References inside the tree
// become paths and so point into the copy; assets and outside objects go into `externals` and stay
// shared with the original. The writing ends before the building starts, so a clone placed under
// its own original does not include itself.
GameObject* SceneBuilder::Clone(GameObject& original, const Placement& placement) {
    std::vector<Ref<Object>> externals;
    rapidjson::StringBuffer buffer;
    JsonWriter writer(buffer);
    TreeWriter(_engine, &original, &externals).WriteObject(writer, original);
    std::string error;
    const auto tree = JsonTree::Parse(std::string_view(buffer.GetString(), buffer.GetSize()),
                                      "clone of " + original.Path(), error);
    if (!tree) {
        _engine.Log().Error(error);
        return nullptr;
    }
    GameObject* parent = placement.parent ? placement.parent->GetGameObject() : nullptr;
    Scene* scene = parent ? parent->GetScene() : _engine.ActiveScene();
    if (!scene) scene = &_engine.PersistentScene();
    TreeBuild build(_engine, tree->File(), parent ? nullptr : scene, &externals);
    GameObject* root = build.Build(tree->Root(), parent, parent ? parent->Path() : "", nullptr, true);
    if (!root) return nullptr;
    build.ReadFields();
    Place(*root, placement, true, original.transform().Position(), original.transform().Rotation());
    root->ActivateBuiltTree(parent ? parent->ActiveInHierarchy() : scene->IsLoaded());
    return root;
}

std::string SceneBuilder::SaveScene(const Scene& scene) {
    rapidjson::StringBuffer buffer;
    JsonWriter writer(buffer);
    writer.StartObject();
    writer.Key("objects");
    writer.StartArray();
    // Without a root and a list of externals, WriteReference returns false for every reference
    // here.
    TreeWriter tree(_engine, nullptr, nullptr);
    for (const auto& root : scene.Roots()) {
        if (root->IsAlive()) tree.WriteObject(writer, *root);
    }
    writer.EndArray();
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

std::string SceneBuilder::SaveObject(GameObject& root) {
    rapidjson::StringBuffer buffer;
    JsonWriter writer(buffer);
    // With a root but no externals, references within the object become "/" paths, which a prefab
    // build reads from its own root.
    TreeWriter(_engine, &root, nullptr).WriteObject(writer, root);
    return std::string(buffer.GetString(), buffer.GetSize());
}

// ---- Shortcuts ----------------------------------------------------------------------------

GameObject* Instantiate(const Ref<Prefab>& prefab, Transform* parent) {
    Engine& engine = Engine::Current();
    if (!prefab) {
        engine.Log().Error("Instantiate: the prefab is missing");
        return nullptr;
    }
    return SceneBuilder(engine).Instantiate(*prefab, Placement{parent, false, std::nullopt, std::nullopt});
}

GameObject* Instantiate(const Ref<Prefab>& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    Engine& engine = Engine::Current();
    if (!prefab) {
        engine.Log().Error("Instantiate: the prefab is missing");
        return nullptr;
    }
    return SceneBuilder(engine).Instantiate(*prefab, Placement{parent, true, position, rotation});
}

GameObject* Instantiate(GameObject& original, Transform* parent, bool worldPositionStays) {
    // Without a parent the clone keeps the original's world pose whatever the flag says: an
    // original at local (1, 0, 0) below an unrotated, unscaled parent at (10, 0, 0) gives a clone
    // at (11, 0, 0).
    return SceneBuilder(Engine::Current()).Clone(original, Placement{parent, worldPositionStays || !parent,
                                                                      std::nullopt, std::nullopt});
}

GameObject* Instantiate(GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    // With both position and rotation given, Place does not look at the flag.
    return SceneBuilder(Engine::Current()).Clone(original, Placement{parent, true, position, rotation});
}

}  // namespace blush
