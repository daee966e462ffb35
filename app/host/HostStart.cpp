#include "app/host/HostStart.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/host/TraceWriter.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Application.h"
#include "framework/FrameworkTypes.h"
#include "game/GameTypes.h"
#include "ui/PresentationTypes.h"
#include "sdk/analytics/SdkTypes.h"

namespace blush {

void RegisterAllTypes(TypeRegistry& types) {
    RegisterFrameworkTypes(types);
    RegisterGameTypes(types);
    RegisterSdkTypes(types);
    RegisterPresentationTypes(types);
}

bool LoadStartScene(Engine& engine, std::string_view scene, std::string& error) {
    std::string name(scene);
    if (name.empty()) {
        const auto& scenes = engine.Scenes().BuildScenes();
        if (scenes.empty()) {
            const std::filesystem::path& folder = engine.Options().assetsFolder;
            std::error_code ignored;
            error = std::filesystem::exists(folder / "ProjectSettings.json", ignored)
                        ? "the project lists no scenes (\"scenes\" in ProjectSettings.json in " + folder.string() + ")"
                        : "the assets folder \"" + folder.string() +
                              "\" has no ProjectSettings.json: is it the game's assets folder?";
            return false;
        }
        name = scenes.front();
    }
    if (!engine.Scenes().LoadScene(name)) {
        error = "cannot load the scene \"" + name + "\"";
        return false;
    }
    return true;
}

std::optional<std::string> ReadScriptText(const std::string& file) {
    std::ostringstream text;
    if (file == "-") {
        text << std::cin.rdbuf();
        return text.str();
    }
    std::error_code ignored;
    if (std::filesystem::is_directory(file, ignored)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

std::unique_ptr<TraceWriter> MaskedTraceWriter(Engine& engine, std::ostream& out) {
    auto writer = std::make_unique<TraceWriter>(engine, out);
    writer->Mask(engine.App().PersistentDataPath().string(), "<data>");
    writer->Mask(engine.Options().assetsFolder.string(), "<assets>");
    writer->WriteLog(engine.StartupLog());
    return writer;
}

}  // namespace blush
