#pragma once

#include <rapidjson/document.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "framework/FrameworkTypes.h"
#include "game/GameTypes.h"
#include "ui/PresentationTypes.h"
#include "game/flow/InGameUI.h"
#include "game/flow/UIManager.h"
#include "tests/support/Recorder.h"

namespace blush::test {

// The level scenes the game ships, in the order the game plays them: the tutorial scenes, then
// the game scenes of one cycle.
inline const std::vector<std::string> kTutorialScenes = {"TutorialScene1", "TutorialScene2"};
inline const std::vector<std::string> kGameScenes = {"GameScene1", "GameScene2", "GameScene3", "GameScene4"};

inline std::vector<std::string> LevelScenes() {
    std::vector<std::string> all = kTutorialScenes;
    all.insert(all.end(), kGameScenes.begin(), kGameScenes.end());
    return all;
}

// Seconds from the first tap until the customer is seated and its colliders are rebuilt: the
// 4 s walk, the 1 s before the rebuild, and a margin.
inline constexpr double kSeatedAfter = 5.5;

// One of the game's own level scenes, loaded from the shipped assets and run for its first
// frame, with every log line kept.
class ShippedLevel {
public:
    explicit ShippedLevel(const std::string& scene) : _engine(std::make_unique<Engine>(QuietOptions())) {
        RegisterFrameworkTypes(_engine->Types());
        RegisterGameTypes(_engine->Types());
        // The level scenes carry the presentation's pieces too (tap feedback, the tutorial).
        RegisterPresentationTypes(_engine->Types());
        log = std::make_unique<LogCapture>(*_engine);
        loaded = _engine->Scenes().LoadScene(scene);
        _engine->Step();
    }

    Engine& engine() { return *_engine; }
    void Frames(int count) { _engine->RunFrames(count); }
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }

    // The first tap on the in-game screen, then time until the customer sits for the make-up.
    void SitDown() {
        UIManager::Instance()->InGameUI()->TapToStart();
        Seconds(kSeatedAfter);
    }

    // The object at `path` ("/Root/Child"), inactive ones included; nullptr when there is none.
    GameObject* Object(const std::string& path) {
        const std::size_t slash = path.find('/', 1);
        const std::string root = path.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
        for (Scene* scene : _engine->LoadedScenes()) {
            for (const auto& object : scene->Roots()) {
                if (object->Name() != root || object->IsDestroyed()) continue;
                if (slash == std::string::npos) return object.get();
                Transform* found = object->transform().Find(path.substr(slash + 1));
                return found ? found->GetGameObject() : nullptr;
            }
        }
        return nullptr;
    }

    // The value of one of a component's reflected fields, as the scene file would hold it.
    static rapidjson::Document FieldsOf(Component& component) {
        rapidjson::StringBuffer buffer;
        JsonWriter writer(buffer);
        JsonWriteFields fields(writer);
        writer.StartObject();
        component.Reflect(fields);
        writer.EndObject();
        rapidjson::Document document;
        document.Parse(buffer.GetString());
        return document;
    }
    // The object a reference field of `component` names (by its path), or nullptr.
    GameObject* Referenced(Component& component, const char* field) {
        const rapidjson::Document fields = FieldsOf(component);
        if (!fields.IsObject() || !fields.HasMember(field) || !fields[field].IsString()) return nullptr;
        return Object(fields[field].GetString());
    }

    // Error, exception and warning lines since the scene was loaded.
    std::vector<std::string> Problems() const {
        std::vector<std::string> found;
        for (const auto& line : log->lines) {
            if (line.type == LogType::Error || line.type == LogType::Exception || line.type == LogType::Warning) {
                found.push_back(line.text);
            }
        }
        return found;
    }

    bool loaded = false;
    std::unique_ptr<LogCapture> log;

private:
    std::unique_ptr<Engine> _engine;
};

}  // namespace blush::test
