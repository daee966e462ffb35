#include "engine/core/Engine.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "engine/EngineServices.h"
#include "engine/core/Assets.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeName.h"
#include "engine/math/Random.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/UrlOpener.h"
#include "engine/platform/WallClock.h"

namespace blush {

namespace {

Engine* gCurrent = nullptr;

std::string HookContext(const char* hook, const Component& component) {
    // typeid on the reference gives the component's most derived type, so the log names the real
    // behaviour and not the base class.
    return std::string(hook) + " of " + TypeName(typeid(component)) + " on \"" + component.Name() + "\"";
}

std::filesystem::path MakeTemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "blush-data-XXXXXX").string();
    // mkdtemp writes the chosen name over the X characters in place, which is why the pattern is a
    // mutable string. It also creates the folder.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary data folder");
    return pattern;
}

// A pass over one of the engine's component lists; the lists are not rebuilt while one runs.
class ListPass {
public:
    // A counter and not a flag, since passes nest when a hook sets off another pass. The lists may
    // be rebuilt again only when the outermost pass has ended.
    explicit ListPass(int& depth) : _depth(depth) { ++_depth; }
    ~ListPass() { --_depth; }
    // A copy would lower the depth a second time and allow a rebuild in the middle of a pass.
    ListPass(const ListPass&) = delete;
    ListPass& operator=(const ListPass&) = delete;

private:
    int& _depth;
};

}  // namespace

EngineOptions::EngineOptions() = default;
EngineOptions::~EngineOptions() = default;
EngineOptions::EngineOptions(const EngineOptions&) = default;
EngineOptions& EngineOptions::operator=(const EngineOptions&) = default;

Engine::Engine(EngineOptions options)
    : _options(std::move(options)), _routines(_time, _log) {
    _previous = gCurrent;
    gCurrent = this;
    _log.SetEcho(_options.echoLog ? stderr : nullptr);
    _log.SetEchoLevel(_options.echoLevel);
    const Subscription startup =
        _log.AddListener([this](const LogMessage& message) { _startupLog.push_back(message); });

    if (_options.realTimeClock) {
        _frameClock = std::make_unique<SteadyClock>(_options.step);
    } else {
        _frameClock = std::make_unique<SimulatedClock>(_options.step);
    }
    _random = std::make_unique<Random>();
    _random->InitState(static_cast<std::int32_t>(_options.seed));

    std::filesystem::path folder = _options.dataFolder;
    if (folder.empty()) {
        _temporaryFolder = MakeTemporaryFolder();
        folder = _temporaryFolder;
    }
    _files = std::make_unique<DataFolder>(_log, folder);
    _settings = std::make_unique<SettingsStore>(_log, folder / "settings.db");

    if (_options.systemWallClock) {
        _wallClock = std::make_unique<SystemWallClock>();
    } else {
        _wallClock = std::make_unique<SimulatedWallClock>(_options.epochMs, _options.zoneOffsetSeconds);
    }
    if (_options.openUrls) {
        _urlOpener = std::make_unique<SystemUrlOpener>(_log);
    } else {
        _urlOpener = std::make_unique<RecordingUrlOpener>(_log);
    }
    DeviceProfile profile = _options.profile ? *_options.profile
                            : _options.readThisMachine ? ReadThisMachine(_log, _options.appIdentifier)
                                                       : FixedProfile();
    _application = std::make_unique<Application>(std::move(profile), folder, _messages, *_urlOpener);
    _application->_deliverFocus = [this](bool hasFocus) { DeliverFocus(hasFocus); };

    _screen.SetSize(_options.screenWidth, _options.screenHeight);
    _assets = std::make_unique<Assets>(_log, _options.assetsFolder.empty()
                                                 ? std::filesystem::path(BLUSH_SOURCE_DIR) / "assets"
                                                 : _options.assetsFolder);
    _resources = std::make_unique<Resources>(*this);
    _persistent = std::make_unique<Scene>("DontDestroyOnLoad");
    _active = &CreateScene("Untitled");
    _sceneManager = std::make_unique<SceneManager>(*this);
    _http = std::make_unique<HttpClient>(_messages, _log, _trace);
    InstallEngineServices(*this);
}

Engine::~Engine() {
    Engine* const restore = gCurrent == this ? _previous : gCurrent;
    gCurrent = this;
    DestroyAllObjects();
    _routines.StopAll();
    // Cancels what is still in flight and joins the client's thread while the queue, the log
    // and the trace are all still there.
    _http.reset();
    _resources->UnloadAll();
    _settings->Flush();
    _settings.reset();
    _files.reset();
    if (!_temporaryFolder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(_temporaryFolder, ignored);
    }
    gCurrent = restore;
}

Engine& Engine::Current() {
    if (!gCurrent) throw std::logic_error("no engine is running");
    return *gCurrent;
}

Engine* Engine::CurrentOrNull() { return gCurrent; }

void Engine::MakeCurrent() { gCurrent = this; }

// ---- The frame ----------------------------------------------------------------------------

void Engine::Step() {
    if (_quit) return;
    gCurrent = this;
    _inFrame = true;
    const std::int64_t realDelta = _frameClock->NextDeltaNs();

    // 1. Platform messages; the start-up focus gain comes first.
    if (!_startupFocusSent) {
        _startupFocusSent = true;
        DeliverFocus(true);
    }
    if (_options.networkLockstep) {
        _http->AwaitCompletions(_options.networkWaitSeconds);
        for (const auto& wait : _networkWaiters.Snapshot()) (*wait)(_options.networkWaitSeconds);
    }
    DeliverMessages();
    // 2.
    _input.BeginFrame();
    RunPhase(FramePhase::Input);
    // 3.
    _time.Advance(realDelta);
    if (auto* simulated = dynamic_cast<SimulatedWallClock*>(_wallClock.get())) {
        simulated->SetNow(_options.epochMs + _time.RealNanos() / 1'000'000);
    }
    // 4. and 5.
    _sceneManager->Advance();
    RunPhase(FramePhase::Scenes);
    RunPhase(FramePhase::Physics);
    // 6. and 7.
    RunStarts();
    RunUpdates();
    // 8.
    _routines.ResumeDue();
    RunPhase(FramePhase::Tweens);
    // 9.
    RunLateUpdates();
    RunPhase(FramePhase::Cameras);
    // 10.
    RunGui();
    RunPhase(FramePhase::Layout);
    RunPhase(FramePhase::Render);
    // 11.
    _routines.ResumeEndOfFrame();
    RunPhase(FramePhase::EndOfFrame);
    RunDelayedDestroys();
    RemoveDestroyed();
    _inFrame = false;
    if (_quitRequested) Quit();
}

void Engine::RunFrames(int count) {
    for (int i = 0; i < count && !_quit; ++i) Step();
}

void Engine::RunFor(double seconds) {
    const std::int64_t target = Time::Later(_time.RealNanos(), Time::ToNanos(seconds));
    do {
        Step();
    } while (!_quit && !Time::Reached(_time.RealNanos(), target));
}

void Engine::DeliverMessages() {
    for (auto& item : _messages.TakeAll()) {
        if (auto* task = std::get_if<std::function<void()>>(&item)) {
            Guard(*task, "posted task");
            continue;
        }
        const auto& message = std::get<PostedMessage>(item);
        // The target is looked up at delivery and not when the message was posted, and Find sees
        // active objects only. A message for an inactive object therefore ends in the warning.
        GameObject* target = Find(message.objectName);
        if (!target) {
            _log.Warning("A posted message \"" + message.method + "\" found no object named \"" +
                         message.objectName + "\"");
            continue;
        }
        const MessageArg arg = message.text ? MessageArg(*message.text) : MessageArg();
        target->SendMessage(message.method, arg);
    }
    _log.DeliverPending();
}

void Engine::RunPhase(FramePhase phase) {
    const auto& handlers = _phases[static_cast<int>(phase)];
    if (handlers.Empty()) return;
    for (const auto& handler : handlers.Snapshot()) Guard(*handler, "frame step");
}

void Engine::QueueStart(Component& component) {
    // A component switched off and on again before its start is already in the queue; the flag
    // keeps it from being entered twice.
    if (component._started || component._startQueued) return;
    component._startQueued = true;
    _pendingStart.emplace_back(&component);
}

void Engine::RunStarts() {
    if (_pendingStart.empty()) return;
    std::vector<Ref<Component>> pending;
    // Swapped out, so a Start hook that activates further components fills a fresh queue for the
    // next frame and does not change the list being walked.
    pending.swap(_pendingStart);
    for (const auto& ref : pending) {
        Component* component = ref.Get();
        if (!component) continue;
        // Cleared before the checks below, so a component skipped because it is switched off can
        // be queued again by its next OnEnable.
        component->_startQueued = false;
        // A component switched off before its start waits for its next OnEnable.
        if (component->_started || !component->_enabledCalled) continue;
        component->_started = true;
        CallHook(*component, &Component::Start, "Start");
    }
}

void Engine::RunUpdates() {
    if (_listsDirty && _listDepth == 0) RebuildLists();
    ListPass pass(_listDepth);
    // The count is fixed before the first call. The list cannot change during the pass, and
    // components added by a hook join at the next rebuild.
    const std::size_t count = _updateList.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = _updateList[i];
        // The flags are tested for each component at its turn, so one that an earlier Update in
        // this pass disabled or destroyed is skipped. The pointer is still valid then because
        // objects destroyed during a frame are freed only at its end.
        if (!(component->_started & component->_enabledCalled) || component->_destroyed) continue;
        try {
            component->Update();
        } catch (const std::exception& error) {
            // The context text is built only on failure, so a normal frame pays for no strings.
            // Catching inside the loop lets the remaining components update.
            _log.Exception(error, HookContext("Update", *component), component);
        } catch (...) {
            _log.Write(LogType::Exception, "unknown exception", HookContext("Update", *component), component);
        }
    }
}

void Engine::RunLateUpdates() {
    if (_listsDirty && _listDepth == 0) RebuildLists();
    ListPass pass(_listDepth);
    const std::size_t count = _lateUpdateList.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = _lateUpdateList[i];
        if (!(component->_started & component->_enabledCalled) || component->_destroyed) continue;
        CallHook(*component, &Component::LateUpdate, "LateUpdate");
    }
}

void Engine::RunGui() {
    if (_listsDirty && _listDepth == 0) RebuildLists();
    ListPass pass(_listDepth);
    const std::size_t count = _guiList.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = _guiList[i];
        // Start is not required here, unlike in the update passes: a component enabled during
        // Update can draw its GUI this frame and start in the next.
        if (!component->_enabledCalled || component->_destroyed) continue;
        CallHook(*component, &Component::OnGUI, "OnGUI");
    }
}

void Engine::RebuildLists() {
    _updateList.clear();
    _lateUpdateList.clear();
    _guiList.clear();
    _focusList.clear();
    _quitList.clear();
    // The walk fixes the calling order: the persistent scene, then the others as created, each
    // root with its subtree, and the components in the order they are held. Active and enabled
    // states are not looked at, so toggling them needs no rebuild; the passes check them.
    for (Scene* scene : LoadedScenes()) {
        for (const auto& root : scene->Roots()) {
            root->VisitSubtree([this](GameObject& object) {
                for (const auto& component : object._components) {
                    const std::uint32_t hooks = component->_hooks;
                    if (hooks == 0) continue;
                    if (hooks & kHookUpdate) _updateList.push_back(component.get());
                    if (hooks & kHookLateUpdate) _lateUpdateList.push_back(component.get());
                    if (hooks & kHookGui) _guiList.push_back(component.get());
                    // Focus and pause share one list, and DeliverFocus tests the two bits
                    // separately.
                    if (hooks & (kHookFocus | kHookPause)) _focusList.push_back(component.get());
                    if (hooks & kHookQuit) _quitList.push_back(component.get());
                }
            });
        }
    }
    _listsDirty = false;
}

// ---- Lifecycle ----------------------------------------------------------------------------

void Engine::CallHook(Component& component, void (Component::*hook)(), const char* name) {
    try {
        (component.*hook)();
    } catch (const std::exception& error) {
        _log.Exception(error, HookContext(name, component), &component);
    } catch (...) {
        _log.Write(LogType::Exception, "unknown exception", HookContext(name, component), &component);
    }
}

bool Engine::Guard(const std::function<void()>& callback, const char* where, const Object* context) {
    try {
        callback();
        return true;
    } catch (const std::exception& error) {
        _log.Exception(error, where, context);
    } catch (...) {
        _log.Write(LogType::Exception, "unknown exception", where, context);
    }
    return false;
}

void Engine::ActivateComponent(Component& component) {
    // Before any hook runs: the object's active flag has just changed.
    SceneChanged();
    if (component._destroyed) return;
    const GameObject& object = *component._gameObject;
    if (!component._awoken) {
        component._awoken = true;
        CallHook(component, &Component::Awake, "Awake");
        if (component._destroyed || !object.ActiveInHierarchy()) return;
    }
    if (component._enabled && !component._enabledCalled) {
        component._enabledCalled = true;
        CallHook(component, &Component::OnEnable, "OnEnable");
        if (!component._destroyed && component._enabledCalled) QueueStart(component);
    }
}

void Engine::DeactivateComponent(Component& component) {
    SceneChanged();
    if (component._enabledCalled) {
        component._enabledCalled = false;
        CallHook(component, &Component::OnDisable, "OnDisable");
    }
    _routines.StopAllOwnedBy(&component);
}

void Engine::MarkComponentDestroyed(Component& component) {
    if (component._destroyed) return;
    component._destroyed = true;
    SceneChanged();
    component.MarkDestroyed();
    _routines.StopAllOwnedBy(&component);
}

void Engine::DeliverFocus(bool hasFocus) {
    // Hooks hear changes only; a repeated report of the same state ends here.
    if (_application->IsFocused() == hasFocus) return;
    // Set before the hooks run, so a hook that asks the application already sees the new state.
    _application->SetFocused(hasFocus);
    if (_listsDirty && _listDepth == 0) RebuildLists();
    {
        ListPass pass(_listDepth);
        const std::size_t count = _focusList.size();
        for (std::size_t i = 0; i < count; ++i) {
            Component* component = _focusList[i];
            if (!component->_enabledCalled || component->_destroyed) continue;
            if (component->_hooks & kHookFocus) {
                Guard([&] { component->OnApplicationFocus(hasFocus); }, "OnApplicationFocus", component);
            }
            if (component->_hooks & kHookPause) {
                // Pause is the opposite of focus: losing focus calls OnApplicationFocus(false) and
                // then OnApplicationPause(true).
                Guard([&] { component->OnApplicationPause(!hasFocus); }, "OnApplicationPause", component);
            }
        }
    }
    for (const auto& listener : _application->FocusListeners().Snapshot()) {
        Guard([&] { (*listener)(hasFocus); }, "focus listener");
    }
}

void Engine::Quit() {
    if (_quit) return;
    gCurrent = this;
    // Components hear of the lost focus and pause before the quit hooks, as they do when the
    // application merely goes to the background.
    if (_application->IsFocused()) DeliverFocus(false);
    _application->SetQuitting();
    if (_listsDirty && _listDepth == 0) RebuildLists();
    {
        ListPass pass(_listDepth);
        const std::size_t count = _quitList.size();
        for (std::size_t i = 0; i < count; ++i) {
            Component* component = _quitList[i];
            // Being awoken is enough, so disabled components and those on inactive objects get the
            // quit hook too.
            if (!component->_awoken || component->_destroyed) continue;
            CallHook(*component, &Component::OnApplicationQuit, "OnApplicationQuit");
        }
    }
    for (const auto& listener : _application->QuitListeners().Snapshot()) Guard(*listener, "quit listener");
    // Flushed after the hooks and listeners, so that settings they change on the way out are
    // written.
    _settings->Flush();
    _quit = true;
}

Subscription Engine::AddPhaseHandler(FramePhase phase, std::function<void()> handler) {
    return _phases[static_cast<int>(phase)].Add(std::move(handler));
}

Subscription Engine::AddNetworkWaiter(std::function<void(double seconds)> wait) {
    return _networkWaiters.Add(std::move(wait));
}

// ---- Scenes and objects -------------------------------------------------------------------

Scene& Engine::CreateScene(std::string name, int buildIndex) {
    // Each scene has its own allocation, so the returned reference survives later growth of the
    // vector. It ends when RemoveDestroyed drops the scene after unloading.
    _scenes.push_back(std::make_unique<Scene>(std::move(name), buildIndex));
    Scene& scene = *_scenes.back();
    if (!_active) _active = &scene;
    ListsChanged();
    return scene;
}

void Engine::SetActiveScene(Scene& scene) {
    if (scene.IsLoaded() && &scene != _persistent.get()) _active = &scene;
}

std::vector<Scene*> Engine::LoadedScenes() const {
    std::vector<Scene*> scenes;
    scenes.reserve(_scenes.size() + 1);
    scenes.push_back(_persistent.get());
    for (const auto& scene : _scenes) {
        if (scene->IsLoaded()) scenes.push_back(scene.get());
    }
    return scenes;
}

Scene* Engine::FindScene(std::string_view name) const {
    for (const auto& scene : _scenes) {
        if (scene->IsLoaded() && scene->Name() == name) return scene.get();
    }
    return nullptr;
}

void Engine::UnloadScene(Scene& scene) {
    if (&scene == _persistent.get()) {
        _log.Error("The persistent scene cannot be unloaded");
        return;
    }
    if (!scene.IsLoaded()) return;
    // Only marks and queues the roots; they stay in the scene until RemoveDestroyed, and the scene
    // itself is dropped once it has no roots left.
    for (const auto& root : scene.Roots()) Destroy(root.get());
    scene._loaded = false;
    if (_active == &scene) {
        // The first loaded scene in creation order takes over. If there is none, the active scene
        // stays null and CreateObject falls back to the persistent scene.
        _active = nullptr;
        for (const auto& other : _scenes) {
            if (other->IsLoaded()) {
                _active = other.get();
                break;
            }
        }
    }
    ListsChanged();
    if (!_inFrame) RemoveDestroyed();
}

void Engine::MoveToScene(GameObject& object, Scene& scene) {
    if (object._parent) {
        _log.Warning("Only a root object can move to another scene: \"" + object.Name() + "\"", &object);
        return;
    }
    if (object._scene == &scene || !scene.IsLoaded()) return;
    // Ownership moves through this pointer from the old scene's roots to the new one's; the object
    // keeps its address, so pointers to it remain valid.
    std::unique_ptr<GameObject> owned = object.ReleaseFromOwner();
    if (!owned) return;
    scene._roots.push_back(std::move(owned));
    object.SetSceneRecursive(&scene);
    ListsChanged();
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    if (object._parent) {
        _log.Warning("Only a root object can be kept across scene loads: \"" + object.Name() + "\"", &object);
        return;
    }
    MoveToScene(object, *_persistent);
}

GameObject* Engine::CreateObject(std::string name, Scene* scene) {
    // An unloaded scene counts as none, since objects put there would be left out of the component
    // lists and of Find.
    if (!scene || !scene->IsLoaded()) scene = _active ? _active : _persistent.get();
    auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* raw = object.get();
    raw->_scene = scene;
    raw->_activeInHierarchy = true;
    scene->_roots.push_back(std::move(object));
    ListsChanged();
    return raw;
}

GameObject* Engine::Find(std::string_view nameOrPath) const {
    if (nameOrPath.empty()) return nullptr;
    const std::size_t slash = nameOrPath.find('/');
    if (slash == std::string_view::npos) {
        for (Scene* scene : LoadedScenes()) {
            for (const auto& root : scene->Roots()) {
                GameObject* found = nullptr;
                root->VisitSubtree([&](GameObject& object) {
                    // The visit cannot stop early, so the test on found keeps the first match in
                    // tree order and ignores later ones.
                    if (!found && object.ActiveInHierarchy() && object.Name() == nameOrPath) found = &object;
                });
                if (found) return found;
            }
        }
        return nullptr;
    }
    // "/Menu/Panel/Ok" gives the root name "Menu" and the rest "Panel/Ok". "/Menu" leaves the rest
    // empty, so a leading slash limits a plain name to root objects.
    std::string_view path = nameOrPath.front() == '/' ? nameOrPath.substr(1) : nameOrPath;
    const std::size_t split = path.find('/');
    const std::string_view rootName = path.substr(0, split);
    const std::string_view rest = split == std::string_view::npos ? std::string_view{} : path.substr(split + 1);
    for (Scene* scene : LoadedScenes()) {
        for (const auto& root : scene->Roots()) {
            if (!root->ActiveInHierarchy() || root->Name() != rootName) continue;
            if (rest.empty()) return root.get();
            Transform* found = root->transform().Find(rest);
            // Several roots may share a name; if this one lacks the child or the child is
            // inactive, the search goes on with the next.
            if (found && found->gameObject().ActiveInHierarchy()) return found->GetGameObject();
        }
    }
    return nullptr;
}

void Engine::Destroy(Object* object) {
    // Marking ends IsAlive, so a second call, or one for a child of a destroyed object, queues
    // nothing.
    if (!object || !object->IsAlive()) return;
    if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
        // The whole subtree is dead to its users from here on, but the memory and the last hooks
        // wait for RemoveDestroyed.
        gameObject->MarkDestroyedRecursive();
        _pendingRemoval.push_back(gameObject);
        return;
    }
    auto* component = dynamic_cast<Component*>(object);
    if (!component) return;
    if (dynamic_cast<Transform*>(component)) {
        _log.Error("A transform cannot be destroyed on its own; destroy its object \"" + component->Name() + "\"",
                   component);
        return;
    }
    MarkComponentDestroyed(*component);
    _pendingComponentRemoval.push_back(component);
}

void Engine::Destroy(Object* object, double seconds) {
    if (seconds <= 0.0) {
        Destroy(object);
        return;
    }
    if (!object || !object->IsAlive()) return;
    _delayedDestroys.push_back({Ref<Object>(object), Time::Later(_time.GameNanos(), Time::ToNanos(seconds)), _time.FrameCount()});
}

void Engine::DestroyImmediate(Object* object) {
    if (!object) return;
    if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
        // There is no IsAlive test here, because an object already marked by Destroy may still be
        // removed at once. A detached tree is already being taken down and must not be entered
        // again.
        if (InDetachedTree(gameObject)) return;
        gameObject->MarkDestroyedRecursive();
        std::unique_ptr<GameObject> owned = Detach(*gameObject);
        if (!owned) return;
        RunDestroyHooks(*owned);
        _graveyard.push_back(std::move(owned));
    } else if (auto* component = dynamic_cast<Component*>(object)) {
        if (dynamic_cast<Transform*>(component)) {
            Destroy(object);  // refused with the same error line
            return;
        }
        if (component->_destroyHooksRun || InDetachedTree(component->_gameObject)) return;
        MarkComponentDestroyed(*component);
        RemoveComponent(*component);
    }
    // Outside a frame no later step would empty the graveyards soon, so they are emptied here.
    // Inside a frame the removed objects stay in memory until RemoveDestroyed.
    if (!_inFrame) {
        _graveyard.clear();
        _componentGraveyard.clear();
    }
}

void Engine::RunDelayedDestroys() {
    if (_delayedDestroys.empty()) return;
    const std::int64_t frame = _time.FrameCount();
    const std::int64_t now = _time.GameNanos();
    std::vector<DelayedDestroy> due;
    std::erase_if(_delayedDestroys, [&](DelayedDestroy& entry) {
        if (!entry.target) return true;
        if (entry.frame >= frame || !Time::Reached(now, entry.dueNs)) return false;
        due.push_back(std::move(entry));
        return true;
    });
    for (const auto& entry : due) Destroy(entry.target.Get());
}

std::unique_ptr<GameObject> Engine::Detach(GameObject& object) {
    std::unique_ptr<GameObject> owned = object.ReleaseFromOwner();
    // Marks only the top of the tree; InDetachedTree climbs the parents, so every descendant
    // counts as detached as well.
    if (owned) owned->_detached = true;
    ListsChanged();
    return owned;
}

std::vector<GameObject*> Engine::DetachAll(const std::vector<GameObject*>& objects,
                                           std::vector<std::unique_ptr<GameObject>>& owned) {
    std::vector<GameObject*> detached;
    std::vector<std::vector<std::unique_ptr<GameObject>>*> lists;
    for (GameObject* object : objects) {
        if (InDetachedTree(object) || (!object->_parent && !object->_scene)) continue;
        object->_detached = true;
        object->_leaving = true;
        detached.push_back(object);
        lists.push_back(&object->Siblings());
    }
    owned = TakeLeaving(std::move(lists));
    return detached;
}

std::vector<std::unique_ptr<GameObject>> Engine::TakeLeaving(
    std::vector<std::vector<std::unique_ptr<GameObject>>*> lists) {
    std::sort(lists.begin(), lists.end());
    lists.erase(std::unique(lists.begin(), lists.end()), lists.end());
    std::vector<std::unique_ptr<GameObject>> taken;
    for (auto* siblings : lists) {
        auto kept = siblings->begin();
        for (auto& slot : *siblings) {
            if (slot->_leaving) taken.push_back(std::move(slot));
            else *kept++ = std::move(slot);
        }
        siblings->erase(kept, siblings->end());
    }
    ListsChanged();
    return taken;
}

void Engine::Bury(std::vector<std::unique_ptr<GameObject>> objects) {
    for (auto& object : objects) _graveyard.push_back(std::move(object));
}

void Engine::DestroyRootsImmediate(Scene& scene) {
    std::vector<Ref<GameObject>> roots;
    for (const auto& root : scene.Roots()) {
        if (root->IsAlive()) roots.emplace_back(root.get());
    }
    // As DestroyImmediate on each root in turn, except that a root whose hooks have run stays
    // in the scene's list, destroyed and inactive, until all have run.
    for (const Ref<GameObject>& handle : roots) {
        GameObject* root = handle.Get();
        if (!root || root->_detached) continue;
        root->MarkDestroyedRecursive();
        root->_detached = true;
        RunDestroyHooks(*root);
        root->_leaving = true;
    }
    Bury(TakeLeaving({&scene._roots}));
    if (!_inFrame) {
        _graveyard.clear();
        _componentGraveyard.clear();
    }
}

bool Engine::InDetachedTree(const GameObject* object) const {
    for (; object; object = object->_parent) {
        if (object->_detached) return true;
    }
    return false;
}

void Engine::RunDestroyHooks(GameObject& root) {
    root.VisitSubtree([this](GameObject& object) {
        // Cleared before the hooks, so an OnDisable that calls SetEnabled(true) changes the flag
        // but cannot bring the component back to life.
        object._activeInHierarchy = false;
        for (std::size_t i = 0; i < object._components.size(); ++i) {
            Component& component = *object._components[i];
            if (component._enabledCalled) {
                component._enabledCalled = false;
                CallHook(component, &Component::OnDisable, "OnDisable");
            }
        }
    });
    // A second walk, so every OnDisable in the tree has run before the first OnDestroy.
    root.VisitSubtree([this](GameObject& object) {
        for (std::size_t i = 0; i < object._components.size(); ++i) {
            Component& component = *object._components[i];
            // A component that never awoke gets no OnDestroy. The flag is set before the call, so
            // the hook cannot run twice.
            if (component._awoken && !component._destroyHooksRun) {
                component._destroyHooksRun = true;
                CallHook(component, &Component::OnDestroy, "OnDestroy");
            }
        }
    });
}

void Engine::RemoveComponent(Component& component) {
    if (component._enabledCalled) {
        component._enabledCalled = false;
        CallHook(component, &Component::OnDisable, "OnDisable");
    }
    if (component._awoken && !component._destroyHooksRun) {
        component._destroyHooksRun = true;
        CallHook(component, &Component::OnDestroy, "OnDestroy");
    }
    // Set even when no hook ran, because RemoveDestroyed and DestroyImmediate read it as "already
    // removed".
    component._destroyHooksRun = true;
    auto& components = component._gameObject->_components;
    for (auto it = components.begin(); it != components.end(); ++it) {
        if (it->get() == &component) {
            // Moved out before the erase, so the component outlives this call; a pass in progress
            // may still hold its pointer.
            _componentGraveyard.push_back(std::move(*it));
            components.erase(it);
            break;
        }
    }
    ListsChanged();
}

void Engine::RemoveDestroyed() {
    // Hooks of removed objects may destroy more; a few rounds settle nearly every case and the
    // rest waits for the next frame.
    for (int round = 0; round < 4; ++round) {
        if (_pendingRemoval.empty() && _pendingComponentRemoval.empty()) break;
        std::vector<Component*> components;
        components.swap(_pendingComponentRemoval);
        for (Component* component : components) {
            if (component->_destroyHooksRun || InDetachedTree(component->_gameObject)) continue;
            RemoveComponent(*component);
        }
        std::vector<GameObject*> objects;
        objects.swap(_pendingRemoval);
        // Held here while their hooks run: a hook's DestroyImmediate empties the graveyard.
        std::vector<std::unique_ptr<GameObject>> owned;
        for (GameObject* object : DetachAll(objects, owned)) RunDestroyHooks(*object);
        Bury(std::move(owned));
    }
    std::erase_if(_pendingComponentRemoval, [this](Component* c) { return InDetachedTree(c->_gameObject); });
    std::erase_if(_pendingRemoval, [this](GameObject* o) { return InDetachedTree(o); });
    _graveyard.clear();
    _componentGraveyard.clear();
    std::erase_if(_scenes, [this](const std::unique_ptr<Scene>& scene) {
        return !scene->IsLoaded() && scene->Roots().empty() && scene.get() != _active;
    });
}

void Engine::DestroyAllObjects() {
    std::vector<Scene*> scenes;
    for (const auto& scene : _scenes) scenes.push_back(scene.get());
    scenes.push_back(_persistent.get());
    for (Scene* scene : scenes) {
        for (const auto& root : scene->Roots()) root->MarkDestroyedRecursive();
    }
    for (Scene* scene : scenes) {
        // Hooks may make new roots; those go in the next round.
        while (!scene->Roots().empty()) {
            std::vector<GameObject*> roots;
            for (const auto& root : scene->Roots()) roots.push_back(root.get());
            std::vector<std::unique_ptr<GameObject>> owned;
            for (GameObject* root : DetachAll(roots, owned)) RunDestroyHooks(*root);
            Bury(std::move(owned));
        }
    }
    _pendingRemoval.clear();
    _pendingComponentRemoval.clear();
    _graveyard.clear();
    _componentGraveyard.clear();
}

void Destroy(Object* object, double seconds) { Engine::Current().Destroy(object, seconds); }

void DestroyImmediate(Object* object) { Engine::Current().DestroyImmediate(object); }

void DontDestroyOnLoad(GameObject* object) {
    if (object) Engine::Current().DontDestroyOnLoad(*object);
}

}  // namespace blush
