#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Text.h"
#include "tests/app/SimTestSupport.h"

namespace blush {
namespace {

// Traces "Caption" with the in-game screen's level caption whenever it changes.
class CaptionProbe : public Component {
public:
    // Looks the caption up anew each frame, because the object appears and goes with its scene and
    // a kept pointer would dangle.
    void Update() override {
        GameObject* caption = Engine::Current().Find("/Canvas/InGameUI/LevelBar/Caption");
        // A missing caption reads as empty and clears `_last`, so the same text is traced again if
        // the caption comes back.
        const std::string text = caption ? caption->GetComponent<Text>()->text : "";
        if (caption && text != _last) Engine::Current().Tracing().Event("Caption", {text});
        _last = text;
    }

private:
    std::string _last;
};

// Starts the real first scene with `level` stored as the current one and a caption probe.
SimSetup FirstSceneAtLevel(int level) {
    return [level](Engine& engine, SimHost&) {
        // The level is stored before the scene loads, so that it is there when the scene's
        // components first read it.
        engine.Settings().SetInt("CurrentLevel", level);
        engine.Settings().SetInt("ReachedLevel", level);
        GameObject* probe = GameObject::Create("CaptionProbe");
        probe->AddComponent<CaptionProbe>();
        // Without this the probe would go away with the first scene and miss captions of the level
        // scenes.
        engine.DontDestroyOnLoad(*probe);
        engine.Scenes().LoadScene(engine.Scenes().BuildScenes().front());
    };
}

double TimeOf(const std::string& line) {
    const std::size_t at = line.find("\"time\":");
    // The marker is 7 characters long, so parsing starts at the number and stops at the comma
    // after it. A line without a time gives -1, which fails a lower bound such as 2.0.
    return at == std::string::npos ? -1.0 : std::stod(line.substr(at + 7));
}

std::vector<std::string> Matching(const std::vector<std::string>& trace, const std::string& fragment) {
    std::vector<std::string> found;
    for (const std::string& line : trace) {
        if (line.find(fragment) != std::string::npos) found.push_back(line);
    }
    return found;
}

TEST(SimFlow, TheFirstLevelReplacesTheFirstSceneNoSoonerThanTwoSeconds) {
    const test::SimRun run = test::RunScript("wait 4\n", {}, FirstSceneAtLevel(1));
    ASSERT_EQ(run.code, 0) << run.err;
    const auto loaded = Matching(run.trace, R"("name":"TutorialScene1","op":"loaded")");
    ASSERT_EQ(loaded.size(), 1u) << run.trace.size();
    EXPECT_GE(TimeOf(loaded[0]), 2.0);
    EXPECT_EQ(Matching(run.trace, R"("name":"Splash","op":"unloaded")").size(), 1u);
    EXPECT_EQ(Matching(run.trace, R"("name":"Caption","args":["LEVEL 1"])").size(), 1u);
}

TEST(SimFlow, TappingTheTapAreaStartsTheLevelOnceAndTheCaptionShowsTheStoredLevel) {
    // The two taps after the one on the tap area must not start the level again, hence the counts
    // of exactly one below.
    const test::SimRun run = test::RunScript(
        "wait 3\ntap-object FullscreenTapToStart\ntap 0.5 0.5\ntap 0.5 0.6\nframes 5\n", {},
        FirstSceneAtLevel(4));
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(Matching(run.trace, R"("name":"GameScene2","op":"loaded")").size(), 1u);  // level 4: T = 2, G = 4
    EXPECT_EQ(Matching(run.trace, R"("name":"Caption","args":["LEVEL 4"])").size(), 1u);
    EXPECT_EQ(Matching(run.trace, R"("name":"InGameUI.OnLevelStart")").size(), 1u);
    EXPECT_EQ(Matching(run.trace, R"("name":"LevelManager.LevelStart")").size(), 1u);
}

TEST(SimFlow, TheShippedGameHasNoDebugPanel) {
    const test::SimRun run = test::RunScript("wait 3\ntap-object DebugWin\n", {}, FirstSceneAtLevel(1));
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("DebugWin"), std::string::npos) << run.err;
}

TEST(SimFlow, TheDebugPanelEndsTheLevelBeingPlayedAndContinueLoadsTheNext) {
    // A tap before the make-up starts does nothing; during it, Win ends the level as a passed
    // last scan does.
    const test::SimRun run = test::RunScript(
        "wait 3\ntap-object DebugWin\ntap-object FullscreenTapToStart\nuntil StartMakeUp\ntap-object DebugWin\n"
        "until EndGameEnd 20\nuntil LeaderboardController.OnComplete 10\nwait 0.5\ntap-object LeaderboardContinue\n"
        "frames 2\ntap-object ContinueButton\nwait 1\n",
        {"--debug"}, FirstSceneAtLevel(1));
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(Matching(run.trace, R"(DebugLevelPanel: Win does nothing while no level's make-up runs)").size(), 1u);
    EXPECT_EQ(Matching(run.trace, R"("name":"EndGameStart")").size(), 1u);
    EXPECT_EQ(Matching(run.trace, R"("name":"EndGameEnd")").size(), 1u);
    EXPECT_EQ(Matching(run.trace, R"("name":"LevelManager.LevelComplete")").size(), 1u);
    EXPECT_EQ(Matching(run.trace, R"("key":"CurrentLevel","value":"2")").size(), 1u);
    EXPECT_EQ(Matching(run.trace, R"("name":"TutorialScene2","op":"loaded")").size(), 1u);
    EXPECT_EQ(Matching(run.trace, R"("type":"haptic","effect":"Success")").size(), 1u);
}

}  // namespace
}  // namespace blush
