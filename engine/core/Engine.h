#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/ListenerList.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Ref.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/Subscription.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/platform/DeviceInfo.h"

namespace blush {

class Application;
class Assets;
class DataFolder;
class HttpClient;
class Resources;
class SceneManager;
class Random;
class SettingsStore;
class UrlOpener;
class WallClock;

// How an engine is set up. The defaults suit tests: a simulated clock, a fresh temporary data
// folder, the fixed device profile and a simulated wall clock.
struct EngineOptions {
    // The persistent data folder; empty: a fresh temporary folder, removed with the engine.
    std::filesystem::path dataFolder;
    // Frame clock: a fixed step of `step` seconds, or the measured time between frames.
    bool realTimeClock = false;
    double step = 1.0 / 60.0;
    // Device and application facts; empty: the fixed profile, or this machine's when
    // `readThisMachine` is set.
    std::optional<DeviceProfile> profile;
    bool readThisMachine = false;
    // Wall clock: the system clock, or a simulated one starting at `epochMs` (UTC) with a
    // fixed local offset, advanced by each frame's real delta.
    bool systemWallClock = false;
    std::int64_t epochMs = 1'767'225'600'000;  // 2026-01-01T00:00:00Z
    std::int32_t zoneOffsetSeconds = 0;
    std::uint32_t seed = 0;
    // Log lines echoed to standard error from this level up.
    bool echoLog = true;
    LogType echoLevel = LogType::Info;
    // URLs are opened on this machine, or only recorded.
    bool openUrls = false;
    std::string appIdentifier = "com.pelluce.blush";
    // The assets folder; empty: the one in the source tree.
    std::filesystem::path assetsFolder;
    int screenWidth = 720;
    int screenHeight = 1280;
    // The analytics service's base address the host was given (--vesk-url); empty: none, the
    // SDK's own settings decide.
    std::string analyticsUrl;
    // Network lockstep: each frame's message step first waits (up to networkWaitSeconds of wall
    // time) for the network exchanges in flight, so on a simulated clock every exchange completes
    // in the frame after it was sent, whatever the network's speed, and runs stay deterministic.
    bool networkLockstep = false;
    double networkWaitSeconds = 35.0;
    // The game's debug controls are on whatever its settings say (--debug).
    bool debugControls = false;

    EngineOptions();
    ~EngineOptions();
    EngineOptions(const EngineOptions&);
    EngineOptions& operator=(const EngineOptions&);
};

// The steps of a frame that services of the engine attach to (see Engine::Step).
enum class FramePhase {
    Input,       // after the message step: input sampling and UI event dispatch
    Scenes,      // after the clocks advanced: scene loading
    Physics,     // before Start: bodies move, triggers fire
    Tweens,      // after the routine step
    Cameras,     // after LateUpdate: virtual cameras
    Layout,      // after OnGUI: layouts are rebuilt
    Render,      // drawing (window only)
    EndOfFrame,  // after end-of-frame routines, before destroyed objects are removed
    kCount,
};

// One run of the engine: scenes and their objects, clocks, routines, the log, stored settings,
// files and device facts. Engine::Current() is the engine that hooks and statics reach; the
// newest engine becomes current and the previous one is current again when it is destroyed.
// Creating an engine starts every per-run static afresh (see Statics).
//
// One frame (Step) runs, in order:
//  1. queued platform messages (focus changes, posted messages and tasks), then log lines
//     written on other threads;
//  2. input is latched, then FramePhase::Input (UI event dispatch);
//  3. clocks advance;
//  4. scene loading, then FramePhase::Scenes;  5. FramePhase::Physics;
//  6. Start of components not yet started;  7. Update;
//  8. routines whose wait is over, then FramePhase::Tweens;
//  9. LateUpdate, then FramePhase::Cameras;
// 10. OnGUI, FramePhase::Layout, FramePhase::Render;
// 11. end-of-frame routines, FramePhase::EndOfFrame, due delayed destructions, and removal of
//     destroyed objects.
class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The current engine; throws std::logic_error when there is none.
    static Engine& Current();
    static Engine* CurrentOrNull();
    // Makes this engine the current one.
    void MakeCurrent();

    // Runs one frame.
    void Step();
    void RunFrames(int count);
    // Runs frames until `seconds` of real (unscaled) time have passed, at least one frame, or
    // until the engine quits.
    void RunFor(double seconds);

    // Quits: a focus loss first (when focused), then OnApplicationQuit and the quit listeners,
    // then settings are flushed. Runs once; later calls do nothing.
    void Quit();
    bool HasQuit() const { return _quit; }
    // Asks the host to quit after the current frame (what the game calls).
    void RequestQuit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }

    // Delivers a focus change now (hosts post it through Application::PostFocus instead).
    void DeliverFocus(bool hasFocus);

    Time& Clock() { return _time; }
    const Time& Clock() const { return _time; }
    FrameClock& Frames() { return *_frameClock; }
    Logger& Log() { return _log; }
    // The lines logged while the engine was being made, before anyone could listen (what the
    // settings store and the data folder found at start-up, say).
    const std::vector<LogMessage>& StartupLog() const { return _startupLog; }
    RoutineScheduler& Routines() { return _routines; }
    MainThreadQueue& Messages() { return _messages; }
    // The message step out of the frame: delivers what the main-thread queue holds now (for a
    // quit that waits for answers).
    void DeliverMessages();
    LayerTable& Layers() { return _layers; }
    Random& Rng() { return *_random; }
    SettingsStore& Settings() { return *_settings; }
    DataFolder& Files() { return *_files; }
    WallClock& Wall() { return *_wallClock; }
    Application& App() { return *_application; }
    UrlOpener& Urls() { return *_urlOpener; }
    // The engine's HTTP client; its exchanges complete in the message step, and those still in
    // flight when the engine goes are cancelled.
    HttpClient& Http() { return *_http; }
    Screen& ScreenInfo() { return _screen; }
    Input& InputState() { return _input; }
    Trace& Tracing() { return _trace; }
    TypeRegistry& Types() { return _types; }
    Assets& AssetFiles() { return *_assets; }
    Resources& Loaded() { return *_resources; }
    SceneManager& Scenes() { return *_sceneManager; }
    const EngineOptions& Options() const { return _options; }
    // The fresh data folder made when the options name none (removed with the engine); empty
    // when the options name one.
    const std::filesystem::path& TemporaryDataFolder() const { return _temporaryFolder; }

    // Per-run state of a static class: one T per engine, created on first use.
    template <class T>
    T& Statics() {
        auto& slot = _statics[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

    // Scenes. The persistent scene holds objects kept across scene loads; it is always loaded
    // and searched by every lookup. The active scene receives new objects.
    Scene& CreateScene(std::string name, int buildIndex = -1);
    Scene& PersistentScene() { return *_persistent; }
    Scene* ActiveScene() const { return _active; }
    void SetActiveScene(Scene& scene);
    // Loaded scenes in load order, the persistent scene first.
    std::vector<Scene*> LoadedScenes() const;
    Scene* FindScene(std::string_view name) const;
    // Destroys every object of the scene and removes it at the end of the frame.
    void UnloadScene(Scene& scene);
    // Moves a root object to another scene.
    void MoveToScene(GameObject& object, Scene& scene);
    // Keeps a root object across scene loads (moves it to the persistent scene). A child
    // object is refused with a warning.
    void DontDestroyOnLoad(GameObject& object);

    GameObject* CreateObject(std::string name, Scene* scene = nullptr);
    // Marks at once and removes at the end of the frame (OnDisable, then OnDestroy).
    void Destroy(Object* object);
    // Destroys after `seconds` of game time (checked from the next frame on).
    void Destroy(Object* object, double seconds);
    // Runs OnDisable and OnDestroy now and detaches the object now; its memory is released at
    // the end of the frame.
    void DestroyImmediate(Object* object);
    // DestroyImmediate on every root of `scene`, in order, in time linear in the scene's size.
    void DestroyRootsImmediate(Scene& scene);

    // Components of type T on objects of the loaded scenes, in scene and hierarchy order.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    // The first active object named so, or at a path "/Root/Child" (see GameObject::Find).
    GameObject* Find(std::string_view nameOrPath) const;

    // Attaches a handler to a step of the frame; it runs until the subscription is dropped.
    [[nodiscard]] Subscription AddPhaseHandler(FramePhase phase, std::function<void()> handler);
    // With network lockstep: `wait(seconds)` runs at each message step after the HTTP client's
    // wait, for network work of other threads (a native peer's posts) to post its results.
    [[nodiscard]] Subscription AddNetworkWaiter(std::function<void(double seconds)> wait);

    // Calls a hook of a component, logging what it throws.
    void CallHook(Component& component, void (Component::*hook)(), const char* name);
    // Runs a callback, logging what it throws; false when it threw.
    bool Guard(const std::function<void()>& callback, const char* where, const Object* context = nullptr);

    // Whether the current frame is running.
    bool InFrame() const { return _inFrame; }

    // Changes whenever what a lookup by type, tag or place in the hierarchy answers may change:
    // objects or components added, removed or moved, scenes loaded or unloaded, activation,
    // enabled flags, destruction and tags. A cache of such a lookup keeps the version it was
    // filled at and is stale once this differs.
    std::uint64_t SceneVersion() const { return _sceneVersion; }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class TreeBuild;
    friend class SceneManager;

    struct DelayedDestroy {
        Ref<Object> target;
        std::int64_t dueNs;
        std::int64_t frame;
    };

    // Lifecycle helpers used by objects and components.
    void ActivateComponent(Component& component);
    void DeactivateComponent(Component& component);
    void QueueStart(Component& component);
    void MarkComponentDestroyed(Component& component);
    void ListsChanged() {
        _listsDirty = true;
        ++_sceneVersion;
    }
    void SceneChanged() { ++_sceneVersion; }

    void RunPhase(FramePhase phase);
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void RunGui();
    void RunDelayedDestroys();
    void RemoveDestroyed();
    void RebuildLists();
    void RunDestroyHooks(GameObject& object);
    std::unique_ptr<GameObject> Detach(GameObject& object);
    // Detaches every object of `objects` that is not already in a detached tree into `owned`;
    // returns those it detached, in the order given.
    std::vector<GameObject*> DetachAll(const std::vector<GameObject*>& objects,
                                       std::vector<std::unique_ptr<GameObject>>& owned);
    // Takes the objects marked leaving out of these lists of siblings, in one pass over each
    // list (taking objects out one at a time would shift a scene's roots once per root).
    std::vector<std::unique_ptr<GameObject>> TakeLeaving(std::vector<std::vector<std::unique_ptr<GameObject>>*> lists);
    // Moves objects to the graveyard, released at the end of the frame.
    void Bury(std::vector<std::unique_ptr<GameObject>> objects);
    void DestroyAllObjects();
    bool InDetachedTree(const GameObject* object) const;
    void RemoveComponent(Component& component);

    template <class T>
    static void Collect(const GameObject& object, bool includeInactive, std::vector<T*>& found);

    EngineOptions _options;
    Engine* _previous = nullptr;
    Logger _log;
    std::vector<LogMessage> _startupLog;
    Time _time;
    std::unique_ptr<FrameClock> _frameClock;
    RoutineScheduler _routines;
    MainThreadQueue _messages;
    LayerTable _layers;
    std::unique_ptr<Random> _random;
    std::filesystem::path _temporaryFolder;
    std::unique_ptr<DataFolder> _files;
    std::unique_ptr<SettingsStore> _settings;
    std::unique_ptr<WallClock> _wallClock;
    std::unique_ptr<UrlOpener> _urlOpener;
    std::unique_ptr<Application> _application;
    Screen _screen;
    Input _input;
    Trace _trace;
    TypeRegistry _types;
    std::unique_ptr<Assets> _assets;
    std::unique_ptr<Resources> _resources;
    std::unique_ptr<SceneManager> _sceneManager;
    // After the queue, the log and the trace, so it goes first (the destructor resets it early).
    std::unique_ptr<HttpClient> _http;
    std::unordered_map<std::type_index, std::shared_ptr<void>> _statics;

    std::unique_ptr<Scene> _persistent;
    std::vector<std::unique_ptr<Scene>> _scenes;
    Scene* _active = nullptr;

    ListenerList<void()> _phases[static_cast<int>(FramePhase::kCount)];
    ListenerList<void(double)> _networkWaiters;

    std::vector<Ref<Component>> _pendingStart;
    std::vector<GameObject*> _pendingRemoval;
    std::vector<Component*> _pendingComponentRemoval;
    std::vector<DelayedDestroy> _delayedDestroys;
    std::vector<std::unique_ptr<GameObject>> _graveyard;
    std::vector<std::unique_ptr<Component>> _componentGraveyard;

    bool _listsDirty = true;
    std::uint64_t _sceneVersion = 0;
    int _listDepth = 0;  // passes over the lists in progress; lists are rebuilt only outside
    std::vector<Component*> _updateList;
    std::vector<Component*> _lateUpdateList;
    std::vector<Component*> _guiList;
    std::vector<Component*> _focusList;
    std::vector<Component*> _quitList;

    bool _inFrame = false;
    bool _startupFocusSent = false;
    bool _quit = false;
    bool _quitRequested = false;
};

// Shortcuts through Engine::Current().
void Destroy(Object* object, double seconds = 0.0);
void DestroyImmediate(Object* object);
void DontDestroyOnLoad(GameObject* object);

template <class T>
void Engine::Collect(const GameObject& object, bool includeInactive, std::vector<T*>& found) {
    if (object.IsDestroyed() || (!includeInactive && !object.ActiveInHierarchy())) return;
    for (T* component : object.GetComponents<T>()) found.push_back(component);
    for (const auto& child : object.Children()) Collect(*child, includeInactive, found);
}

template <class T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> found;
    for (Scene* scene : LoadedScenes()) {
        for (const auto& root : scene->Roots()) Collect(*root, includeInactive, found);
    }
    return found;
}

template <class T>
T* Engine::FindObjectOfType(bool includeInactive) const {
    for (Scene* scene : LoadedScenes()) {
        for (const auto& root : scene->Roots()) {
            if (T* found = root->GetComponentInChildren<T>(includeInactive)) return found;
        }
    }
    return nullptr;
}

}  // namespace blush
