#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ListenerList.h"

namespace blush {

class Engine;
class Scene;

enum class LoadSceneMode { Single, Additive };

// A scene load or unload in progress. A load reaches progress 0.9 at the next frame's scene step
// and holds there until activation is allowed; it activates at the scene step after that.
class AsyncOperation {
public:
    float Progress() const { return _progress; }
    bool IsDone() const { return _done; }
    bool AllowSceneActivation() const { return _allowActivation; }
    void SetAllowSceneActivation(bool allow) { _allowActivation = allow; }
    // Runs once when the operation completes (at once when it already has).
    void OnCompleted(std::function<void(AsyncOperation&)> callback);

private:
    friend class SceneManager;
    enum class Stage { Requested, Ready, Done };

    void Complete();

    std::string _sceneName;
    bool _unload = false;
    bool _failed = false;
    LoadSceneMode _mode = LoadSceneMode::Single;
    Stage _stage = Stage::Requested;
    float _progress = 0.0f;
    bool _done = false;
    bool _allowActivation = true;
    std::vector<std::function<void(AsyncOperation&)>> _completed;
};

// Loads and unloads scenes by name. The project's scene list comes from "ProjectSettings.json"
// in the assets folder ("scenes": names in build order; the first is the first scene). Loading a
// scene in Single mode unloads every other scene but the persistent one first.
class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    const std::vector<std::string>& BuildScenes() const { return _buildScenes; }
    void SetBuildScenes(std::vector<std::string> scenes) { _buildScenes = std::move(scenes); }
    // The name at a build index; empty when out of range.
    std::string SceneNameAt(int buildIndex) const;

    // Loads a scene now (objects built, Awake and OnEnable run); false, with an error line,
    // when the scene cannot be loaded. Hosts use it for the first scene.
    bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // Starts an asynchronous load. A scene that does not exist fails at the next scene step
    // with an error line; the operation then completes without a scene.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // Unloads a loaded scene by name at the next scene step; nullptr when none is loaded.
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);

    // After a scene's objects have run Awake and OnEnable.
    [[nodiscard]] Subscription AddSceneLoadedListener(std::function<void(Scene&, LoadSceneMode)> listener);
    [[nodiscard]] Subscription AddSceneUnloadedListener(std::function<void(const std::string&)> listener);

    // The frame's scene step (the engine calls it).
    void Advance();

private:
    Scene* Build(std::string_view name, LoadSceneMode mode);
    void UnloadNow(Scene& scene);

    Engine& _engine;
    std::vector<std::string> _buildScenes;
    std::vector<std::shared_ptr<AsyncOperation>> _operations;
    ListenerList<void(Scene&, LoadSceneMode)> _loaded;
    ListenerList<void(const std::string&)> _unloaded;
};

}  // namespace blush
