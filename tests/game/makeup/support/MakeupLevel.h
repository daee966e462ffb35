#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/flow/EventManager.h"
#include "game/flow/InGameUI.h"
#include "game/flow/UIManager.h"
#include "tests/game/support/LevelFixture.h"

namespace blush::test {

// The customer as the content builds it: the animated parts of the customer's rig, a skinned
// head mesh bound to the head with a mesh collider rebuilt by ReMesh, a seat facing -z and an
// exit path of three waypoints.
inline constexpr const char* kCustomer = R"(
  {"name": "Seat", "position": [0, 0, 2], "rotation": [0, 180, 0]},
  {"name": "Exit", "components": [{"type": "Waypoint", "fields": {"_waypoints": ["/Exit/A", "/Exit/B", "/Exit/C"]}}],
   "children": [{"name": "A", "position": [1, 0, 2]}, {"name": "B", "position": [2, 0, 3]}, {"name": "C", "position": [10, 0, 3]}]},
  {"name": "Customer", "position": [0, 0, -6], "components": [
     {"type": "Animator", "fields": {"controller": "CustomerAnimator"}},
     {"type": "NPCController", "fields": {"_posPosition": "/Seat", "_waypoint": "/Exit"}}], "children": [
    {"name": "Body", "position": [0, 1, 0], "children": [
      {"name": "Head", "position": [0, 0.7, 0]}, {"name": "ArmL", "position": [-0.25, 0.6, 0]},
      {"name": "ArmR", "position": [0.25, 0.6, 0]}, {"name": "LegL", "position": [-0.12, 0, 0]},
      {"name": "LegR", "position": [0.12, 0, 0]}]},
    {"name": "Face", "position": [0, 1.7, 0], "components": [
      {"type": "SkinnedMeshRenderer", "fields": {"mesh": "Cube", "bones": ["/Customer/Body/Head"],
        "boneIndices": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]}},
      {"type": "MeshCollider", "fields": {"sharedMesh": "Cube"}},
      {"type": "ReMesh", "fields": {"_collider": ".", "_mesh": "."}}]}
  ]})";

// The run's haptics manager, so that the haptic lock is released as frames pass.
inline constexpr const char* kHaptics = R"({"name": "Haptics", "components": [{"type": "HapticManager"}]})";

// The file of the game's own content at `relative` below the assets folder.
inline std::string SourceAsset(const char* relative) {
    std::ifstream in(std::filesystem::path(BLUSH_SOURCE_DIR) / "assets" / relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A level scene of the in-game screen plus `extra` objects, entered and run for its first frame;
// the customer's animator controller is the game's own.
class MakeupLevel {
public:
    explicit MakeupLevel(const std::string& extra) : project(extra) {
        project.assets.Write("data/CustomerAnimator.json", SourceAsset("data/CustomerAnimator.json"));
        project.EnterLevel();
    }

    Engine& engine() { return *project.engine; }
    EventManager& Hub() { return *EventManager::Instance(); }
    void Frames(int count) { project.engine->RunFrames(count); }
    // The first tap on the in-game screen.
    void StartLevel() { UIManager::Instance()->InGameUI()->TapToStart(); }
    // The object at `path`, inactive ones included.
    GameObject* Object(const std::string& path) {
        const std::size_t slash = path.find('/', 1);
        const std::string root = path.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
        for (Scene* scene : project.engine->LoadedScenes()) {
            for (const auto& object : scene->Roots()) {
                if (object->Name() != root) continue;
                if (slash == std::string::npos) return object.get();
                Transform* found = object->transform().Find(path.substr(slash + 1));
                return found ? found->GetGameObject() : nullptr;
            }
        }
        return nullptr;
    }

    LevelProject project;
};

// The frames (Engine frame counts) in which a hub event without payload was raised.
class RaiseLog {
public:
    RaiseLog(Engine& engine, CallbackList<>& event) {
        event.Add([this, &engine] { frames.push_back(engine.Clock().FrameCount()); });
    }
    std::vector<std::int64_t> frames;
};

}  // namespace blush::test
