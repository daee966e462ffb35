#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/core/Printable.h"
#include "engine/core/SceneBuilder.h"

namespace blush {

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
    if (!callback) return;
    // After completion the stored list is never run again, so a late callback has to be called
    // here or it would be lost.
    if (_done) {
        callback(*this);
        return;
    }
    _completed.push_back(std::move(callback));
}

void AsyncOperation::Complete() {
    _stage = Stage::Done;
    _progress = 1.0f;
    _done = true;
    // The state is final and the list is emptied before the first callback runs. A callback that
    // calls OnCompleted on this operation therefore runs its new callback at once and does not
    // grow the vector being walked.
    auto callbacks = std::move(_completed);
    _completed.clear();
    for (auto& callback : callbacks) {
        Engine::Current().Guard([&] { callback(*this); }, "scene operation callback");
    }
}

SceneManager::SceneManager(Engine& engine) : _engine(engine) {
    // The project's scene list and layer names, when the assets folder has them.
    if (!_engine.AssetFiles().Exists("", "ProjectSettings", ".json")) return;
    auto settings = _engine.AssetFiles().LoadJson("", "ProjectSettings");
    if (!settings || !settings->Root().IsObject()) return;
    const auto& root = settings->Root();
    if (const auto scenes = root.FindMember("scenes"); scenes != root.MemberEnd() && scenes->value.IsArray()) {
        for (const auto& name : scenes->value.GetArray()) {
            if (name.IsString()) _buildScenes.emplace_back(name.GetString());
            else _engine.Log().Error(settings->File() + ": scenes: expected scene names");
        }
    }
    if (const auto layers = root.FindMember("layers"); layers != root.MemberEnd() && layers->value.IsObject()) {
        for (const auto& layer : layers->value.GetObject()) {
            if (!layer.value.IsInt() || layer.value.GetInt() < 0 || layer.value.GetInt() >= LayerTable::kCount) {
                _engine.Log().Error(settings->File() + ": layers: " + PrintableText(layer.name.GetString()) +
                                    ": expected a layer number from 0 to 31");
                continue;
            }
            _engine.Layers().SetName(layer.value.GetInt(), layer.name.GetString());
        }
    }
}

SceneManager::~SceneManager() = default;

std::string SceneManager::SceneNameAt(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(_buildScenes.size())) return {};
    return _buildScenes[static_cast<std::size_t>(buildIndex)];
}

Subscription SceneManager::AddSceneLoadedListener(std::function<void(Scene&, LoadSceneMode)> listener) {
    return _loaded.Add(std::move(listener));
}

Subscription SceneManager::AddSceneUnloadedListener(std::function<void(const std::string&)> listener) {
    return _unloaded.Add(std::move(listener));
}

void SceneManager::UnloadNow(Scene& scene) {
    const std::string name = scene.Name();
    _engine.DestroyRootsImmediate(scene);
    _engine.UnloadScene(scene);
    _engine.Tracing().Scene(name, "unloaded");
    for (const auto& listener : _unloaded.Snapshot()) {
        _engine.Guard([&] { (*listener)(name); }, "scene unloaded listener");
    }
}

Scene* SceneManager::Build(std::string_view name, LoadSceneMode mode) {
    const auto tree = _engine.AssetFiles().LoadJson("scenes", name);
    if (!tree) return nullptr;
    // Parsing and this shape check come before any unloading, so a missing or malformed file
    // leaves the current scenes running.
    if (!SceneBuilder::LooksLikeScene(*tree)) {
        _engine.Log().Error(tree->File() + ": expected a scene: an object with an \"objects\" list");
        return nullptr;
    }
    if (mode == LoadSceneMode::Single) {
        for (Scene* loaded : _engine.LoadedScenes()) {
            if (loaded != &_engine.PersistentScene()) UnloadNow(*loaded);
        }
    }
    const auto index = std::find(_buildScenes.begin(), _buildScenes.end(), name);
    // The build index is the position in the scene list, or -1 for a scene outside it. With "Menu"
    // and "Level" listed, "Level" gets 1.
    Scene& scene = _engine.CreateScene(std::string(name), index == _buildScenes.end()
                                                              ? -1
                                                              : static_cast<int>(index - _buildScenes.begin()));
    // Set before the objects are built, so their Awake already sees the new scene as active. An
    // additive load takes over only when no scene is active.
    if (mode == LoadSceneMode::Single || !_engine.ActiveScene()) _engine.SetActiveScene(scene);
    SceneBuilder(_engine).BuildScene(scene, *tree);
    _engine.Tracing().Scene(scene.Name(), "loaded");
    for (const auto& listener : _loaded.Snapshot()) {
        _engine.Guard([&] { (*listener)(scene, mode); }, "scene loaded listener");
    }
    return &scene;
}

bool SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    if (name.empty()) {
        _engine.Log().Error("LoadScene: no scene name given");
        return false;
    }
    return Build(name, mode) != nullptr;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    auto operation = std::make_shared<AsyncOperation>();
    operation->_sceneName = std::string(name);
    operation->_mode = mode;
    _operations.push_back(operation);
    return operation;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    const std::string name = SceneNameAt(buildIndex);
    // A bad index still queues an operation with an empty name. The caller gets a non-null result,
    // which Advance then completes as failed.
    if (name.empty()) _engine.Log().Error("No scene at build index " + std::to_string(buildIndex));
    return LoadSceneAsync(name, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    if (!_engine.FindScene(name)) return nullptr;
    auto operation = std::make_shared<AsyncOperation>();
    operation->_sceneName = std::string(name);
    operation->_unload = true;
    _operations.push_back(operation);
    return operation;
}

void SceneManager::Advance() {
    // Operations run in the order they were asked for; one waiting for activation holds the
    // ones after it.
    std::size_t i = 0;
    while (i < _operations.size()) {
        std::shared_ptr<AsyncOperation> operation = _operations[i];
        if (operation->_unload) {
            if (Scene* scene = _engine.FindScene(operation->_sceneName)) UnloadNow(*scene);
            operation->Complete();
            _operations.erase(_operations.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (operation->_stage == AsyncOperation::Stage::Requested) {
            // The file is read now, so activation later does not wait on the disk.
            if (operation->_sceneName.empty() || !_engine.AssetFiles().LoadJson("scenes", operation->_sceneName)) {
                _engine.Log().Error("Scene \"" + PrintableText(operation->_sceneName) + "\" could not be loaded");
                operation->_failed = true;
                operation->Complete();
                _operations.erase(_operations.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            operation->_stage = AsyncOperation::Stage::Ready;
            operation->_progress = 0.9f;
            break;
        }
        if (!operation->_allowActivation) break;
        _operations.erase(_operations.begin() + static_cast<std::ptrdiff_t>(i));
        if (!Build(operation->_sceneName, operation->_mode)) operation->_failed = true;
        operation->Complete();
        break;
    }
}

}  // namespace blush
