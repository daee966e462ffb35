// The two tutorial levels played from the first scene as a player would: each step's hand and
// text show in turn and the next one follows the action the step asks for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/platform/SettingsStore.h"
#include "tests/app/SimTestSupport.h"
#include "ui/tutorial/Ftue.h"

namespace blush {
namespace {

// Traces "Tutorial" with the hands and texts that show ("Hand1 Text1", or "" for none)
// whenever that changes.
class StepProbe : public Component {
public:
    void Update() override {
        GameObject* canvas = Engine::Current().Find("/FtueCanvas");
        std::string shown;
        for (int i = 0; canvas && i < canvas->transform().ChildCount(); ++i) {
            const GameObject& child = canvas->transform().GetChild(i)->gameObject();
            const bool step = child.Name().starts_with("Hand") || child.Name().starts_with("Text");
            if (step && child.ActiveSelf()) shown += (shown.empty() ? "" : " ") + child.Name();
        }
        if (!canvas || shown == _last) return;
        Engine::Current().Tracing().Event("Tutorial", {shown});
        _last = shown;
    }

private:
    std::string _last = "-";
};

SimSetup AtLevel(int level) {
    return [level](Engine& engine, SimHost&) {
        engine.Settings().SetInt("CurrentLevel", level);
        engine.Settings().SetInt("ReachedLevel", level);
        GameObject* probe = GameObject::Create("StepProbe");
        probe->AddComponent<StepProbe>();
        engine.DontDestroyOnLoad(*probe);
        engine.Scenes().LoadScene(engine.Scenes().BuildScenes().front());
    };
}

// The shown steps, in order, from the probe's lines.
std::vector<std::string> Shown(const test::SimRun& run) {
    std::vector<std::string> shown;
    for (const std::string& line : run.trace) {
        if (line.find(R"("name":"Tutorial")") == std::string::npos) continue;
        const std::size_t open = line.find("\"args\":[\"") + 9;
        shown.push_back(line.substr(open, line.find('"', open) - open));
    }
    return shown;
}

std::string Region(const char* pot, const char* region) {
    return std::string("wait 1.5\ntap-object ") + pot + "\nwait 0.5\ndrag-object /Salon/Customer/Body/Head/" + region +
           " 3\nwait 0.5\ntap-object ConfirmButton\n";
}

TEST(TutorialFlow, TheFirstTutorialTeachesPickPaintAndConfirmStepByStep) {
    const test::SimRun run = test::RunScript(
        "wait 3\ntap-object FullscreenTapToStart\nuntil StartMakeUp\n" + Region("Cherry", "Lips") + "until EndGameStart\n",
        {}, AtLevel(1));
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(Shown(run), (std::vector<std::string>{"", "Text0 Hand0", "Text1 Hand1", "Text2 Hand2", ""}));
}

TEST(TutorialFlow, TheSecondTutorialGoesOnToTheNextRegion) {
    const test::SimRun run = test::RunScript("wait 3\ntap-object FullscreenTapToStart\nuntil StartMakeUp\n" +
                                                 Region("Cherry", "Cheeks") + "until ChangeCharPosition 10\n" +
                                                 Region("Plum", "Lips") + "until EndGameStart\n",
                                             {}, AtLevel(2));
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(Shown(run), (std::vector<std::string>{"", "Text0 Hand0", "Text1 Hand1", "Text2 Hand2", "Text3 Hand3",
                                                    "Text4 Hand4", "Text5 Hand5", ""}));
}

TEST(TutorialFlow, AFailedTutorialHidesItsStep) {
    const test::SimRun run = test::RunScript(
        "wait 3\ntap-object FullscreenTapToStart\nuntil StartMakeUp\n" + Region("Mint", "Lips") + "until FailGame\nframes 2\n",
        {}, AtLevel(1));
    ASSERT_EQ(run.code, 0) << run.err;
    const std::vector<std::string> shown = Shown(run);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), "");
    EXPECT_EQ(shown[shown.size() - 2], "Text2 Hand2");
}

}  // namespace
}  // namespace blush
