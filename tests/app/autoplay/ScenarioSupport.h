#pragma once

#include <fmt/format.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/host/AutoplayLevel.h"
#include "app/host/AutoplayPalette.h"
#include "app/host/SimCommand.h"
#include "app/host/SimHost.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "app/host/HostStart.h"
#include "framework/FrameworkTypes.h"
#include "game/GameTypes.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSettings.h"
#include "game/leaderboard/LeaderboardUI.h"
#include "game/flow/SceneLoadSettingsSO.h"
#include "game/flow/InGameUI.h"
#include "game/makeup/painting/CharPositionManager.h"
#include "game/makeup/pots/ColorContainer.h"
#include "game/makeup/scoring/ConfirmButton.h"
#include "tests/support/Recorder.h"

namespace blush::test::autoplay {

// Traces what the in-game screen shows a player: "Probe.Panel" with the panel's name when the
// success or fail panel opens, "Probe.Caption" with the level caption when it changes. It is
// kept across scene loads.
class ScreenProbe : public Component {
public:
    void Update() override {
        const InGameUI* screen = Engine::Current().FindObjectOfType<InGameUI>();
        if (!screen) return;
        for (const char* name : {"FullscreenSuccess", "FullscreenFail"}) {
            const Transform* panel = screen->transform().Find(name);
            const bool shown = panel && panel->GetGameObject()->ActiveInHierarchy() && screen->IsStarted();
            if (shown && _shown.find(name) == std::string::npos) Engine::Current().Tracing().Event("Probe.Panel", {name});
            if (shown) _shown += name;
        }
        const Transform* bar = screen->transform().Find("LevelBar");
        const Text* caption = bar ? bar->GetGameObject()->GetComponentInChildren<Text>() : nullptr;
        if (caption && caption->text != _caption && caption->text.rfind("LEVEL", 0) == 0) {
            _caption = caption->text;
            Engine::Current().Tracing().Event("Probe.Caption", {_caption});
        }
    }

private:
    std::string _shown;
    std::string _caption;
};

// Starts the project's first scene with a screen probe.
inline SimSetup FirstSceneWithProbe() {
    return [](Engine& engine, SimHost&) {
        GameObject* probe = GameObject::Create("ScreenProbe");
        probe->AddComponent<ScreenProbe>();
        engine.DontDestroyOnLoad(*probe);
        engine.Scenes().LoadScene(engine.Scenes().BuildScenes().front());
    };
}

// One region of a scripted level: the object to paint over and the pot to tap.
struct ScriptedRegion {
    std::string region;
    std::string pot;
};

// What a script plays in a level: its regions in order and the confirm button.
struct LevelPlan {
    std::string scene;
    std::vector<ScriptedRegion> regions;
    std::string confirm;
    // The level's leaderboard screen shows before the success panel.
    bool leaderboard = false;
};

// The script of one level from the first scene on: the first tap, then for each region a pick
// of its pot, a hold and two sweeps over it, the confirm and the scan; then the end of the
// level and the leaderboard's climb, closed with its continue button. A plan that fails stops
// after its first region.
inline std::string LevelScript(const LevelPlan& plan, bool fails) {
    std::string script =
        "wait 3\nframes 2\ntap-object FullscreenTapToStart\nuntil StartMakeUp 6\n";
    for (const ScriptedRegion& region : plan.regions) {
        script += fmt::format(
            "wait 1.5\ntap-object {1}\nhold-object {0} 0.8\ndrag-object {0} 3\ndrag-object {0} 3\ntap-object {2}\n"
            "until EndScan 4\n",
            region.region, region.pot, plan.confirm);
        if (fails) return script + "frames 3\n";
    }
    script += "until EndGameEnd 7\n";
    if (plan.leaderboard) script += "until LeaderboardController.OnComplete 10\nwait 0.5\ntap-object LeaderboardContinue\n";
    return script + "frames 3\n";
}

// How a script names an object: by its name when no other object of the loaded scenes has it
// (objects may move in the hierarchy during a level: the make-up camera goes from station to
// station with what it carries), else by its path.
inline std::string ScriptName(Engine& engine, const GameObject& object) {
    int same = 0;
    for (const Transform* transform : engine.FindObjectsOfType<Transform>(true))
        same += transform->GetGameObject()->Name() == object.Name() ? 1 : 0;
    return same == 1 ? object.Name() : object.Path();
}

// The plan of level `level` of a project, read from its scene: each region's renderer and the
// pot that paints it best (or, with `worst`, the pot that paints the first region worst), and
// the confirm button, as a script names them.
inline LevelPlan PlanOf(const std::filesystem::path& assets, int level, bool worst) {
    EngineOptions options = QuietOptions();
    options.assetsFolder = assets;
    Engine engine(options);
    RegisterAllTypes(engine.Types());
    LevelPlan plan;
    plan.scene = GameManager::SceneNameForLevel(*GameSettings::SelectedSceneLoadSettings(), level);
    engine.Scenes().LoadScene(plan.scene);
    engine.Step();
    std::vector<std::pair<std::string, Color>> pots;
    for (ColorContainer* pot : engine.FindObjectsOfType<ColorContainer>()) {
        if (const auto colour = AutoplayLevel::PotColor(*pot)) pots.emplace_back(ScriptName(engine, pot->gameObject()), colour->color);
    }
    CharPositionManager* regions = engine.FindObjectOfType<CharPositionManager>();
    if (pots.empty() || !regions) return plan;
    for (const PaintableObject& region : regions->PaintableObjects()) {
        const auto score = [&](const std::pair<std::string, Color>& pot) {
            return AutoplayPalette::PredictedAccuracy(pot.second, region.Color);
        };
        const auto chosen = worst ? std::min_element(pots.begin(), pots.end(),
                                                     [&](const auto& a, const auto& b) { return score(a) < score(b); })
                                  : std::max_element(pots.begin(), pots.end(),
                                                     [&](const auto& a, const auto& b) { return score(a) < score(b); });
        plan.regions.push_back({region.Renderer ? ScriptName(engine, region.Renderer->gameObject()) : "", chosen->first});
    }
    const ConfirmButton* confirm = engine.FindObjectOfType<ConfirmButton>(true);
    plan.confirm = confirm ? ScriptName(engine, confirm->gameObject()) : "";
    plan.leaderboard = engine.FindObjectOfType<LeaderboardUI>(true) != nullptr;
    return plan;
}

// The game time of a trace line.
inline double TimeOf(const std::string& line) {
    const std::size_t at = line.find("\"time\":");
    return at == std::string::npos ? -1.0 : std::stod(line.substr(at + 7));
}

// The lines that contain `fragment`.
inline std::vector<std::string> Matching(const std::vector<std::string>& trace, const std::string& fragment) {
    std::vector<std::string> found;
    for (const std::string& line : trace) {
        if (line.find(fragment) != std::string::npos) found.push_back(line);
    }
    return found;
}

// The game times of the events of that name.
inline std::vector<double> EventTimes(const std::vector<std::string>& trace, const std::string& name) {
    std::vector<double> times;
    for (const std::string& line : Matching(trace, "\"type\":\"event\",\"name\":\"" + name + "\"")) times.push_back(TimeOf(line));
    return times;
}

}  // namespace blush::test::autoplay
