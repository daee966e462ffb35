#pragma once

#include <memory>

#include "engine/core/Engine.h"
#include "framework/FrameworkTypes.h"
#include "game/GameTypes.h"
#include "tests/support/AssetFolder.h"
#include "tests/support/Recorder.h"
#include "ui/PresentationTypes.h"

namespace blush::test {

// A quiet engine over `assets` that knows the framework's, the game's and the presentation's
// types, as the hosts' engines do.
inline std::unique_ptr<Engine> PresentationEngine(const AssetFolder& assets) {
    EngineOptions options = QuietOptions();
    options.assetsFolder = assets.Path();
    auto engine = std::make_unique<Engine>(options);
    RegisterFrameworkTypes(engine->Types());
    RegisterGameTypes(engine->Types());
    RegisterPresentationTypes(engine->Types());
    return engine;
}

}  // namespace blush::test
