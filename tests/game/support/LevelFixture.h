/*
 * Builds a temporary game project on disk and starts an engine on it, so that tests can play a
 * level without the real content. The constructor writes the project, scene and data files,
 * registers the framework's and the game's types and loads the boot scene. A test then calls
 * EnterLevel to swap in a level and run a frame, and reaches everything else through the public
 * engine. Both levels have the same content: the caller's extra objects followed by the shared
 * in-game screen.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/SettingsStore.h"
#include "framework/FrameworkTypes.h"
#include "game/GameTypes.h"
#include "tests/support/AssetFolder.h"
#include "tests/support/Recorder.h"

namespace blush::test {

// The in-game screen of a level scene as the content builds it: the UI root with UIManager,
// the screen with its tap area, level caption and the two panels with their buttons.
inline constexpr const char* kInGameScreen = R"(
  {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
  {"name": "EventManager", "components": [{"type": "EventManager"}]},
  {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "UIManager"}], "children": [
    {"name": "InGameUI", "components": [
       {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1]}}, {"type": "InGameUI"}], "children": [
      {"name": "LevelBar", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0.5, 0.9], "anchorMax": [0.5, 0.9], "sizeDelta": [300, 60]}}],
       "children": [{"name": "Caption", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
      {"name": "FullscreenTapToStart", "components": [
         {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1]}},
         {"type": "Image", "fields": {"color": [1, 1, 1, 0]}}, {"type": "EventTrigger"}]},
      {"name": "FullscreenSuccess", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1]}}],
       "children": [{"name": "ContinueButton", "components": [
         {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0.3], "anchorMax": [0.5, 0.3], "sizeDelta": [300, 100]}},
         {"type": "Image"}, {"type": "Button"}]}]},
      {"name": "FullscreenFail", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1]}}],
       "children": [{"name": "RetryButton", "components": [
         {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0.3], "anchorMax": [0.5, 0.3], "sizeDelta": [300, 100]}},
         {"type": "Image"}, {"type": "Button"}]}]}
    ]}
  ]})";

// A throwaway project with a boot scene holding the run's managers and level scenes made of
// the in-game screen plus `extra` objects.
class LevelProject {
public:
    explicit LevelProject(const std::string& extra = "") {
        assets.Write("ProjectSettings.json", R"({"scenes": ["Boot", "GameScene1", "GameScene2"]})");
        assets.Write("scenes/Boot.json", R"({"objects": [{"name": "GameManager", "components": [{"type": "GameManager"}]}]})");
        // `extra` is a list of JSON objects separated by commas, without brackets and without a
        // comma at the end. The joining comma is added only when there is something before it,
        // because a leading comma would make the scene invalid JSON.
        const std::string level = std::string(R"({"objects": [)") + extra + (extra.empty() ? "" : ",") + kInGameScreen + "]}";
        assets.Write("scenes/GameScene1.json", level);
        assets.Write("scenes/GameScene2.json", level);
        // The settings refer to the scene list by the name Lists, which is the file name of the
        // asset written next. Renaming one means renaming the other.
        assets.Write("data/GameSettings.json",
                     R"({"type": "GameSettingsSO", "fields": {"SelectedSceneLoadSettings": "Lists"}})");
        assets.Write("data/Lists.json", R"({"type": "SceneLoadSettingsSO", "fields": {
            "gameSceneList": [{"scenePath": "scenes/GameScene1.json"}, {"scenePath": "scenes/GameScene2.json"}]}})");
        EngineOptions options = QuietOptions();
        options.assetsFolder = assets.Path();
        engine = std::make_unique<Engine>(options);
        // Both sets of types must be registered before the first scene is loaded, since the scene
        // files name their components by type.
        RegisterFrameworkTypes(engine->Types());
        RegisterGameTypes(engine->Types());
        // No frame is stepped here. A test that needs the boot scene's objects to have run a frame
        // must step the engine itself or call EnterLevel.
        engine->Scenes().LoadScene("Boot");
    }

    // Loads level scene `name` in place of the others and runs its first frame.
    void EnterLevel(const std::string& name = "GameScene1") {
        engine->Scenes().LoadScene(name);
        engine->Step();
    }

    // Gives `absent` when nothing is stored under the key, so a test that must tell a stored 0
    // from a missing value should pass another default.
    int Pref(const char* key, int absent = 0) const { return engine->Settings().GetInt(key, absent); }

    // Declared before the engine so that it is destroyed after it: the engine never outlives the
    // folder it was started on.
    AssetFolder assets;
    std::unique_ptr<Engine> engine;
};

}  // namespace blush::test
