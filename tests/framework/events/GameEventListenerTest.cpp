#include "framework/events/GameEventListeners.h"

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "framework/FrameworkTypes.h"
#include "framework/events/GameEvents.h"
#include "framework/events/TestText.h"
#include "tests/support/AssetFolder.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

// A sample scene: a text display, listeners binding its operations to four event assets, the
// key raiser and a target object for the transform event.
class SampleScene {
public:
    SampleScene() {
        assets.Write("ProjectSettings.json", R"({"scenes": ["Sample"]})");
        assets.Write("data/OnSpace.json", R"({"type": "VoidEvent"})");
        assets.Write("data/OnE.json", R"({"type": "IntEvent"})");
        assets.Write("data/OnT.json", R"({"type": "TransformEvent"})");
        assets.Write("scenes/Sample.json", R"({"objects": [
          {"name": "Display", "components": [{"type": "Text"}, {"type": "TestText"}]},
          {"name": "Listeners", "components": [
            {"type": "VoidListener", "fields": {"gameEvent": "OnSpace", "eventResponse": {"calls": [
              {"target": "/Display", "method": "OnVoidEvent", "argument": "none"}]}}},
            {"type": "IntListener", "fields": {"gameEvent": "OnE", "eventResponse": {"calls": [
              {"target": "/Display", "method": "OnIntEvent"}]}}},
            {"type": "TransformListener", "fields": {"gameEvent": "OnT", "eventResponse": {"calls": [
              {"target": "/Display", "method": "OnTransformEvent", "argument": "event"}]}}}]},
          {"name": "Raiser", "components": [{"type": "SampleEventRaiser", "fields": {
            "onPressedSpace": "OnSpace", "onPressedE": "OnE", "intEventValue": 7,
            "onPressedT": "OnT", "transformValue": "/Props/Target"}}]},
          {"name": "Props", "children": [{"name": "Target"}]}
        ]})");
        EngineOptions options = test::QuietOptions();
        options.assetsFolder = assets.Path();
        engine = std::make_unique<Engine>(options);
        RegisterFrameworkTypes(engine->Types());
        log = std::make_unique<test::LogCapture>(*engine);
        engine->Scenes().LoadScene("Sample");
        engine->Step();
    }

    std::string Shown() { return engine->FindObjectOfType<TestText>()->GetComponent<Text>()->text; }
    void PressKey(const char* key) {
        engine->InputState().SetKey(key, true);
        engine->Step();
        engine->InputState().SetKey(key, false);
        engine->Step();
    }

    test::AssetFolder assets;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<test::LogCapture> log;
};

TEST(GameEventListener, ADataSetResponseCountsOnTheSampleTextOneTwoThree) {
    SampleScene scene;
    Ref<VoidEvent> onSpace = scene.engine->Loaded().Load<VoidEvent>("OnSpace");
    ASSERT_TRUE(onSpace);
    EXPECT_EQ(onSpace->ListenerCount(), 1);
    for (const char* expected : {"1", "2", "3"}) {
        onSpace->Raise();
        EXPECT_EQ(scene.Shown(), expected);
    }
    EXPECT_EQ(scene.log->Count(LogType::Error) + scene.log->Count(LogType::Exception), 0);
}

TEST(GameEventListener, TheSampleRaiserRaisesOnceForEachKeyPress) {
    SampleScene scene;
    scene.PressKey("space");
    EXPECT_EQ(scene.Shown(), "1");
    scene.PressKey("e");
    EXPECT_EQ(scene.Shown(), "7");
    scene.PressKey("t");
    EXPECT_EQ(scene.Shown(), "Target");
    scene.engine->InputState().SetKey("space", true);
    scene.engine->RunFrames(3);  // held: went down once
    EXPECT_EQ(scene.Shown(), "2");
    EXPECT_EQ(scene.log->Count(LogType::Warning) + scene.log->Count(LogType::Error), 0);
}

TEST(GameEventListener, ListenersOfAnUnloadedSceneHaveLeftTheEvent) {
    SampleScene scene;
    Ref<VoidEvent> onSpace = scene.engine->Loaded().Load<VoidEvent>("OnSpace");
    scene.engine->Scenes().LoadScene("Sample");  // a fresh copy replaces the scene
    scene.engine->Step();
    EXPECT_EQ(onSpace->ListenerCount(), 1);
    onSpace->Raise();
    EXPECT_EQ(scene.Shown(), "1");
}

// Listener components built in code against an event that outlives the engine.
TEST(GameEventListener, IsRegisteredExactlyWhileActiveAndNeverCalledOnceDestroyed) {
    VoidEvent event;
    {
        Engine engine(test::QuietOptions());
        int responses = 0;
        GameObject* object = GameObject::Create("Listener");
        auto* listener = object->AddComponent<VoidListener>();
        listener->OnEventResponse().AddListener([&](Void) { ++responses; });
        listener->SetGameEvent(&event);
        EXPECT_EQ(event.ListenerCount(), 1);
        object->SetActive(false);
        EXPECT_EQ(event.ListenerCount(), 0);
        event.Raise();
        object->SetActive(true);
        event.Raise();
        EXPECT_EQ(responses, 1);

        Destroy(object);  // marked now, removed at the end of the frame
        event.Raise();
        EXPECT_EQ(responses, 1);
        engine.Step();
        EXPECT_EQ(event.ListenerCount(), 0);

        GameObject::Create("Kept")->AddComponent<VoidListener>()->SetGameEvent(&event);
        EXPECT_EQ(event.ListenerCount(), 1);
    }
    EXPECT_EQ(event.ListenerCount(), 0);  // the engine's end disabled it
}

TEST(GameEventListener, WithoutAnEventNeitherRegistersNorFails) {
    Engine engine(test::QuietOptions());
    test::LogCapture log(engine);
    GameObject* object = GameObject::Create("Listener");
    auto* listener = object->AddComponent<IntListener>();
    object->SetActive(false);
    object->SetActive(true);
    listener->OnEventRaised(3);  // a direct call still answers
    Destroy(object);
    engine.Step();
    EXPECT_EQ(log.lines.size(), 0u);
}

// Records the argument its "Take" method is called with, as text.
class ArgumentLog final : public Component {
public:
    std::vector<std::string> taken;
    void Reflect(Fields& fields) override {
        fields.Method("Take", [this](const MessageArg& argument) {
            if (const auto* text = std::get_if<std::string>(&argument)) taken.push_back(*text);
            else if (const auto* number = std::get_if<int>(&argument)) taken.push_back(std::to_string(*number));
            else taken.push_back(argument.index() == 0 ? "none" : "other");
        });
    }
};

template <class L>
void BindTake(L& listener, GameObject& target) {
    PersistentCall call;
    call.target = &target;
    call.method = "Take";
    listener.OnEventResponse().PersistentCalls().push_back(call);
}

TEST(GameEventListener, DataSetCallsGetThePayloadAsAMessageCarriesItAndCodeGetsItTyped) {
    Engine engine(test::QuietOptions());
    GameObject* receiver = GameObject::Create("Receiver");
    auto* taken = receiver->AddComponent<ArgumentLog>();
    GameObject* target = GameObject::Create("Target");
    GameObject* child = GameObject::Create("Child");
    child->transform().SetParent(&target->transform());

    GameObject* listeners = GameObject::Create("Listeners");
    TransformEvent onTransform;
    Vector3Event onVector;
    VoidEvent onVoid;
    auto* transformListener = listeners->AddComponent<TransformListener>();
    auto* vectorListener = listeners->AddComponent<Vector3Listener>();
    auto* voidListener = listeners->AddComponent<VoidListener>();
    transformListener->SetGameEvent(&onTransform);
    vectorListener->SetGameEvent(&onVector);
    voidListener->SetGameEvent(&onVoid);
    BindTake(*transformListener, *receiver);
    BindTake(*vectorListener, *receiver);
    BindTake(*voidListener, *receiver);
    Transform* typedTransform = nullptr;
    Vector3 typedVector;
    transformListener->OnEventResponse().AddListener([&](Transform* t) { typedTransform = t; });
    vectorListener->OnEventResponse().AddListener([&](const Vector3& v) { typedVector = v; });

    onTransform.Raise(&child->transform());
    onTransform.Raise(nullptr);
    onVector.Raise(Vector3{1.0f, 2.5f, -3.0f});
    onVoid.Raise();
    EXPECT_EQ(taken->taken, (std::vector<std::string>{"/Target/Child", "", "(1.00, 2.50, -3.00)", "none"}));
    EXPECT_EQ(typedTransform, nullptr);  // the last transform raised
    EXPECT_EQ(typedVector, (Vector3{1.0f, 2.5f, -3.0f}));
}

}  // namespace
}  // namespace blush
