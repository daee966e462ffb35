#include <gtest/gtest.h>

#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "framework/FrameworkTypes.h"
#include "game/GameTypes.h"
#include "game/flow/EventManager.h"
#include "tests/support/AssetFolder.h"
#include "tests/ui/PresentationEngine.h"
#include "tests/support/Recorder.h"
#include "ui/PresentationTypes.h"
#include "ui/tutorial/Ftue.h"
#include "ui/tutorial/FtueTrigger.h"

namespace blush {
namespace {

// A tutorial level's bones: the hub, a tutorial of `steps` hands and texts, two triggers (step
// 0 closing itself, step 1 for drags only) and one region whose tip mark is material slot 1.
class Tutorial {
public:
    explicit Tutorial(int steps = 3, int texts = -1, int cur = 0) {
        if (texts < 0) texts = steps;
        std::string hands, textList, objects;
        for (int i = 0; i < steps; ++i) {
            hands += fmt::format(R"({}"/Steps/Hand{}")", i ? "," : "", i);
            objects += fmt::format(R"(,{{"name": "Hand{}", "active": false}})", i);
        }
        for (int i = 0; i < texts; ++i) {
            textList += fmt::format(R"({}"/Steps/Text{}")", i ? "," : "", i);
            objects += fmt::format(R"(,{{"name": "Text{}", "active": false}})", i);
        }
        assets.Write("ProjectSettings.json", R"({"scenes": ["Level"]})");
        assets.Write("materials/Skin.json", R"({"shader": "Standard"})");
        assets.Write("materials/Tip.json", R"({"shader": "Standard", "colors": {"_Color": [1, 0, 0, 1]}})");
        assets.Write("scenes/Level.json", fmt::format(R"({{"objects": [
          {{"name": "EventManager", "components": [{{"type": "EventManager"}}]}},
          {{"name": "Face", "components": [{{"type": "MeshFilter"}}, {{"type": "MeshRenderer", "fields": {{"materials": ["Skin", "Tip"]}}}}]}},
          {{"name": "Regions", "components": [{{"type": "CharPositionManager", "fields": {{"_paintableObjects": [
            {{"Type": "Lips", "Renderer": "/Face", "MatIndex": 0, "TipIndex": 1}}]}}}}]}},
          {{"name": "Steps", "components": [{{"type": "Ftue", "fields": {{"_hands": [{}], "_text": [{}], "_cur": {}}}}}],
           "children": [{{"name": "Origin"}}{}]}},
          {{"name": "PotTrigger", "components": [{{"type": "FtueTrigger", "fields": {{"_ftueNumber": 0, "_closeIt": true}}}}]}},
          {{"name": "FaceTrigger", "components": [{{"type": "FtueTrigger", "fields": {{"_ftueNumber": 1, "_isMouseDown": false}}}}]}}
        ]}})",
                                                      hands, textList, cur, objects));
        engine = test::PresentationEngine(assets);
        log = std::make_unique<test::LogCapture>(*engine);
        engine->Scenes().LoadScene("Level");
        engine->Step();
    }

    EventManager& Hub() { return *EventManager::Instance(); }
    Ftue& Steps() { return *engine->FindObjectOfType<Ftue>(true); }
    GameObject& Object(const std::string& name) {
        for (Transform* transform : engine->FindObjectsOfType<Transform>(true)) {
            if (transform->gameObject().Name() == name) return transform->gameObject();
        }
        throw std::out_of_range(name);
    }
    // Which hands and texts show, as "H0 T0".
    std::string Shown() {
        std::string shown;
        for (Transform* transform : engine->FindObjectsOfType<Transform>(true)) {
            const std::string& name = transform->gameObject().Name();
            if ((name.starts_with("Hand") || name.starts_with("Text")) && transform->gameObject().ActiveSelf())
                shown += (shown.empty() ? "" : " ") + name.substr(0, 1) + name.back();
        }
        return shown;
    }
    Color Tip() { return Object("Face").GetComponent<Renderer>()->materials()[1]->color(); }
    FtueTrigger& Trigger(const std::string& name) { return *Object(name).GetComponent<FtueTrigger>(); }

    test::AssetFolder assets;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<test::LogCapture> log;
};

TEST(Ftue, ShowsEachStepInTurnFromTheMakeUpAndIgnoresStepsOutOfOrder) {
    Tutorial tutorial;
    EXPECT_EQ(tutorial.Shown(), "");
    tutorial.Hub().InvokeStartMakeUp();
    EXPECT_EQ(tutorial.Shown(), "H0 T0");
    tutorial.Hub().InvokeFtue(2);  // not the current step
    EXPECT_EQ(tutorial.Shown(), "H0 T0");
    tutorial.Hub().InvokeFtue(0);
    EXPECT_EQ(tutorial.Shown(), "H1 T1");
    tutorial.Hub().InvokeFtue(0);  // already done
    EXPECT_EQ(tutorial.Steps().Cur(), 1);
    tutorial.Hub().InvokeFtue(1);
    EXPECT_EQ(tutorial.Shown(), "H2 T2");
    EXPECT_TRUE(tutorial.Steps().Active());
    tutorial.Hub().InvokeFtue(2);
    EXPECT_EQ(tutorial.Shown(), "");
    EXPECT_EQ(tutorial.Steps().Cur(), 3);
    EXPECT_FALSE(tutorial.Steps().Active());
    tutorial.Hub().InvokeFtue(3);  // past the last step: nothing, no error
    EXPECT_EQ(tutorial.Steps().Cur(), 3);
    EXPECT_FALSE(tutorial.log->Contains(LogType::Error, "Ftue"));
}

TEST(Ftue, AFailureHidesEveryStepAndKeepsTheSequence) {
    Tutorial tutorial;
    tutorial.Hub().InvokeStartMakeUp();
    tutorial.Hub().InvokeFtue(0);
    tutorial.Hub().InvokeFailGame();
    EXPECT_EQ(tutorial.Shown(), "");
    EXPECT_EQ(tutorial.Steps().Cur(), 1);
    EXPECT_TRUE(tutorial.Steps().Active());
}

TEST(Ftue, TipMarksStayInvisibleUntilTheLastStep) {
    Tutorial tutorial(1);
    tutorial.engine->Step();
    EXPECT_EQ(tutorial.Tip(), (Color{0, 0, 0, 0}));
    tutorial.Hub().InvokeStartMakeUp();
    tutorial.Hub().InvokeFtue(0);
    tutorial.Object("Face").GetComponent<Renderer>()->materials()[1]->SetColor(Color::Red);
    tutorial.engine->Step();
    EXPECT_EQ(tutorial.Tip(), Color::Red);
}

TEST(Ftue, AStepTheListsDoNotHaveIsIgnoredAndLoggedOnce) {
    Tutorial tutorial(2, 1);  // the second step has a hand but no text
    tutorial.Hub().InvokeStartMakeUp();
    tutorial.Hub().InvokeFtue(0);
    EXPECT_EQ(tutorial.Shown(), "H1");
    tutorial.Hub().InvokeFailGame();
    tutorial.Hub().InvokeStartMakeUp();
    tutorial.Hub().InvokeFtue(1);
    EXPECT_FALSE(tutorial.Steps().Active());
    int lines = 0;
    for (const auto& line : tutorial.log->lines) lines += line.text.find("step 1 is outside _text") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST(Ftue, AStoredStepOutsideTheListsIsIgnored) {
    Tutorial tutorial(2, 2, 7);
    tutorial.Hub().InvokeFtue(7);
    tutorial.Hub().InvokeFtue(7);
    EXPECT_EQ(tutorial.Steps().Cur(), 7);
    int lines = 0;
    for (const auto& line : tutorial.log->lines) lines += line.text.find("step 7 is outside _hands") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST(FtueTrigger, ClosesItselfOnlyWhenItDidTheCurrentStep) {
    Tutorial tutorial;
    tutorial.Hub().InvokeStartMakeUp();
    tutorial.Hub().InvokeFtue(0);
    tutorial.Trigger("PotTrigger").MouseDown();  // step 1 is current: raised, ignored, kept
    EXPECT_TRUE(tutorial.Object("PotTrigger").ActiveSelf());
    EXPECT_EQ(tutorial.Steps().Cur(), 1);

    Tutorial fresh;
    fresh.Hub().InvokeStartMakeUp();
    fresh.Trigger("PotTrigger").MouseDown();
    EXPECT_FALSE(fresh.Object("PotTrigger").ActiveSelf());
    EXPECT_EQ(fresh.Steps().Cur(), 1);
}

TEST(FtueTrigger, EveryFrameOfADragRaisesItsStepAndOnlyTheFirstAdvances) {
    Tutorial tutorial;
    tutorial.Hub().InvokeStartMakeUp();
    tutorial.Hub().InvokeFtue(0);
    int raised = 0;
    tutorial.Hub().Ftue.Add([&](int step) { raised += step == 1; });
    tutorial.Trigger("FaceTrigger").MouseDown();  // presses do not count for this one
    EXPECT_EQ(raised, 0);
    for (int frame = 0; frame < 3; ++frame) tutorial.Trigger("FaceTrigger").MouseDrag();
    EXPECT_EQ(raised, 3);
    EXPECT_EQ(tutorial.Steps().Cur(), 2);
    EXPECT_EQ(tutorial.Shown(), "H2 T2");
}

}  // namespace
}  // namespace blush
