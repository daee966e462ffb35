#include "engine/core/GameObject.h"

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace blush {

// The transform is component 0 and is set as already awoken and started, with no hooks.
// _components owns it; _transform only points to it.
GameObject::GameObject(std::string name) : _name(std::move(name)) {
    auto transform = std::unique_ptr<Transform>(new Transform());
    transform->_gameObject = this;
    transform->_hooks = 0;
    transform->_awoken = true;
    transform->_started = true;
    _transform = transform.get();
    _components.push_back(std::move(transform));
}

GameObject::~GameObject() {
    // Children first, then components, so nothing outlives what it points to.
    _children.clear();
    _components.clear();
}

GameObject* GameObject::Create(std::string name, Scene* scene) {
    return Engine::Current().CreateObject(std::move(name), scene);
}

GameObject* GameObject::Find(std::string_view nameOrPath) { return Engine::Current().Find(nameOrPath); }

void GameObject::SetTag(std::string tag) {
    _tag = std::move(tag);
    if (Engine* engine = Engine::CurrentOrNull()) engine->SceneChanged();
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer >= LayerTable::kCount) throw std::out_of_range("layer");
    _layer = layer;
}

// The flag is stored even when nothing else changes: a child switched on under an inactive parent
// stays inactive until the parent is activated. A root takes its scene's loaded state as the
// parent state.
void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    if (_destroyed) return;
    const bool parentActive = _parent ? _parent->_activeInHierarchy : (_scene && _scene->IsLoaded());
    RefreshActiveInHierarchy(parentActive);
}

void GameObject::RefreshActiveInHierarchy(bool parentActive) {
    const bool now = parentActive && _activeSelf && !_destroyed;
    // An unchanged state ends the descent. When a parent is activated, a child whose own flag is
    // off computes false, equal to its old state, so its whole subtree is left alone.
    if (now == _activeInHierarchy) return;
    // Set before the components are told, so a hook that calls SetActive again runs a complete
    // nested pass, and this outer pass then sees the mismatch and stops.
    _activeInHierarchy = now;
    Engine& engine = Engine::Current();
    // Index loops: hooks may add components or children, and may change activation again;
    // every step re-reads the state it relies on.
    for (std::size_t i = 0; i < _components.size(); ++i) {
        if (_activeInHierarchy != now) return;
        Component& component = *_components[i];
        if (now) {
            engine.ActivateComponent(component);
        } else {
            engine.DeactivateComponent(component);
        }
    }
    for (std::size_t i = 0; i < _children.size(); ++i) {
        if (_activeInHierarchy != now) return;
        _children[i]->RefreshActiveInHierarchy(now);
    }
}

// Calls no hooks, so the list is complete before component code can run. Parents are listed before
// their children, and an already active object is skipped with its subtree.
void GameObject::MarkActiveInHierarchy(bool parentActive, std::vector<GameObject*>& activated) {
    const bool now = parentActive && _activeSelf && !_destroyed;
    if (!now || _activeInHierarchy) return;
    _activeInHierarchy = true;
    activated.push_back(this);
    for (const auto& child : _children) child->MarkActiveInHierarchy(true, activated);
}

void GameObject::ActivateBuiltTrees(const std::vector<GameObject*>& roots, bool parentActive) {
    std::vector<GameObject*> activated;
    for (GameObject* root : roots) root->MarkActiveInHierarchy(parentActive, activated);
    Engine& engine = Engine::Current();
    // Hooks may deactivate or destroy objects that have not run theirs yet; those are skipped.
    for (GameObject* object : activated) {
        for (std::size_t i = 0; i < object->_components.size(); ++i) {
            if (!object->_activeInHierarchy) break;
            engine.ActivateComponent(*object->_components[i]);
        }
    }
}

void GameObject::SetSceneRecursive(Scene* scene) {
    VisitSubtree([scene](GameObject& object) { object._scene = scene; });
}

void GameObject::MarkDestroyedRecursive() {
    Engine& engine = Engine::Current();
    VisitSubtree([&engine](GameObject& object) {
        // Keeps marking to once per object, for instance when a child was destroyed before its
        // parent.
        if (object._destroyed) return;
        object._destroyed = true;
        object.MarkDestroyed();
        for (auto& component : object._components) engine.MarkComponentDestroyed(*component);
    });
}

// Ownership passes to the object; the returned pointer stays valid when the vector grows. On an
// inactive object the component is only stored and waits for a later activation.
Component* GameObject::Attach(std::unique_ptr<Component> component, std::uint32_t hooks) {
    if (!component) return nullptr;
    Component* raw = component.get();
    raw->_gameObject = this;
    raw->_hooks = hooks;
    _components.push_back(std::move(component));
    Engine& engine = Engine::Current();
    engine.ListsChanged();
    if (_destroyed) {
        engine.MarkComponentDestroyed(*raw);
    } else if (_activeInHierarchy) {
        engine.ActivateComponent(*raw);
    }
    return raw;
}

bool GameObject::SendMessage(std::string_view method, const MessageArg& arg, SendMessageOptions options) {
    bool handled = false;
    for (std::size_t i = 0; i < _components.size(); ++i) {
        // The call stands left of the || so that it is made for every component, even after one
        // has handled the message.
        handled = _components[i]->ReceiveMessage(method, arg) || handled;
    }
    if (!handled && options == SendMessageOptions::RequireReceiver) {
        Engine::Current().Log().Error(
            "SendMessage " + std::string(method) + " has no receiver on \"" + _name + "\"", this);
    }
    return handled;
}

// Built from the object upwards: "/Child" becomes "/Root/Child".
std::string GameObject::Path() const {
    std::string path = "/" + _name;
    for (const GameObject* parent = _parent; parent; parent = parent->_parent) {
        path = "/" + parent->_name + path;
    }
    return path;
}

}  // namespace blush

namespace blush {

// Needs a parent or a scene, which ReleaseFromOwner checks first.
std::vector<std::unique_ptr<GameObject>>& GameObject::Siblings() const {
    return _parent ? _parent->_children : _scene->_roots;
}

std::unique_ptr<GameObject> GameObject::ReleaseFromOwner() {
    if (!_parent && !_scene) return nullptr;
    auto& siblings = Siblings();
    for (auto it = siblings.begin(); it != siblings.end(); ++it) {
        if (it->get() == this) {
            // Moved out before the erase, which would otherwise delete the object. The _parent and
            // _scene pointers are left as they were.
            std::unique_ptr<GameObject> owned = std::move(*it);
            siblings.erase(it);
            return owned;
        }
    }
    return nullptr;
}

}  // namespace blush
