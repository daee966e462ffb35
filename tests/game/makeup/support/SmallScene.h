#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "framework/FrameworkTypes.h"
#include "game/GameTypes.h"
#include "tests/support/AssetFolder.h"
#include "tests/support/Recorder.h"

namespace blush::test::station {

// A one-scene project of `objects` (JSON objects, comma-separated) and whatever files a test
// writes first, loaded and run for its first frame by Load.
class SmallScene {
public:
    explicit SmallScene(std::string objects) : _objects(std::move(objects)) {}

    void Load() {
        assets.Write("ProjectSettings.json", R"({"scenes": ["Small"]})");
        assets.Write("scenes/Small.json", R"({"objects": [)" + _objects + "]}");
        EngineOptions options = QuietOptions();
        options.assetsFolder = assets.Path();
        engine = std::make_unique<Engine>(options);
        RegisterFrameworkTypes(engine->Types());
        RegisterGameTypes(engine->Types());
        log = std::make_unique<LogCapture>(*engine);
        engine->Scenes().LoadScene("Small");
        engine->Step();
    }
    template <class T>
    T& Get(const std::string& name) {
        return *engine->Find(name)->GetComponent<T>();
    }

    AssetFolder assets;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<LogCapture> log;

private:
    std::string _objects;
};

}  // namespace blush::test::station
