#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace blush {

class Scene;
class Transform;

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

// A named object in a scene: a transform, a list of components and child objects. Its parent
// (or its scene, for a root) owns it; keep it across frames only through Ref<GameObject>.
class GameObject final : public Object {
public:
    ~GameObject() override;

    // Creates an active root object in the current engine's active scene (or the given one).
    static GameObject* Create(std::string name, Scene* scene = nullptr);
    // The first active object with this name, or at this path ("/Root/Child" or "Root/Child"),
    // among the loaded scenes; nullptr when there is none.
    static GameObject* Find(std::string_view nameOrPath);

    const std::string& Name() const override { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return _tag == tag; }

    Transform& transform() const { return *_transform; }
    Transform* GetTransform() const { return _transform; }
    Scene* GetScene() const { return _scene; }

    // Layer index 0..31.
    int Layer() const { return _layer; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    // Activation runs Awake/OnEnable (or OnDisable) on the components of the affected subtree;
    // deactivation also stops their routines.
    void SetActive(bool active);
    // True once destroyed (marked), before the object is removed at the end of the frame.
    bool IsDestroyed() const { return _destroyed; }

    // Adds a component of type T, constructed from args. On an active object its Awake and
    // OnEnable run before this returns.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component), HooksOf<T>());
        return raw;
    }
    // Attaches an already built component (for factories that know the hooks of the type).
    Component* Attach(std::unique_ptr<Component> component, std::uint32_t hooks);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Searches this object and its descendants, depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // Searches this object and its ancestors.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    // Calls the handlers registered under `method` on every live component of this object.
    // With RequireReceiver, logs an error when no component handles it. Returns whether any did.
    bool SendMessage(std::string_view method, const MessageArg& arg = {},
                     SendMessageOptions options = SendMessageOptions::RequireReceiver);

    // "/Root/Child/Leaf".
    std::string Path() const;

    // Children in sibling order.
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return _children; }
    GameObject* Parent() const { return _parent; }

private:
    friend class Transform;
    friend class Scene;
    friend class Engine;
    friend class TreeBuild;
    friend class SceneBuilder;

    explicit GameObject(std::string name);

    // Visits this object and its descendants in hierarchy order.
    template <class F>
    void VisitSubtree(F&& visit);
    void RefreshActiveInHierarchy(bool parentActive);
    // Brings a freshly built, not yet active tree to life: first every object's
    // active-in-hierarchy flag is set, then the components' Awake and OnEnable run object by
    // object in hierarchy order, so an Awake finds every active object of the tree.
    void ActivateBuiltTree(bool parentActive) { ActivateBuiltTrees({this}, parentActive); }
    // The same for several trees at once (a scene's roots): all flags first, then the hooks.
    static void ActivateBuiltTrees(const std::vector<GameObject*>& roots, bool parentActive);
    void MarkActiveInHierarchy(bool parentActive, std::vector<GameObject*>& activated);
    void SetSceneRecursive(Scene* scene);
    void MarkDestroyedRecursive();
    // The list that owns this object: its parent's children or its scene's roots.
    std::vector<std::unique_ptr<GameObject>>& Siblings() const;
    // Takes this object out of the list that owns it.
    std::unique_ptr<GameObject> ReleaseFromOwner();

    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _destroyed = false;
    bool _detached = false;  // taken out of the hierarchy, waiting to be released
    bool _leaving = false;   // done with, to be moved from its list of siblings to the graveyard
    Scene* _scene = nullptr;
    GameObject* _parent = nullptr;
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
    std::vector<std::unique_ptr<GameObject>> _children;
};

template <class F>
void GameObject::VisitSubtree(F&& visit) {
    visit(*this);
    // Index loop: a visitor may add children, which are visited too.
    for (std::size_t i = 0; i < _children.size(); ++i) _children[i]->VisitSubtree(visit);
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& component : _components) {
        if (component->_destroyed) continue;
        if (auto* typed = dynamic_cast<T*>(component.get())) return typed;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : _components) {
        if (component->_destroyed) continue;
        if (auto* typed = dynamic_cast<T*>(component.get())) found.push_back(typed);
    }
    return found;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (_destroyed || (!includeInactive && !_activeInHierarchy)) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (const auto& child : _children) {
        if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    auto collect = [&](const GameObject& object, auto& self) -> void {
        if (object._destroyed || (!includeInactive && !object._activeInHierarchy)) return;
        for (T* component : object.GetComponents<T>()) found.push_back(component);
        for (const auto& child : object._children) self(*child, self);
    };
    collect(*this, collect);
    return found;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const GameObject* object = this; object; object = object->_parent) {
        if (!includeInactive && !object->_activeInHierarchy) continue;
        if (T* found = object->GetComponent<T>()) return found;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return _gameObject ? _gameObject->GetComponent<T>() : nullptr;
}

}  // namespace blush
