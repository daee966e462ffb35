#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

using test::HookLog;
using test::Recorder;

class Lifecycle : public ::testing::Test {
protected:
    HookLog log;  // before the engine: its teardown still records hooks
    Engine engine{test::QuietOptions()};
};

// Awake and OnEnable run inside AddComponent, before it returns; Start is left to the next step.
TEST_F(Lifecycle, ActiveObjectAwakesAtOnceAndStartsBeforeFirstUpdate) {
    GameObject* object = GameObject::Create("A");
    object->AddComponent<Recorder>(log, "a");
    EXPECT_EQ(log, (HookLog{"a.Awake", "a.OnEnable"}));
    engine.Step();
    // The frame order: focus gain, Start, Update, LateUpdate, OnGUI.
    EXPECT_EQ(log, (HookLog{"a.Awake", "a.OnEnable", "a.Focus(True)", "a.Start", "a.Update", "a.LateUpdate",
                            "a.OnGUI"}));
    log.clear();
    engine.Step();
    // Focus gain and Start are one-time lines and do not come back in the second frame.
    EXPECT_EQ(log, (HookLog{"a.Update", "a.LateUpdate", "a.OnGUI"}));
}

TEST_F(Lifecycle, InactiveObjectWaitsForFirstActivation) {
    GameObject* object = GameObject::Create("A");
    object->SetActive(false);
    auto* recorder = object->AddComponent<Recorder>(log, "a");
    // Frames alone do not wake a component on an inactive object, and it receives no updates.
    engine.RunFrames(2);
    EXPECT_TRUE(log.empty());
    object->SetActive(true);
    EXPECT_EQ(log, (HookLog{"a.Awake", "a.OnEnable"}));
    // Switching off and on before the first step repeats OnDisable and OnEnable but not Awake, and
    // the pending Start still runs once.
    object->SetActive(false);
    object->SetActive(true);
    engine.Step();
    // There is no Focus line, because the focus gain came in the first frame, while the object was
    // still inactive.
    EXPECT_EQ(log, (HookLog{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnEnable", "a.Start", "a.Update",
                            "a.LateUpdate", "a.OnGUI"}));
    log.clear();
    recorder->SetEnabled(false);
    // The step while the component is disabled adds nothing: no Update appears between OnDisable
    // and OnEnable.
    engine.Step();
    recorder->SetEnabled(true);
    EXPECT_EQ(log, (HookLog{"a.OnDisable", "a.OnEnable"}));
}

TEST_F(Lifecycle, ParentActivationReachesChildrenInHierarchyOrder) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C");
    child->transform().SetParent(&parent->transform());
    parent->SetActive(false);
    parent->AddComponent<Recorder>(log, "p");
    child->AddComponent<Recorder>(log, "c");
    // The parent's state decides ActiveInHierarchy and leaves the child's own flag alone, which is
    // why the child comes back with its parent.
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
    parent->SetActive(true);
    // Each object finishes both hooks before its children begin, rather than all Awakes running
    // first.
    EXPECT_EQ(log, (HookLog{"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable"}));
    log.clear();
    // Once switched off by itself, the child takes no part in the parent's switching, so no
    // further c lines follow.
    child->SetActive(false);
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(log, (HookLog{"c.OnDisable", "p.OnDisable", "p.OnEnable"}));
}

TEST_F(Lifecycle, DisabledComponentAwakesButStartsOnlyOnceEnabled) {
    GameObject* object = GameObject::Create("A");
    object->SetActive(false);
    auto* recorder = object->AddComponent<Recorder>(log, "a");
    recorder->SetEnabled(false);
    object->SetActive(true);
    engine.RunFrames(2);
    // Awake depends on the object being active, while OnEnable and Start also need the component
    // enabled.
    EXPECT_EQ(log, (HookLog{"a.Awake"}));
    recorder->SetEnabled(true);
    engine.Step();
    EXPECT_EQ(log, (HookLog{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "a.OnGUI"}));
}

TEST_F(Lifecycle, ObjectDestroyedInAwakeNeverStarts) {
    GameObject* object = GameObject::Create("A");
    object->SetActive(false);
    auto* recorder = object->AddComponent<Recorder>(log, "a");
    // Destroying from inside Awake comes before OnEnable. Since the component was never enabled,
    // it gets no OnDisable either, but OnDestroy still pairs with the Awake that ran.
    recorder->When("Awake", [&](Recorder& self) { engine.Destroy(&self.gameObject()); });
    object->SetActive(true);
    engine.RunFrames(2);
    EXPECT_EQ(log, (HookLog{"a.Awake", "a.OnDestroy"}));
    EXPECT_EQ(engine.ActiveScene()->RootCount(), 0);
}

TEST_F(Lifecycle, DestroyMarksAtOnceAndRemovesAtEndOfFrame) {
    GameObject* object = GameObject::Create("A");
    GameObject* child = GameObject::Create("B");
    child->transform().SetParent(&object->transform());
    auto* a = object->AddComponent<Recorder>(log, "a");
    child->AddComponent<Recorder>(log, "b");
    // The handles are taken while the objects live, to show that they turn null at the Destroy
    // call although the scene keeps the object until the end of the frame.
    Ref<GameObject> objectRef(object);
    Ref<Recorder> childRecorder(child->GetComponent<Recorder>());
    engine.Step();
    log.clear();

    // Destroyed from inside a's Update: b's Update in the same pass is skipped.
    a->When("Update", [&](Recorder& self) {
        engine.Destroy(&self.gameObject());
        EXPECT_TRUE(objectRef == nullptr);
        EXPECT_TRUE(childRecorder == nullptr);
        // The root is still counted here, so the scene does not change under the running update
        // pass.
        EXPECT_EQ(engine.ActiveScene()->RootCount(), 1);
    });
    engine.Step();
    // The whole tree is disabled first and then destroyed, parent before child in both rounds. The
    // LateUpdate and OnGUI of a are skipped as well.
    EXPECT_EQ(log, (HookLog{"a.Update", "a.OnDisable", "b.OnDisable", "a.OnDestroy", "b.OnDestroy"}));
    EXPECT_EQ(engine.ActiveScene()->RootCount(), 0);
    EXPECT_THROW(objectRef->Name(), NullReferenceError);
}

TEST_F(Lifecycle, DestroyImmediateRunsHooksAtOnceAndDelayedDestroyWaits) {
    GameObject* now = GameObject::Create("Now");
    now->AddComponent<Recorder>(log, "now");
    GameObject* later = GameObject::Create("Later");
    later->AddComponent<Recorder>(log, "later");
    engine.Step();
    log.clear();
    // No step is needed: both hooks have run and the root is gone when the call returns.
    engine.DestroyImmediate(now);
    EXPECT_EQ(log, (HookLog{"now.OnDisable", "now.OnDestroy"}));
    EXPECT_EQ(engine.ActiveScene()->RootCount(), 1);

    log.clear();
    Ref<GameObject> laterRef(later);
    engine.Destroy(later, 0.5);
    engine.RunFrames(29);  // 0.483 s
    EXPECT_TRUE(laterRef);
    engine.Step();  // 0.5 s
    EXPECT_FALSE(laterRef);
    EXPECT_EQ(log.back(), "later.OnDestroy");
}

TEST_F(Lifecycle, DestroyedComponentLeavesItsObject) {
    GameObject* object = GameObject::Create("A");
    auto* a = object->AddComponent<Recorder>(log, "a");
    object->AddComponent<Recorder>(log, "b");
    engine.Step();
    log.clear();
    engine.Destroy(a);
    // The marked component is hidden from lookups at once, though its OnDisable and OnDestroy wait
    // until the end of the next step, after the hooks of b.
    EXPECT_EQ(object->GetComponents<Recorder>().size(), 1u);
    engine.Step();
    EXPECT_EQ(log, (HookLog{"b.Update", "b.LateUpdate", "b.OnGUI", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(object->Components().size(), 2u);  // the transform and b

    test::LogCapture capture(engine);
    // The request is refused with an error in the log, not an exception.
    engine.Destroy(&object->transform());
    EXPECT_TRUE(capture.Contains(LogType::Error, "transform cannot be destroyed"));
}

class Thrower : public Component {
public:
    // Throws in every frame, so the test can see whether one failure stops later updates.
    void Update() override { throw std::out_of_range("index"); }
};

TEST_F(Lifecycle, ExceptionInOneUpdateIsLoggedAndOthersRun) {
    test::LogCapture capture(engine);
    GameObject::Create("Bad")->AddComponent<Thrower>();
    GameObject::Create("Good")->AddComponent<Recorder>(log, "good");
    engine.RunFrames(2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "good.Update"), 2);
    // Two frames give two entries, so the failing component stays in the update pass.
    ASSERT_EQ(capture.Count(LogType::Exception), 2);
    EXPECT_TRUE(capture.Contains(LogType::Exception, "std::out_of_range: index"));
    EXPECT_TRUE(capture.Contains(LogType::Exception, "Update of Thrower on \"Bad\""));
}

TEST_F(Lifecycle, UpdateRunsInSceneThenHierarchyThenComponentOrder) {
    // The second scene gets its object first, so an order by creation would fail the comparison
    // below.
    Scene& second = engine.CreateScene("Second");
    GameObject* late = GameObject::Create("Late", &second);
    late->AddComponent<Recorder>(log, "second");
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child");
    GameObject* sibling = GameObject::Create("Sibling");
    child->transform().SetParent(&root->transform());
    root->AddComponent<Recorder>(log, "root1");
    root->AddComponent<Recorder>(log, "root2");
    child->AddComponent<Recorder>(log, "child");
    sibling->AddComponent<Recorder>(log, "sibling");
    GameObject* kept = GameObject::Create("Kept");
    kept->AddComponent<Recorder>(log, "kept");
    // Created last, yet expected first: persistent objects are updated before those of the
    // ordinary scenes.
    engine.DontDestroyOnLoad(*kept);
    engine.Step();
    log.clear();
    engine.Step();
    HookLog updates;
    for (const auto& line : log) {
        if (line.ends_with(".Update")) updates.push_back(line);
    }
    EXPECT_EQ(updates, (HookLog{"kept.Update", "root1.Update", "root2.Update", "child.Update", "sibling.Update",
                                "second.Update"}));
}

TEST_F(Lifecycle, FocusGainComesInFirstFrameBeforeStartAndFocusLossBeforeQuit) {
    GameObject::Create("A")->AddComponent<Recorder>(log, "a");
    engine.Step();
    ASSERT_GE(log.size(), 4u);
    // Indices 0 and 1 are Awake and OnEnable, from adding the component.
    EXPECT_EQ(log[2], "a.Focus(True)");
    EXPECT_EQ(log[3], "a.Start");
    log.clear();
    bool quitHeard = false;
    auto quit = engine.App().AddQuitListener([&] { quitHeard = true; });
    // Focus loss, the quit hooks and the listener all run inside this call, without another step.
    engine.Quit();
    EXPECT_EQ(log, (HookLog{"a.Focus(False)", "a.Quit"}));
    EXPECT_TRUE(quitHeard);
    EXPECT_TRUE(engine.HasQuit());
}

TEST_F(Lifecycle, PersistentObjectsSurviveSceneUnload) {
    Scene& level = engine.CreateScene("Level");
    engine.SetActiveScene(level);
    // Created in "Level", the active scene, so it survives the unload only because the next line
    // makes it persistent.
    GameObject* kept = GameObject::Create("Kept");
    engine.DontDestroyOnLoad(*kept);
    GameObject::Create("Gone")->AddComponent<Recorder>(log, "gone");
    engine.Step();
    engine.UnloadScene(level);
    engine.Step();
    EXPECT_EQ(engine.Find("Gone"), nullptr);
    EXPECT_EQ(engine.Find("Kept"), kept);
    EXPECT_EQ(log.back(), "gone.OnDestroy");
    EXPECT_EQ(engine.FindScene("Level"), nullptr);
}

TEST_F(Lifecycle, UnloadingRunsEachRootsHooksInOrderWhileAHookDestroysAnotherObjectNow) {
    // Through the engine (roots marked, then removed together) and through the scene manager
    // (each root destroyed now): a hook that destroys an object at once releases what was
    // already removed, never a root whose hooks are still to come.
    for (const bool throughManager : {false, true}) {
        log.clear();
        Scene& level = engine.CreateScene("Level");
        engine.SetActiveScene(level);
        GameObject* bystander = GameObject::Create("Bystander");
        bystander->AddComponent<Recorder>(log, "x");
        engine.DontDestroyOnLoad(*bystander);
        for (const char* name : {"a", "b", "c"}) GameObject::Create(name)->AddComponent<Recorder>(log, name);
        engine.Find("a")->GetComponent<Recorder>()->When("OnDestroy", [&](Recorder&) { engine.DestroyImmediate(bystander); });
        engine.Step();
        log.clear();
        if (throughManager) {
            engine.Scenes().UnloadSceneAsync("Level");
            engine.Step();
        } else {
            engine.UnloadScene(level);
        }
        EXPECT_EQ(log, (HookLog{"a.OnDisable", "a.OnDestroy", "x.OnDisable", "x.OnDestroy", "b.OnDisable", "b.OnDestroy",
                                "c.OnDisable", "c.OnDestroy"}))
            << (throughManager ? "through the scene manager" : "through the engine");
        engine.Step();
        EXPECT_EQ(engine.FindScene("Level"), nullptr);
    }
}

}  // namespace
}  // namespace blush
