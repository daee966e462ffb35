/*
 * Holds two steps of starting a host: loading the first scene, with trouble reported as text, and
 * making a trace writer that has placeholders for the local folders.
 */
#include "app/host/HostStart.h"

#include <ostream>

#include "app/host/TraceWriter.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Application.h"

namespace blush {

bool LoadStartScene(Engine& engine, std::string_view scene, std::string& error) {
    std::string name(scene);
    // An empty name stands for the first scene in the build list.
    if (name.empty()) {
        const auto& scenes = engine.Scenes().BuildScenes();
        if (scenes.empty()) {
            error = "the project lists no scenes (\"scenes\" in ProjectSettings.json in " +
                    engine.Options().assetsFolder.string() + ")";
            return false;
        }
        name = scenes.front();
    }
    // `error` is written only on failure; on success it keeps what the caller had in it.
    if (!engine.Scenes().LoadScene(name)) {
        error = "cannot load the scene \"" + name + "\"";
        return false;
    }
    return true;
}

std::unique_ptr<TraceWriter> MaskedTraceWriter(Engine& engine, std::ostream& out) {
    auto writer = std::make_unique<TraceWriter>(engine, out);
    // Both masks are set before the writer is handed over, so the caller, who then owns it, can't
    // write a trace without them.
    writer->Mask(engine.App().PersistentDataPath().string(), "<data>");
    writer->Mask(engine.Options().assetsFolder.string(), "<assets>");
    return writer;
}

}  // namespace blush
