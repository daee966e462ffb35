#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace blush {

class Engine;
class Fields;
class GameObject;
class Transform;
class Routine;
class RoutineHandle;

// The optional argument of a named message.
using MessageArg = std::variant<std::monostate, bool, int, float, std::string>;

// The per-frame and notification hooks a component type overrides; the engine calls only those.
enum HookBits : std::uint32_t {
    kHookUpdate = 1u << 0,
    kHookLateUpdate = 1u << 1,
    kHookFocus = 1u << 2,
    kHookPause = 1u << 3,
    kHookQuit = 1u << 4,
    kHookGui = 1u << 5,
    kHookAll = 0xffffffffu,
};

// Base of every behaviour attached to a GameObject. The engine calls the hooks:
//  - Awake: once, when the component exists on an active object (at once if the object is
//    active when the component is added, else when the object first becomes active).
//  - OnEnable / OnDisable: on each change of "enabled and object active in the hierarchy".
//  - Start: once, in the frame's start step, before the first Update.
//  - Update / LateUpdate: every frame while enabled on an active object.
//  - OnDestroy: once, when the component or its object is removed (only if it was awoken).
//  - OnApplicationFocus / OnApplicationPause / OnApplicationQuit: platform notifications.
//  - OnGUI: the immediate-mode GUI pass.
// An exception thrown by a hook is logged at the exception level and the frame goes on.
class Component : public Object {
public:
    ~Component() override;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnGUI() {}

    // Lists the fields a scene file sets, saves and clones, and the methods callable by name.
    virtual void Reflect(Fields& /*fields*/) {}

    // The object's name.
    const std::string& Name() const override;
    GameObject* GetGameObject() const { return _gameObject; }
    GameObject& gameObject() const { return *_gameObject; }
    Transform& transform() const;

    // Behaviours can be switched off; the transform cannot.
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // Timed routines. Starting runs the routine at once to its first suspension; it then
    // belongs to this component and stops when the object is deactivated or destroyed.
    // Starting on an inactive object logs a warning and returns an empty handle.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

    // Registers a handler for the named message (see GameObject::SendMessage). Methods listed
    // by Reflect are handlers too.
    void OnMessage(std::string name, std::function<void(const MessageArg&)> handler);
    // Runs this component's reflected method and handlers of that name; false when it has none.
    bool ReceiveMessage(std::string_view name, const MessageArg& arg);

    std::uint32_t Hooks() const { return _hooks; }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Engine;
    friend class RoutineScheduler;

    struct MessageHandler {
        std::string name;
        std::function<void(const MessageArg&)> handler;
    };

    GameObject* _gameObject = nullptr;
    std::uint32_t _hooks = kHookAll;
    bool _enabled = true;
    bool _awoken = false;
    bool _enabledCalled = false;  // OnEnable ran and OnDisable has not yet
    bool _started = false;
    bool _startQueued = false;
    bool _destroyed = false;
    bool _destroyHooksRun = false;
    std::int32_t _routineCount = 0;
    std::unique_ptr<std::vector<MessageHandler>> _messages;
};

// Which hooks T overrides. A hook that T declares but that is not visible from here (private or
// protected in T) counts as overridden.
template <class T>
constexpr std::uint32_t HooksOf() {
    std::uint32_t hooks = 0;
    using Plain = void (Component::*)();
    using WithFlag = void (Component::*)(bool);
    if constexpr (requires { &T::Update; }) {
        if constexpr (!std::is_same_v<decltype(&T::Update), Plain>) hooks |= kHookUpdate;
    } else {
        hooks |= kHookUpdate;
    }
    if constexpr (requires { &T::LateUpdate; }) {
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), Plain>) hooks |= kHookLateUpdate;
    } else {
        hooks |= kHookLateUpdate;
    }
    if constexpr (requires { &T::OnApplicationFocus; }) {
        if constexpr (!std::is_same_v<decltype(&T::OnApplicationFocus), WithFlag>) hooks |= kHookFocus;
    } else {
        hooks |= kHookFocus;
    }
    if constexpr (requires { &T::OnApplicationPause; }) {
        if constexpr (!std::is_same_v<decltype(&T::OnApplicationPause), WithFlag>) hooks |= kHookPause;
    } else {
        hooks |= kHookPause;
    }
    if constexpr (requires { &T::OnApplicationQuit; }) {
        if constexpr (!std::is_same_v<decltype(&T::OnApplicationQuit), Plain>) hooks |= kHookQuit;
    } else {
        hooks |= kHookQuit;
    }
    if constexpr (requires { &T::OnGUI; }) {
        if constexpr (!std::is_same_v<decltype(&T::OnGUI), Plain>) hooks |= kHookGui;
    } else {
        hooks |= kHookGui;
    }
    return hooks;
}

}  // namespace blush
